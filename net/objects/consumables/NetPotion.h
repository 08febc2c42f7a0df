#pragma once

#include "net/objects/NetItem.h"

#include <box2d/box2d.h>

#include <string>

class GameSprite;

// The replica of a mana potion the food plug-in dropped: lying where the host's potion lies,
// then, once a fighter takes it, its liquid draining after a short delay while the gain
// floats up as "+N". Its record is x, y, angle, width, alpha, drinking (0 or 1), value.
class NetPotion : public NetItem {
public:
    static constexpr size_t kFields = 7;
    // Frame units from the start of drinking to the draining, and the level lost per frame
    // unit: empty 40 frame units later.
    static constexpr float kSipDelay = 15.0f;
    static constexpr float kDrainRate = 0.025f;

    NetPotion();
    // Frees both sprites.
    ~NetPotion() override;

    // Host: the world potion's state when it is still present, else the stored values.
    std::string GetNetData() override;
    // Joiner: dropped whole when malformed, as the food's; the drinking, once seen, stays.
    void ApplyNetData(NetData const& record) override;
    // Joiner: position, width and alpha move the fraction of the way, the angle the short way.
    void SyncDisplay(NetData const& record, float fraction) override;
    // Joiner, once a frame while drunk: the delay, then the draining.
    void Update() override;
    // Joiner: the bottle with its liquid, then the gain.
    void Draw(GameGraphic* graphic) override;
    // Makes the bottle and liquid sprites at the stored width; their sizes stay.
    void ActiveItem();
    // The bottle, then the part of its liquid still full, toward the bottle's base.
    void DrawPotion(GameGraphic* graphic);
    // The gain, rising and fading with the frame factor.
    void DrawScore(GameGraphic* graphic);

    GameSprite* sprite = nullptr;  // owned; the bottle
    GameSprite* liquid = nullptr;  // owned
    bool active = false;
    float sipDelay = kSipDelay;
    float level = 1.0f;  // 1 full, 0 empty
    float scoreAlpha = 0.0f;
    b2Vec2 scorePosition{0.0f, 0.0f};
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    float width = 1.0f;
    float alpha = 1.0f;
    bool drinking = false;  // never reset

private:
    struct Fields {
        float x, y, angle, width, alpha;
        int32_t drinking, value;
    };
    bool Parse(NetData const& record, Fields& fields) const;
};
