#pragma once

#include "fighters/skills/StructFireParticle.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;

// The fire spear's flame, burning at both of its ends at all times.
class FireSpearAura {
public:
    std::unique_ptr<GameSprite> sprite;  // "fire_aura"
    std::vector<StructFireParticle> particles;  // at most 51, two at a time
    float flameSize = 2.5f;
    float sway = 0.0f;
    float spawnTimer = 0.0f;

    FireSpearAura();
    ~FireSpearAura();
    FireSpearAura(const FireSpearAura&) = delete;
    FireSpearAura& operator=(const FireSpearAura&) = delete;

    // One update with the spear's two flame points.
    void Update(b2Vec2 const& a, b2Vec2 const& b);
    // A rising flame at one of the two points, picked at random.
    void InitParticleValue(StructFireParticle& p, b2Vec2 const& a, b2Vec2 const& b);
    // The flames in the current colour.
    void Draw(GameGraphic* graphic);
};
