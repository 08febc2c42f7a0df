#pragma once

#include "fighters/skills/StructFireParticle.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;

// Flames that rise along a set of line segments (a fighter's limbs, a map picture's frame)
// and follow them when they move. After it stops it fades out over 20 frames.
class FireAura {
public:
    std::unique_ptr<GameSprite> sprite;  // "fire_aura"
    bool active = false;
    float colour[3] = {1.0f, 0.3f, 0.0f};
    float intensity = 0.0f;
    std::vector<StructFireParticle> particles;  // at most 51
    float spawnTimer = 0.0f;
    float sway = 0.0f;
    b2Vec2 lastCentre{0.0f, 0.0f};

    FireAura();
    ~FireAura();
    FireAura(const FireAura&) = delete;
    FireAura& operator=(const FireAura&) = delete;

    // Switches the flames on at `centre` at full strength.
    void Start(b2Vec2 const& centre);
    // One frame along `segments` (each a list whose first two points are used), the flames
    // carried along with `centre`.
    void Update(b2Vec2 const& centre, std::vector<std::vector<b2Vec2>> const& segments);
    // A new flame on a random segment.
    void InitParticleValue(StructFireParticle& p, std::vector<std::vector<b2Vec2>> const& segments);
    // The flames in the aura's colour, alpha the incoming alpha x intensity x flame alpha.
    void Draw(GameGraphic* graphic);
};
