#pragma once

#include <box2d/b2_math.h>

class GameGraphic;
class GameSprite;

// One of a vanishing cloud's dark particles.
struct DisapearParticle {
    float life = 1.0f;
    float fadeRate = 0.01f;            // life lost per frame unit at normal speed
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 velocity{0.0f, 0.0f};       // world units per frame unit
    b2Vec2 pull{0.0f, 0.0f};           // a small acceleration that turns now and then
    float scale = 0.0f;                // of the particle picture's natural size
    float pullTimer = 0.0f;            // frame units until the pull turns
};

// The cloud where a fighter or a severed part vanishes: six dark particles drifting apart
// and a smoke puff that grows and fades. Both move with the game speed; the smoke also fades
// a little on the frame factor alone, so it always ends before the particles.
class RDDisapearEffect {
public:
    static constexpr int kParticles = 6;

    // A cloud not yet started, drawing with the two sprites (borrowed).
    RDDisapearEffect(GameSprite* particle, GameSprite* smoke);

    // Sets the cloud up round `centre` and makes it active.
    void StartEffect(b2Vec2 centre);
    // One step; inactive once every particle has faded. Nothing while inactive.
    void Update();
    // The particles and the smoke in the current colour's alpha; nothing while inactive.
    void Draw(GameGraphic* graphic);

    GameSprite* particleSprite = nullptr;  // borrowed
    GameSprite* smokeSprite = nullptr;     // borrowed
    bool active = false;
    b2Vec2 centre{0.0f, 0.0f};
    DisapearParticle particles[kParticles];
    float smokeAlpha = 0.0f;
    float smokeAngle = 0.0f;  // radians
    b2Vec2 smokePosition{0.0f, 0.0f};
    float smokeScale = 0.0f;
};
