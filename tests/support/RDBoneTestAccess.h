#pragma once

#include "fighters/body/RDBone.h"
#include "tests/support/RDBoneTestAccess.h"

// The tests' way into a fighter body's private state: a test that fakes a strike (a striking
// hand and a direction without the physics of a real one), sets a pain or a posture target, or
// reads the strike's joints and sensors goes through here. The game has no such door.
class RDBoneTestAccess {
public:
    static AttackState& Attack(RDBone& bone) { return bone.attack; }
    static AttackState& Attack(RDBone* bone) { return bone->attack; }

    // Stages a strike by `type` with `striker` as the striking body: what items and plug-ins
    // read while a strike is under way.
    static void StageStrike(RDBone* bone, int type, b2Body* striker, float strikeTimer, const b2Vec2& direction)
    {
        bone->attack.attackType = type;
        bone->attack.striker = striker;
        bone->attack.strikeTimer = strikeTimer;
        bone->attack.attackDirection = direction;
    }
    // Ends a staged strike: no striking part, no striking body, no push left.
    static void EndStagedStrike(RDBone* bone)
    {
        bone->attack.attackType = 0;
        bone->attack.striker = nullptr;
        bone->attack.strikeTimer = 0.0f;
    }

    // The walk, the feet's joints and grounds, the rest count and the jump, to stage or read
    // what the body would only reach through its own physics.
    static MotionState& Motion(RDBone* bone) { return bone->motion; }
    static bool BothFeetAnchored(const RDBone* bone)
    {
        return bone->motion.leftFootAnchor != nullptr && bone->motion.rightFootAnchor != nullptr;
    }
    static b2MouseJoint* FootAnchorOf(RDBone* bone, b2Body* foot) { return bone->FootAnchorOf(foot); }

    // A posture target the body would only reach through its own planning.
    static void SetLeftHandTarget(RDBone* bone, const b2Vec2& target) { bone->pose.leftHandTarget = target; }

    // The fourteen friction joints (see the body's order) and the factors they were last set with.
    static b2FrictionJoint* const (&FrictionJoints(const RDBone* bone))[14] { return bone->frictionJoints; }
    static float FrictionForceFactor(const RDBone* bone) { return bone->frictionForceFactor; }
    static float FrictionTorqueFactor(const RDBone* bone) { return bone->frictionTorqueFactor; }
    static b2RevoluteJoint* RightHandBlockJoint(const RDBone* bone) { return bone->rightHandBlockJoint; }

    // Points the body at another physics world, as a fighter in a slowed copy world is seen.
    static void SetPhysics(RDBone* bone, PhysicWorld* world) { bone->physicWorld = world; }

    static const std::vector<b2Body*>& SubSensors(const RDBone* bone) { return bone->subSensors; }
    static b2Body* MainSensor(const RDBone* bone) { return bone->mainSensor; }
    static b2PrismaticJoint* StrikeGuide(const RDBone* bone) { return bone->strikeGuide; }
    static b2RevoluteJoint* SensorPin(const RDBone* bone) { return bone->sensorPin; }
    static b2RevoluteJoint* StrikeBlockJoint(const RDBone* bone) { return bone->strikeBlockJoint; }
};
