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

    // A posture target the body would only reach through its own planning.
    static void SetLeftHandTarget(RDBone* bone, const b2Vec2& target) { bone->leftHandTarget = target; }

    static const std::vector<b2Body*>& SubSensors(const RDBone* bone) { return bone->subSensors; }
    static b2Body* MainSensor(const RDBone* bone) { return bone->mainSensor; }
    static b2PrismaticJoint* StrikeGuide(const RDBone* bone) { return bone->strikeGuide; }
    static b2RevoluteJoint* SensorPin(const RDBone* bone) { return bone->sensorPin; }
    static b2RevoluteJoint* StrikeBlockJoint(const RDBone* bone) { return bone->strikeBlockJoint; }
};
