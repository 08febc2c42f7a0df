#pragma once

#include "net/objects/consumables/NetConsumable.h"

#include <box2d/box2d.h>

#include <string>

class GameSprite;

// The replica of a mana potion the food plug-in dropped: lying where the host's potion lies,
// then, once a fighter takes it, its liquid draining after a short delay while the gain
// floats up as "+N". Its record is x, y, angle, width, alpha, drinking (0 or 1), value.
class NetPotion : public NetConsumable {
public:
    // The consumables' head alone.
    static NetRecordLayout<Head> const& Layout();
    // Frame units from the start of drinking to the draining, and the level lost per frame
    // unit: empty 40 frame units later.
    static constexpr float kSipDelay = 15.0f;
    static constexpr float kDrainRate = 0.025f;

    NetPotion();
    // Frees the liquid; the base frees the bottle.
    ~NetPotion() override;

    // Host: the world potion's state when it is still present, else the stored values.
    std::string GetNetData() override;
    // Joiner: dropped whole when malformed, as the food's; the drinking, once seen, stays.
    void ApplyNetData(NetData const& record) override;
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

    std::unique_ptr<GameSprite> liquid;  // the base's sprite is the bottle
    float sipDelay = kSipDelay;
    float level = 1.0f;  // 1 full, 0 empty
    bool drinking = false;  // never reset

protected:
    bool ReadHead(NetData const& record, Head& head) const override;
};
