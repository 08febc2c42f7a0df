#pragma once

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;

// The violet particles drifting round the meteor mode's master: one is born every 3 frame
// units 15 to 20 units out, drifts in, brightens on the way and fades near the centre.
class MasterAura {
public:
    struct Particle {
        float x = 0.0f;
        float y = 0.0f;
        float life = 0.0f;  // 0..1, the particle's share of its alpha
    };

    MasterAura();
    ~MasterAura();
    MasterAura(MasterAura const&) = delete;
    MasterAura& operator=(MasterAura const&) = delete;

    // Once per frame with the master's chest point.
    void Update(b2Vec2 const& centre);
    // Steps and draws the particles in the current colour at 0.4 of their life.
    void Draw(GameGraphic* graphic);

    std::unique_ptr<GameSprite> sprite;  // 2.5 x 2.5
    std::vector<Particle> particles;
    float spawnClock = 0.0f;       // frame units to the next particle
    b2Vec2 centre{0.0f, 0.0f};
};
