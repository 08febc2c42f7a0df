#pragma once

#include <box2d/b2_math.h>

#include <vector>

class GameGraphic;
class GameSprite;
class Ragdoll;

// The streak a teleporting fighter leaves at each end of its jump: a line turned to the
// direction of travel and twenty fading specks about the point. Its life starts at 30 and
// falls by the frame factor each time it is drawn; the owner deletes it at 0 or below.
class RDTeleportEffect {
public:
    float life = 30.0f;
    b2Vec2 point{0.0f, 0.0f};
    b2Vec2 direction{1.0f, 0.0f};
    bool shadow = false;
    GameSprite* lineSprite = nullptr;  // owned; null without the picture

    // A streak at `at` along `dir` (unit); `withShadow` marks the end the fighter left.
    RDTeleportEffect(Ragdoll* fighter, b2Vec2 const& at, b2Vec2 const& dir, bool withShadow);
    ~RDTeleportEffect();
    RDTeleportEffect(const RDTeleportEffect&) = delete;
    RDTeleportEffect& operator=(const RDTeleportEffect&) = delete;

    // Advances the life by one frame and draws the streak and the specks.
    void Draw(GameGraphic* graphic);

private:
    struct Speck {
        b2Vec2 position;
        b2Vec2 velocity;
        float opacity;
    };
    std::vector<Speck> specks;
};
