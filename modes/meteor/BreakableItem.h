#pragma once

#include <box2d/b2_math.h>
#include <memory>

class BrokenEffect;
class GameGraphic;
class GameSprite;
class PhysicWorld;
class SoundText;
class b2Body;

// One meteor of the survival mode: a rock body flying straight through the map's ground
// (it only meets ordinary bodies such as fighters), which shatters into fading pieces with a
// ring flash when broken. Alive until the pieces and the flash have faded.
class BreakableItem {
public:
    // The rock picture's pixel size: its outline points are given in it.
    static constexpr float kPicturePixels = 96.0f;

    // A rock `size` wide and high at `position` in `physics` (not owned); `floating` cancels
    // gravity on it and on its pieces.
    BreakableItem(PhysicWorld* physics, bool floating, b2Vec2 position, b2Vec2 size);
    // Destroys a body still whole, frees the picture, the pieces and the flash.
    ~BreakableItem();
    BreakableItem(BreakableItem const&) = delete;
    BreakableItem& operator=(BreakableItem const&) = delete;

    // Once per frame while alive: flight, the pieces' fade, the flash.
    void Update();
    // Cancels gravity on the rock and its pieces.
    void Floating();
    // Shatters the rock with a flash, a sound and a word; nothing once shattered.
    void BreakRock();
    // The rock or its pieces at `fade`, then the flash in black; nothing once dead.
    void Draw(GameGraphic* graphic);

    PhysicWorld* world = nullptr;          // not owned
    b2Body* body = nullptr;                // null once shattered
    std::unique_ptr<GameSprite> sprite;  // handed to the pieces when broken
    float fade = 1.0f;                     // opacity of the pieces
    std::unique_ptr<BrokenEffect> brokenEffect;  // null until broken
    bool alive = true;
    int scoreValue = 0;                    // each ki spot it drops is worth this
    SoundText* soundText = nullptr;        // not owned; may be null
    std::unique_ptr<GameSprite> shockwave;  // null until broken
    bool floating = false;
};
