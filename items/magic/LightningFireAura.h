#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>

class GameGraphic;
class GameSprite;

// The lightning's bolt after the cast: a jagged line from the hand to the strike point with
// star strokes at both ends and a blue glow at the point.
class LightningFireAura {
public:
    std::unique_ptr<GameSprite> boltSprite;  // "lightning"
    std::unique_ptr<GameSprite> glowSprite;  // "particle"
    std::unique_ptr<GameSprite> starSprite;  // "lightning_aura"
    b2Vec2 from{0.0f, 0.0f};
    b2Vec2 to{0.0f, 0.0f};
    b2Vec2 points[4];        // a copy of `from`, then the three bends
    int32_t countdown = -1;  // below 0: never jittered yet, nothing is drawn

    LightningFireAura(b2Vec2 const& start, b2Vec2 const& end);
    ~LightningFireAura();
    LightningFireAura(const LightningFireAura&) = delete;
    LightningFireAura& operator=(const LightningFireAura&) = delete;

    // As LightningItemAura::Countdown, with UpdateLightningPoint.
    void Countdown();
    // New bends at 20-40, 40-60 and 60-80 % of the way, at most min(0.08 L, 4) to a side.
    void UpdateLightningPoint();
    // The bolt, the stars and the glow; leaves the glow's colour set (the owner pops it).
    void Draw(GameGraphic* graphic);
};
