#pragma once

#include "fighters/skills/AirParticle.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

class GameSprite;

// The air blade's stream after the cast: 18 puffs on a line through the blade, the small
// ones ahead, the big ones behind. The owner moves and draws them (MagicEffects).
class AirFireAura {
public:
    std::unique_ptr<GameSprite> sprite;
    std::vector<AirParticle> particles;
    b2Vec2 lastPosition{0.0f, 0.0f};

    // The stream of a blade `length` long and `width` wide at `position`, flying along the
    // unit `direction`.
    AirFireAura(float length, float width, b2Vec2 const& position, b2Vec2 const& direction);
    ~AirFireAura();
    AirFireAura(const AirFireAura&) = delete;
    AirFireAura& operator=(const AirFireAura&) = delete;

    // Lays the puffs out on the line (18 of them the first time), centred on `position`
    // and shortened by half the sizes of its two end puffs.
    void StartAura(float length, float width, b2Vec2 const& position, b2Vec2 const& direction);

protected:
    // The same stream drawn with the picture `image`.
    AirFireAura(char const* image, float length, float width, b2Vec2 const& position, b2Vec2 const& direction);
};
