#pragma once

#include "app/graphics/GameColor.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;

// The frost puff of the frozen bomb's burst: six cyan puffs, one per 60-degree sector, that
// drift outwards, slow down, grow from 15 to 40 and fade. The owner sets `active` and
// `centre` before seeding it and ends its burst once `active` has turned false.
class FrozenEffect {
public:
    struct Particle {
        float life = 1.0f;
        float rotation = 0.0f;
        b2Vec2 position{0.0f, 0.0f};
        b2Vec2 velocity{0.0f, 0.0f};
    };

    std::unique_ptr<GameSprite> sprite;  // "smoke"
    bool active = false;
    GameColor tint{0.0f, 1.0f, 1.0f, 1.0f};
    b2Vec2 centre{0.0f, 0.0f};
    std::vector<Particle> particles;

    // Inactive, with no particles.
    FrozenEffect();
    ~FrozenEffect();
    FrozenEffect(const FrozenEffect&) = delete;
    FrozenEffect& operator=(const FrozenEffect&) = delete;

    // Appends six particles 2 to 3 from the centre, one in each 60-degree sector.
    void InitParticles();
    // Moves and fades the living particles; inactive once none lives.
    void Update();
    // The living particles in the tint; nothing while inactive.
    void Draw(GameGraphic* graphic);
};
