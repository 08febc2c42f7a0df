#pragma once

#include "fighters/body/BodyTypeEnum.h"
#include "fighters/body/RDControl.h"

#include <box2d/b2_math.h>

class GameCamera;
struct Finger;

// The player's one-finger touch control. Swipes walk (left, right), jump (up), drop through a
// platform or lie down (down); a tap strikes at the tapped point with a limb or a held weapon,
// eats food with the head or reaches for a weapon. A finger moving slower than 0.1 world units
// a frame (relative to the camera) never swipes. Positions are camera-space world units.
class RDControlEasy : public RDControl {
public:
    bool enabled = true;           // while false Update does nothing
    bool fingerActive = false;     // the first finger's gesture is live
    GameCamera* camera = nullptr;  // the context's; not owned
    bool swiped = false;           // the live gesture swiped, so its release strikes nothing
    float attackCooldown = 0.0f;   // frame units; while positive a tap does not strike
    bool strikeWasOver = false;
    b2Vec2 jumpDirection{0.0f, 0.0f};
    int32_t swipeCommand = 0;      // 0 none, 1 walk left, 2 walk right, 3 jump
    b2Vec2 touchDownPoint{0.0f, 0.0f};
    b2Vec2 swipeReference{0.0f, 0.0f};  // relative to the camera centre
    b2Vec2 fingerRelative{0.0f, 0.0f};  // relative to the camera centre
    float swipeThreshold = 0.0f;   // 3.5 x DEVICE_DPI_RATIO
    float pickupWindow = 0.0f;     // frame units after a completed pick-up
    int32_t pickupHand = 0;        // 12 or 13 while a tap reaches for an item

    // Reads its camera from `context`.
    explicit RDControlEasy(GameContext* context);
    ~RDControlEasy() override = default;

    // Forgets the live gesture.
    void Reset() override;
    // Reads finger slots 0 and 1 of the handed touch record and drives the fighter; nothing
    // without one.
    void Update(GameContext* context) override;
    // Shows nothing.
    void Draw(GameGraphic* graphic) override;

    // The first finger's slot this frame.
    void ProcessFinger1(Finger* finger);
    // The first finger moved to `p`: may swipe.
    void Finger1TouchMove(b2Vec2 const& p);
    // The first finger was lifted at `p`: ends the gesture, may tap.
    void Finger1TouchUp(b2Vec2 const& p);

private:
    bool HasFooting() const;
    bool IsAlive() const;
    void WalkLike(float dx);
    void Tap(b2Vec2 const& p);
};
