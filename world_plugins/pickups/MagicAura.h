#pragma once

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;

// The ring of glowing particles that gathers on a fighter before its magic bolt falls: one
// particle a frame unit, 45 in all, each born 15 to 20 units out, drifting in and fading
// near the centre. Plain frames: slow motion does not stretch it.
class MagicAura {
public:
    struct Particle {
        b2Vec2 position{0.0f, 0.0f};
        float alpha = 0.0f;
    };

    // Inactive, with its particle picture.
    MagicAura();
    ~MagicAura();
    MagicAura(const MagicAura&) = delete;
    MagicAura& operator=(const MagicAura&) = delete;

    // Starts anew round `centre`: no particles, full level, 45 to emit.
    void Start(b2Vec2 centre);
    // One frame round `centre` (particles follow its movement); nothing while inactive.
    void Update(b2Vec2 centre);
    // The particles in the current colour, each at its alpha times the level.
    void Draw(GameGraphic* graphic);

    std::unique_ptr<GameSprite> sprite;  // "game_images/rdworld/particle", 2.5 square
    std::vector<Particle> particles;
    float level = 1.0f;            // the whole aura's opacity
    b2Vec2 centre{0.0f, 0.0f};     // as of the previous step
    int toEmit = 0;
    bool active = false;
    float emitTimer = 0.0f;
};
