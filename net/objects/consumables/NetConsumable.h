#pragma once

#include "app/graphics/GameColor.h"
#include "net/objects/NetItem.h"

#include <box2d/box2d.h>

#include <cstdint>

class GameSprite;
class RDItemPickup;

// What the food and potion replicas share: lying where the host's pickup lies, then, once a
// fighter takes it, the gain floating up as "+N" from where the taking began. Their records
// start x, y, angle, width, alpha, taken (0 or 1), value; the food adds its kind.
class NetConsumable : public NetItem {
public:
    // A gain fainter than this has run out.
    static constexpr float kSpent = 1e-4f;

    // Frees the sprite.
    ~NetConsumable() override;

    // Joiner: position, width and alpha move the fraction of the way, the angle the short way.
    // A record the family drops moves nothing.
    void SyncDisplay(NetData const& record, float fraction) override;

    GameSprite* sprite = nullptr;  // owned
    bool active = false;
    float scoreAlpha = 0.0f;  // 0 hides the gain
    b2Vec2 scorePosition{0.0f, 0.0f};
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    float width = 1.0f;  // world units; the height keeps the picture's aspect
    float alpha = 1.0f;

protected:
    struct Head : Pose {
        float width;
        int32_t taken, value;
    };

    explicit NetConsumable(RDItemTypeEnum type) : NetItem(type) {}

    // The family's whole check of a record, giving its head: false drops the record.
    virtual bool ReadHead(NetData const& record, Head& head) const = 0;

    // Host: the world pickup's pose, width, opacity and gain; `taken` is whether a fighter has it.
    void TakeWorld(RDItemPickup const& pickup, bool& taken);
    // The head fields in record order.
    void WriteHead(NetRecordText& text, bool taken) const;
    // Fields 0-6: x, y, angle, width (0 or more), alpha, each finite and bounded, a taken flag
    // of 0 or 1 and a whole value; false when any is missing or out of range.
    static bool ParseHead(NetRecordFields const& fields, Head& head);
    // Joiner: a checked record's object id and head as it is; alpha held in [0, 1], the value
    // as the uses left.
    void TakeHead(NetData const& record, Head const& head);
    // Joiner: at the first record that shows the taking, its sound once and the gain shown
    // where it began; the taking, once seen, stays.
    void StartTaking(Head const& head, bool& taken, char const* sound);
    // The gain in `colour`, then it rises and fades by `step` (frame units) of its time.
    void DrawGain(GameGraphic* graphic, GameColor colour, float step);

private:
    // "+value" at the gain's place in `colour` at its alpha, in the pickups' font; nothing
    // without a font.
    void DrawGainText(GameGraphic* graphic, GameColor colour) const;
};
