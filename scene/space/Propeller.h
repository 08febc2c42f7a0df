#pragma once

#include <box2d/b2_math.h>

class GameGraphic;
class GameSprite;

// The spinning propeller under a ship: two blades turning in a plane seen 10 degrees from its
// edge, and a black hub. Its owner moves it and calls Spin once per frame.
class Propeller {
public:
    static constexpr float kSpinStep = 4.7f;  // degrees per frame unit at speed 1

    // Blades `bladeLength` wide at their widest; the stick (not drawn by Draw) is scaled to
    // `stickLength` and mirrored when `flip`.
    Propeller(b2Vec2 const& position, float bladeLength, float stickLength, bool flip);
    ~Propeller();
    Propeller(Propeller const&) = delete;
    Propeller& operator=(Propeller const&) = delete;

    // One spin step: by spinSpeed when it is set (then cleared), else by the world speed.
    void Spin();
    // Moves every sprite to `point`.
    void SetPosition(b2Vec2 const& point);
    // The blades in the current colour, then the hub in black at the current alpha.
    void Draw(GameGraphic* graphic);

    GameSprite* stickSprite = nullptr;   // owned
    GameSprite* bladeSprite1 = nullptr;  // owned
    GameSprite* bladeSprite2 = nullptr;  // owned
    GameSprite* hubSprite = nullptr;     // owned
    float bladeLength = 0.0f;
    float angle = 0.0f;  // radians
    b2Vec2 position{0.0f, 0.0f};
    // The speed of the next spin step; 0 follows the world speed. Cleared by every step.
    float spinSpeed = 0.0f;
};
