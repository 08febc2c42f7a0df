#pragma once

#include "fighters/body/RDBoneDef.h"

#include <box2d/b2_math.h>

class ActionItemDelegate;
class GameActionManager;
class PhysicWorld;
class RDBone;

// A fighter that hangs in the floating pose over a point and bobs there: the player's fighter
// behind the title menu and in the LAN lobby, and the meteor survival's master. The bob is a
// tween of the offset's speed, there and back for ever, so the offset eases at both ends; its
// limbs sag slowly under a weak pull in place of the world's gravity.
class FloatingFighter {
public:
    static constexpr float kBobSpeed = 0.03f;       // the offset's largest change per frame unit
    static constexpr float kBobHalfPeriod = 90.0f;  // frame units of one half swing
    static constexpr float kPull = -30.0f;          // world units/s^2 the limbs feel instead of gravity
    static constexpr float kLastingStun = 1e9f;     // a pain that outlasts any floating

    // Arms spread and raised, legs hanging loose.
    static RDBoneDef Pose();
    // Stops every body of the fighter (a sleep clears velocities, force and torque; each
    // wakes at once), puts it at `at`, stuns it for good and gives it the floating pose.
    static void Settle(RDBone* body, b2Vec2 at);

    // The offset starts at 0 and the bob's tween again on the manager (the one before is
    // stopped); delegate, may be null, hears the tween's steps.
    void StartBob(GameActionManager* manager, ActionItemDelegate* delegate);
    void StopBob(GameActionManager* manager);
    // One frame: the weak pull on every dynamic body, the offset moved by its speed, the body
    // put `height` plus the offset above `point`, and every moving body's velocity cleared.
    void Hover(RDBone* body, PhysicWorld* physics, b2Vec2 point, float height);

    float offset = 0.0f;  // world units above the hover point
    float speed = 0.0f;   // world units per frame unit, swung by the tween
    int tween = 0;        // action id of the bob; 0 when none runs
};
