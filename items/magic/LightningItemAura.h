#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>

class GameGraphic;
class GameSprite;

// The lightning item's glow: two flickering arcs about its centre, re-jittered on every
// tenth update.
class LightningItemAura {
public:
    std::unique_ptr<GameSprite> sprite;  // "lightning_aura"
    b2Vec2 centre{0.0f, 0.0f};
    b2Vec2 arcPoints[5];
    int32_t countdown = -1;  // below 0: never jittered yet, nothing is drawn

    explicit LightningItemAura(b2Vec2 const& at);
    ~LightningItemAura();
    LightningItemAura(const LightningItemAura&) = delete;
    LightningItemAura& operator=(const LightningItemAura&) = delete;

    // The owner's step once per update after setting the centre: at 0 or below the arcs are
    // re-jittered and the countdown restarts at 9; else it falls by ff, truncated.
    void Countdown();
    // Places the five arc points at random within 2..3 of the centre.
    void UpdateAuraLightningPoint();
    // The arcs centre-1-2 and 3-4-5 by the segment rule, in the current colour.
    void Draw(GameGraphic* graphic);
};
