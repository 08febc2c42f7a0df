#pragma once

#include <box2d/b2_math.h>

#include <vector>

class GameCustomImage;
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
    // The fighter's look when it left, rendered into its skin's canvas (the skin's, not
    // owned: the effect lives in the fighter's control, which goes with the fighter).
    GameCustomImage* canvas = nullptr;
    b2Vec2 shadowCentre{0.0f, 0.0f};
    b2Vec2 shadowSize{0.0f, 0.0f};

    // A streak at `at` along `dir` (unit); `withShadow` marks the end the fighter left.
    RDTeleportEffect(Ragdoll* fighter, b2Vec2 const& at, b2Vec2 const& dir, bool withShadow);
    ~RDTeleportEffect();
    RDTeleportEffect(const RDTeleportEffect&) = delete;
    RDTeleportEffect& operator=(const RDTeleportEffect&) = delete;

    // Advances the life by one frame and draws the shadow, the streak and the specks.
    void Draw(GameGraphic* graphic);
    // Renders the fighter's stickman, translucent, into its skin's canvas (given one when it
    // has none) under a camera fitted to its body, and keeps it as the shadow at `at`.
    void CreateReferRagdollShadow(Ragdoll* fighter, b2Vec2 const& at);

private:
    struct Speck {
        b2Vec2 position;
        b2Vec2 velocity;
        float opacity;
    };
    std::vector<Speck> specks;
};
