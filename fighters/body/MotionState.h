#pragma once

#include <box2d/box2d.h>

// What a fighter's body knows of its walking, standing, jumping and resting, and the rhythm of
// its posture: the fields the motion starts, runs and ends together. The body keeps it private
// and changes it only through its operations. Timers count frame units.
struct MotionState {
    int moveDirection = 0;  // 0 none, 1 left, 2 right
    float moveTargetX = 0.0f;
    // The foot ground joints: the body is anchored while at least one exists.
    b2MouseJoint* leftFootAnchor = nullptr;
    b2MouseJoint* rightFootAnchor = nullptr;
    b2Fixture* leftGround = nullptr;  // the fixture each foot last stood on
    b2Fixture* rightGround = nullptr;
    b2Fixture* leftDropFixture = nullptr;  // platforms the feet are passing through
    b2Fixture* rightDropFixture = nullptr;
    b2MouseJoint* stepJoint = nullptr;   // on the stepping foot
    b2MouseJoint* plantJoint = nullptr;  // on the planted foot
    b2Vec2 stepPivot{0.0f, 0.0f};        // the stepping foot swings round it
    b2DistanceJoint* legSpreadJoint = nullptr;  // holds the standing feet apart
    // Frames the hip has stayed still, counted once a frame unit from the last place it moved to.
    float restCounter = 0.0f;
    float restSampler = 0.0f;
    b2Vec2 restPoint{0.0f, 0.0f};
    bool pendingJump = false;  // a jump toward airTarget waits for the strike under way
    b2Vec2 airTarget{0.0f, 0.0f};
    float jumpSpeed = 0.0f;
    float airTime = 0.0f;  // while > 0 the feet do not look for ground
    bool jumpFlag = false;  // jumped, and not landed, rested or stunned since
    int postureOff = 0;     // 1 while the player keeps the fighter lying down
    // The posture's rhythm: the hips' lean between the feet, the breathing and the arms' sway.
    float stanceShift = 0.0f;
    float armReplanTimer = 0.0f;
    float breathRate = 0.0f;
    float breathPhase = 0.0f;
    bool armSwing = false;
};
