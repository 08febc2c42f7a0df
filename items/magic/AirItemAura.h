#pragma once

#include "fighters/skills/AirParticle.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;

// The air blade's glow: a swirl of shrinking puffs that trails the item.
class AirItemAura {
public:
    std::unique_ptr<GameSprite> sprite;  // "air_particle"
    std::vector<AirParticle> particles;  // about 12: one every 2 frame units, each ~23 long
    float spawnTimer = 0.0f;
    float spin = 0.0f;

    AirItemAura();
    ~AirItemAura();
    AirItemAura(const AirItemAura&) = delete;
    AirItemAura& operator=(const AirItemAura&) = delete;

    // One update at the item's point: puffs fade in, turn and shrink (gone at size 0), the
    // first sits on the point and each follows the one before it.
    void Update(b2Vec2 const& point);
    // The puffs, each in the current colour times its alpha.
    void Draw(GameGraphic* graphic);
};
