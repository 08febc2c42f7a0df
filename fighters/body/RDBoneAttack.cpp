// The fighter body's strikes: the striking part pinned to a sensor that slides along the
// attack line, the hits it queues on other fighters, clashes, ground deflection, the hit
// queue and the fighter's own one-way platform rule.
#include "fighters/body/RDBone.h"

#include "fighters/body/BoneGeometry.h"
#include "fighters/body/RDBoneDelegate.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/FrameClock.h"
#include "fighters/physics/PhysicBridge.h"
#include "fighters/physics/PhysicWorld.h"

#include <algorithm>
#include <cmath>

using BoneGeometry::Angle;
using BoneGeometry::Rotate;
using BoneGeometry::Unit;

namespace {

// Ground contacts further than this from the attack direction do not stop a strike.
constexpr float kGroundAngleLimit = 1.6708f;
// Contacts closer than this to head-on leave the strike unguided instead of sliding.
constexpr float kHeadOnAngle = 0.5236f;
// In radians. kGroundAngleLimit is a quarter turn (1.5708) plus this value, so a strike that has
// just been turned along a surface lands right at the limit for that same contact and is not
// deflected by it again. Change the two together.
constexpr float kSlideAway = 0.1f;

// The perpendicular of `g` chosen by the side `dir` lies on.
b2Vec2 PerpBySide(const b2Vec2& g, const b2Vec2& dir)
{
    // The result points away from `dir`: with g = (1, 0) and dir = (0.6, 0.8) the test gives -0.8
    // and the answer is (0, -1). When the two are parallel the test gives 0 and the
    // counter-clockwise perpendicular is returned.
    if (g.y * dir.x - g.x * dir.y < 0.0f)
        return b2Vec2(g.y, -g.x);
    return b2Vec2(-g.y, g.x);
}

// Box2D mixes friction into a contact when the contact is created, so contacts that already exist
// keep their old value until they are made anew.
void SetFriction(b2Body* body, float friction)
{
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
        f->SetFriction(friction);
}

bool IsOneWayEdge(const b2Fixture* fixture)
{
    // The world's own test: it spares the body every contact this one says no to.
    return PhysicWorld::IsOneWayEdge(fixture);
}

}  // namespace

// Centre of the box around the joint body positions, not a centre of mass, so one outstretched
// limb shifts it by half its extra length. Needs at least one joint body, because the first one
// seeds the box.
b2Vec2 RDBone::CircleBoxCentre() const
{
    b2AABB box;
    box.lowerBound = box.upperBound = pose.jointBodies[0]->GetPosition();
    for (b2Body* body : pose.jointBodies) {
        box.lowerBound = b2Min(box.lowerBound, body->GetPosition());
        box.upperBound = b2Max(box.upperBound, body->GetPosition());
    }
    return box.GetCenter();
}

// Both outputs are set together or are both null, so callers test only `a`. Strikes without a
// hand, elbow, foot or knee, such as the head's, give null.
void RDBone::LimbBodies(int type, b2Body*& a, b2Body*& b) const
{
    switch (type) {
    case ATTACK_LEFT_HAND:
    case ATTACK_LEFT_ELBOW: a = pose.leftHand; b = pose.leftElbow; return;
    case ATTACK_RIGHT_HAND:
    case ATTACK_RIGHT_ELBOW: a = pose.rightHand; b = pose.rightElbow; return;
    case ATTACK_LEFT_FOOT:
    case ATTACK_LEFT_KNEE: a = pose.leftFoot; b = pose.leftKnee; return;
    case ATTACK_RIGHT_FOOT:
    case ATTACK_RIGHT_KNEE: a = pose.rightFoot; b = pose.rightKnee; return;
    default: a = b = nullptr; return;
    }
}

// Works out a strike without changing the fighter, so Attack and GetEndAttackPoint share the same
// numbers. `direction` must have unit length, since the projections below are used as distances.
void RDBone::StrikePlan(b2Body* strikingBody, const b2Vec2& direction, const b2Vec2& speedDirection, float power,
                        float& powerFactor, b2Vec2& centre, b2Vec2& end) const
{
    const b2Vec2 trunkVelocity = 0.5f * (pose.neck->GetLinearVelocity() + pose.hip->GetLinearVelocity());
    const float w = b2Dot(trunkVelocity, speedDirection);
    const float boost = kiFlag ? 1.5f : 1.0f;
    // Trunk speed along the strike adds up to one full `power`, and moving backwards costs
    // nothing. With power 1, no kiFlag and w = 30 the factor is 1 + 0.5 = 1.5, which gives a reach
    // of three heights and a centre 0.75 heights ahead of the body box.
    powerFactor = (w > 0.0f ? boost + std::min(w / 60.0f, 1.0f) : boost) * power;
    const float reach = 2.0f * height * powerFactor;

    centre = CircleBoxCentre() + (powerFactor * height * 0.5f) * direction;

    const b2Vec2 from = strikingBody->GetPosition();
    const float along = b2Dot(centre - from, direction);
    const float across = std::fabs(b2Cross(direction, centre - from));
    // When the reach circle misses the attack line the strike ends at the nearest point
    // of the line instead of a NaN.
    const float radicand = std::max(0.0f, reach * reach - across * across);
    // The far crossing of the attack line with the reach circle. If the centre lies 3 ahead and 4
    // aside and the reach is 5, the root is 3 and the strike ends 6 ahead of the striking body.
    end = from + (along + std::sqrt(radicand)) * direction;
}

bool RDBone::Attack(AttackTypeEnum type, const b2Vec2& target, float power)
{
    // All refusals come before anything is changed, so a rejected attack leaves a running strike
    // and the energy untouched.
    if (type == ATTACK_NONE || attack.painTimer > 0.0f || Energy() < tuning.attackCost)
        return false;
    b2Body* strikingBody = GetStrikingBody(type);
    if (strikingBody == nullptr)
        return false;
    PhysicBridge::AssertFinite(target);
    ForceStopMoving();
    // Must run before the fields below are filled in: it clears the type, power, timers and flags
    // of a strike still in progress, and would wipe the new one.
    ForceStopAttack();

    attack.attackType = type;
    attack.attackPower = power;
    attack.attackTarget = target;
    attack.attackCounter += 1;
    gauges.energy.Set(Energy() - tuning.attackCost);

    // A non-null striker is what marks a strike as running for the other methods. It stays set
    // through recovery until ForceStopAttack clears it.
    attack.striker = strikingBody;
    // Picks the block joint DoAttack will lock for the length of the strike. Foot and knee strikes
    // also release that foot's anchor, which would otherwise hold the limb in place.
    switch (type) {
    case ATTACK_LEFT_HAND:
    case ATTACK_LEFT_ELBOW: strikeBlockJoint = leftHandBlockJoint; break;
    case ATTACK_RIGHT_HAND:
    case ATTACK_RIGHT_ELBOW: strikeBlockJoint = rightHandBlockJoint; break;
    case ATTACK_LEFT_FOOT:
    case ATTACK_LEFT_KNEE:
        strikeBlockJoint = leftFootBlockJoint;
        DestroyOwnJoint(motion.leftFootAnchor);
        break;
    case ATTACK_RIGHT_FOOT:
    case ATTACK_RIGHT_KNEE:
        strikeBlockJoint = rightFootBlockJoint;
        DestroyOwnJoint(motion.rightFootAnchor);
        break;
    default: strikeBlockJoint = nullptr; break;
    }

    attack.strikeStart = attack.striker->GetPosition();
    const b2Vec2 toTarget = target - attack.strikeStart;
    // A target exactly on the striker has no direction, so the strike goes along +x rather than
    // normalising a zero vector.
    attack.attackDirection = toTarget.LengthSquared() > 0.0f ? Unit(toTarget) : b2Vec2(1.0f, 0.0f);

    float p = 0.0f;
    StrikePlan(attack.striker, attack.attackDirection, attack.attackDirection, power, p, attack.attackCentre, attack.attackEnd);
    // Duration and reach both scale with the power factor: p = 1.5 gives a timer of 60 and a reach
    // of three heights. The timer falls by frame factor times world speed, so a slowed world
    // stretches the strike.
    attack.strikeTime = attack.strikeTimer = 40.0f * p;
    // Filled now but not counted down until strikeTimer has reached zero.
    attack.recoveryTimer = attack.recoveryTime;
    attack.attackReach = 2.0f * height * p;
    attack.bodyCentre = CircleBoxCentre();

    DoAttack();
    return true;
}

// Sets up the physics of a strike whose data Attack has already filled in. ForceStopAttack undoes
// the sensors, joints, block lock and limb friction, so anything added here needs its counterpart
// there.
void RDBone::DoAttack()
{
    const float g = tuning.attackForce;
    motion.airTime = 0.0f;
    ScaleAllVelocities(0.4f);
    if (attack.stiffnessMode != 3) {
        attack.stiffnessMode = 3;
        SetFrictionForce(500.0f, 2.0f);
    }
    const b2Vec2 at = attack.striker->GetPosition();
    const float angle = Angle(attack.attackDirection);
    // These sensors are not jointed to the striker. AttackUpdate moves them onto it again on each
    // call.
    for (b2Body* sensor : subSensors) {
        sensor->SetEnabled(true);
        sensor->SetTransform(at, angle);
    }

    attack.strikeForce = g * attack.attackDirection;
    mainSensor->SetEnabled(true);
    // The sensor has to sit on the striker before the joints are made, because Initialize derives
    // their anchors from the current positions. The pin lets the striker turn freely while the
    // guide keeps the sensor, and so the striker, on the attack line.
    mainSensor->SetTransform(at, 0.0f);
    b2RevoluteJointDef pin;
    pin.Initialize(attack.striker, mainSensor, mainSensor->GetPosition());
    sensorPin = static_cast<b2RevoluteJoint*>(world->CreateJoint(&pin));
    b2PrismaticJointDef guide;
    guide.Initialize(anchorBody, mainSensor, mainSensor->GetPosition(), attack.attackDirection);
    strikeGuide = static_cast<b2PrismaticJoint*>(world->CreateJoint(&guide));

    if (strikeBlockJoint != nullptr) {
        // Equal lower and upper limits freeze the block at whatever angle it has now.
        const float locked = strikeBlockJoint->GetJointAngle();
        strikeBlockJoint->EnableLimit(true);
        strikeBlockJoint->SetLimits(locked, locked);
    }

    for (RDSoftBody* segment : pose.segments) {
        // The body starts the strike soft, at 1/26 of the tuned stiffness frequency: a tuned 52
        // becomes 2. The tuned value is kept as the target for the recovery.
        segment->SetFrequency(tuning.segmentFrequency / 26.0f);
        segment->targetFrequency = tuning.segmentFrequency;
        segment->recoverTime = 25.0f;
    }
    pose.segmentsRecovering = !pose.segments.empty();

    b2Body* limbA = nullptr;
    b2Body* limbB = nullptr;
    LimbBodies(attack.attackType, limbA, limbB);
    if (limbA != nullptr) {
        // Without friction the striking limb does not drag on what it passes. ForceStopAttack puts
        // the tuned value back.
        SetFriction(limbA, 0.0f);
        SetFriction(limbB, 0.0f);
    }

    b2Body* end = nullptr;
    switch (attack.attackType) {
    case ATTACK_LEFT_ELBOW: end = pose.leftHand; break;
    case ATTACK_RIGHT_ELBOW: end = pose.rightHand; break;
    case ATTACK_LEFT_KNEE: end = pose.leftFoot; break;
    case ATTACK_RIGHT_KNEE: end = pose.rightFoot; break;
    default: break;
    }
    if (end != nullptr) {
        // Folds the forearm or shin back out of the way of the elbow or knee.
        const b2Vec2 e = end->GetPosition() - at;
        const b2Vec2& dir = attack.attackDirection;
        if (b2Dot(e, dir) > 0.0f) {
            // Acts just when the hand or foot is ahead of the elbow or knee, and turns it further
            // from the attack line. With dir = (1, 0) and e = (0.3, 0.1) the fold is (-0.1, 0.3),
            // up and back. `e` is not normalised, so the force grows with the limb's length.
            const b2Vec2 fold = (dir.x * e.y - e.x * dir.y >= 0.0f) ? b2Vec2(-e.y, e.x) : b2Vec2(e.y, -e.x);
            ApplyForce(end, (0.5f * g) * fold);
        }
    }
}

// Advances a strike through two phases: driven flight while strikeTimer is positive, then a
// motionless recovery. Hits are resolved before ground contact, and both before the timers move,
// so a strike in its last moment still connects.
void RDBone::AttackUpdate()
{
    if (attack.striker == nullptr)
        return;
    const float ff = FrameClock::FrameFactor();
    const float wsf = WorldSpeed();
    const float angle = Angle(attack.attackDirection);
    for (b2Body* sensor : subSensors)
        sensor->SetTransform(attack.striker->GetPosition(), angle);

    AttackOtherBody();
    // Checked again because the hit step can stop the strike: a clash sets strikeTimer to zero.
    if (attack.striker != nullptr && attack.strikeTimer > 0.0f)
        HitTheGroundProcess();

    // An air strike that connects carries the jump on.
    if (motion.pendingJump && (!attack.hitFighters.empty() || attack.hitSolid))
        JumpToAim();
    if (attack.striker == nullptr)
        return;

    // Recovery starts on the call after the flight ended. Velocities are zeroed on each call so
    // outside forces cannot build up motion, and the strike is released in the same call in which
    // the timer runs out.
    if (attack.strikeTimer <= 0.0f) {
        if (attack.recoveryTimer > 0.0f) {
            ZeroAllVelocities();
            attack.recoveryTimer -= ff * wsf;
        }
        if (attack.recoveryTimer <= 0.0f)
            ForceStopAttack();
        return;
    }
    ApplyForce(attack.striker, attack.strikeForce);
    attack.strikeTimer -= ff * wsf;
    if (attack.strikeTimer <= 0.0f) {
        StopActtackTrigger();
        return;
    }
    const b2Vec2 r = attack.striker->GetPosition() - attack.attackCentre;
    const float forward = b2Dot(r, attack.attackDirection);
    // Distance alone does not end the strike: a striker that is still behind the centre may start
    // outside the reach circle and must be allowed to pass through it.
    if (forward > 0.0f && r.Length() > attack.attackReach) {
        StopActtackTrigger();
        return;
    }
    // Friction rises as the limb stretches out: 200 behind the centre, 650 in front of it, 5000
    // beyond two heights. With a reach of three heights, the last third is therefore heavily
    // braked.
    float force = 650.0f;
    if (forward <= 0.0f)
        force = 200.0f;
    else if (r.Length() > 2.0f * height)
        force = 5000.0f;
    SetFrictionForce(force, 2.0f);
}

// Appends to `out` without clearing it, so the caller can gather over several sensors. The result
// may name a body twice when two sensors reach it.
void RDBone::FindAttackedBody(std::vector<b2Body*>& out, b2Body* sensor)
{
    std::vector<RDBone*> fighters;
    for (b2ContactEdge* ce = sensor->GetContactList(); ce != nullptr; ce = ce->next) {
        if (!ce->contact->IsTouching())
            continue;
        RDBone* other = FromBody(ce->other);
        if (other == nullptr || other == this || other->defending)
            continue;
        // One fighter usually touches a sensor with several bodies; listing it once keeps HitTest
        // from running for each contact.
        if (std::find(fighters.begin(), fighters.end(), other) == fighters.end())
            fighters.push_back(other);
    }
    float k = 0.5f;
    if (attack.attackType == ATTACK_LEFT_ELBOW || attack.attackType == ATTACK_RIGHT_ELBOW || attack.attackType == ATTACK_LEFT_KNEE ||
        attack.attackType == ATTACK_RIGHT_KNEE)
        k = 1.5f;
    if (kiFlag)
        k *= 0.5f;
    // The probe sits behind the sensor, against the attack direction: half a radius for most
    // strikes, 1.5 radii for elbows and knees, and half of either under kiFlag. With radius 2, an
    // elbow probes 3 behind.
    const b2Vec2 testPoint = sensor->GetPosition() - (radius * k) * attack.attackDirection;
    const float ff = FrameClock::FrameFactor();
    for (size_t i = fighters.size(); i-- > 0;) {
        // The margin grows with the frame factor, because bodies travel further between two longer
        // frames.
        const std::vector<b2Body*> parts = fighters[i]->HitTest(testPoint, ff * radius);
        out.insert(out.end(), parts.begin(), parts.end());
    }
}

// Carries struck bodies along and queues at most one hit per fighter and strike. It also runs
// during recovery, when new hits are still queued but no velocity is handed over.
void RDBone::AttackOtherBody()
{
    if (attack.noAttack || attack.strikeBlocked || attack.striker == nullptr)
        return;
    std::vector<b2Body*> candidates;
    for (b2Body* sensor : subSensors)
        FindAttackedBody(candidates, sensor);

    const b2Vec2 strikerP = attack.striker->GetPosition();
    // True once the striker has passed the body centre as it was at the start, or has moved more
    // than 0.3 heights. Until then a body is pushed just on first touch, so the wind-up does not
    // drag along someone standing close.
    const bool forward = b2Dot(strikerP - attack.bodyCentre, attack.attackDirection) > 0.0f ||
                         b2Distance(strikerP, attack.strikeStart) > 0.3f * height;
    const float wsf = WorldSpeed();

    for (b2Body* b : candidates) {
        const bool seen = std::find(attack.touchedBodies.begin(), attack.touchedBodies.end(), b) != attack.touchedBodies.end();
        RDBone* r = FromBody(b);
        // Converts our velocity into the other fighter's time. At our world speed 1 and theirs 0.5
        // the factor is 2, so the struck body appears to keep pace with the striker.
        const float g = r != nullptr ? wsf / r->WorldSpeed() : 1.0f;
        if (attack.strikeTimer > 0.0f && (forward || !seen)) {
            SetVelocity(b, g * attack.striker->GetLinearVelocity());
            if (r != nullptr) {
                r->attack.speedCapSkip = true;
                if (g > 1.00001f)
                    r->attack.speedCapPending = true;
            }
        }
        if (seen)
            continue;
        // Bodies and fighters are remembered separately. touchedBodies serves the push at the end
        // of the strike, while hitFighters ensures that a second limb of the same fighter adds no
        // second hit.
        attack.touchedBodies.push_back(b);
        if (r == nullptr || std::find(attack.hitFighters.begin(), attack.hitFighters.end(), r) != attack.hitFighters.end())
            continue;
        attack.hitFighters.push_back(r);

        // Both fighters reached each other in the same exchange: a clash, not a hit.
        auto theirs = std::find_if(attack.hitQueue.rbegin(), attack.hitQueue.rend(),
                                   [r](const HitEntry& e) { return e.source == r; });
        if (theirs != attack.hitQueue.rend()) {
            const b2Vec2 point = 0.5f * (theirs->body->GetPosition() + b->GetPosition());
            // A reverse iterator's base is one element further on, so it is advanced first to
            // erase the very entry that was found. Removing it cancels their hit on us, and as we
            // return before queueing ours, neither side is hurt.
            attack.hitQueue.erase(std::next(theirs).base());
            r->StopActtackTrigger();
            StopActtackTrigger();
            // Stopping alone is not enough, since this method also runs during recovery. The
            // blocked flag keeps both strikes from queueing hits until they are released.
            r->BlockStrike();
            BlockStrike();
            if (delegate != nullptr)
                delegate->BeBlocked(r, point);
            return;
        }
        if (attack.throwStrike) {
            // A throw strike reports the contact with no damage and no stun.
            r->attack.hitQueue.push_back(HitEntry{b, 0.0f, 0.0f, attack.attackDirection, HIT_NORMAL, this});
            continue;
        }
        const float travelled = b2Distance(strikerP, attack.strikeStart) / (2.0f * height);
        // Half the strength at the start point, rising to full at two heights travelled. With
        // strength 10 and one height travelled, `travelled` is 0.5 and the damage is 7.5. A
        // fighter with any real strength deals at least 1.
        float damage = strength * std::min(1.0f, 0.5f + 0.5f * std::min(travelled, kiFlag ? 2.25f : 1.5f));
        if (damage < 1.0f && strength > 0.00001f)
            damage = 1.0f;
        const float stun = r->world == world ? tuning.hitStun : 120.0f;
        r->attack.hitQueue.push_back(HitEntry{b, damage, stun, attack.attackDirection, HIT_NORMAL, this});
    }

    if (!candidates.empty() && attack.strikeTimer > 1.9f && forward) {
        // Every body struck slows and shortens the strike.
        const float c = b2Distance(strikerP, attack.attackCentre);
        for (size_t i = 0; i < candidates.size(); ++i) {
            // A timer of 10 goes 6, 3.6, 2.16 and then, with the fourth body, is held at 1.9. That
            // floor leaves the strike a short follow-through instead of stopping it dead, and the
            // remaining reach shrinks by the same 0.6.
            attack.strikeTimer *= 0.6f;
            if (attack.strikeTimer < 1.9f || (attack.attackReach - c) * 0.6f < 0.5f * size) {
                attack.strikeTimer = 1.9f;
                attack.attackReach = c + 0.5f * size;
                break;
            }
            attack.attackReach = c + (attack.attackReach - c) * 0.6f;
        }
    }
}

// Returns each body once, although neighbouring segments can share one. The head is tested as a
// circle of 1.5 radii, the segments with half that thickness, and a segment hit may name either
// end or both.
std::vector<b2Body*> RDBone::HitTest(const b2Vec2& point, float extra)
{
    std::vector<b2Body*> found;
    auto add = [&found](b2Body* body) {
        if (std::find(found.begin(), found.end(), body) == found.end())
            found.push_back(body);
    };
    if (b2Distance(pose.head->GetPosition(), point) < 1.5f * radius + extra)
        add(pose.head);
    for (size_t i = pose.segments.size(); i-- > 0;) {
        const RDSoftBody* segment = pose.segments[i];
        switch (segment->HitTest(point, 0.75f * radius + extra)) {
        case 1: add(segment->bodyA); break;
        case 2: add(segment->bodyB); break;
        case 0:
            add(segment->bodyA);
            add(segment->bodyB);
            break;
        default: break;
        }
    }
    return found;
}

// Works only while the strike is guided. Once a head-on contact has removed the guide, later
// contacts neither deflect nor stop the strike.
void RDBone::HitTheGroundProcess()
{
    for (b2ContactEdge* ce = attack.striker->GetContactList(); ce != nullptr && strikeGuide != nullptr; ce = ce->next) {
        b2Contact* contact = ce->contact;
        if (!contact->IsTouching() || !contact->IsEnabled() || ce->other->GetType() != b2_staticBody)
            continue;
        const int count = contact->GetManifold()->pointCount;
        if (count <= 0)
            continue;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        b2Vec2 mean(0.0f, 0.0f);
        for (int i = 0; i < count; ++i)
            mean += manifold.points[i];
        mean *= 1.0f / static_cast<float>(count);
        const b2Vec2 c = Unit(mean - attack.striker->GetPosition());
        // Unsigned angle between the attack direction and the way to the contact: 0 is straight
        // into the surface, a quarter turn is grazing along it.
        const float phi = std::fabs(std::atan2(b2Cross(c, attack.attackDirection), b2Dot(c, attack.attackDirection)));
        if (phi >= kGroundAngleLimit)
            continue;
        attack.hitSolid = true;
        if (attack.stopAtGround) {
            StopActtackTrigger();
            return;
        }
        // A prismatic joint's axis is fixed at creation, so the guide is removed and rebuilt along
        // the new direction.
        DestroyOwnJoint(strikeGuide);
        if (phi <= kHeadOnAngle)
            return;
        // Slide along the surface, turned a little away from it.
        const bool counterClockwise = b2Cross(c, attack.attackDirection) > 0.0f;
        const float turn = counterClockwise ? 1.0f : -1.0f;
        // With the ground straight below, c = (0, -1), and a strike along (0.8, -0.6), the cross
        // product is 0.8 and the tangent is (1, 0): the strike goes on to the right.
        const b2Vec2 tangent = counterClockwise ? b2Vec2(-c.y, c.x) : b2Vec2(c.y, -c.x);
        const b2Vec2 direction = Rotate(tangent, turn * kSlideAway);
        const float endDistance = b2Distance(attack.attackEnd, attack.striker->GetPosition());
        attack.attackDirection = direction;
        attack.strikeForce = tuning.attackForce * direction;
        // Keeps the remaining distance and lays it along the new direction from where the striker
        // is now.
        attack.attackEnd = attack.striker->GetPosition() + endDistance * direction;
        b2PrismaticJointDef guide;
        guide.Initialize(anchorBody, mainSensor, mainSensor->GetPosition(), direction);
        strikeGuide = static_cast<b2PrismaticJoint*>(world->CreateJoint(&guide));
    }
}

// Ends the driven flight but keeps the striker, so recovery can follow. The order matters:
// LastAttackPush needs the guide still in place and the striker's velocity not yet zeroed.
void RDBone::StopActtackTrigger()
{
    if (attack.striker == nullptr)
        return;
    attack.strikeForce.SetZero();
    attack.strikeTimer = 0.0f;
    LastAttackPush();
    DestroyOwnJoint(strikeGuide);
    ZeroAllVelocities();
}

void RDBone::LastAttackPush()
{
    // The guide doubles as a once-only mark: StopActtackTrigger destroys it right after this push,
    // so stopping again pushes nobody.
    if (strikeGuide == nullptr || kiFlag)
        return;
    b2Vec2 v = attack.striker->GetLinearVelocity();
    // Caps the speed at 50 and keeps the direction: (60, 80) becomes (30, 40).
    if (v.Length() > 50.0f)
        v = (50.0f / v.Length()) * v;
    const b2Vec2 strikerP = attack.striker->GetPosition();

    std::vector<RDBone*> fighters;
    std::vector<std::vector<b2Body*>> kept;
    for (b2Body* body : attack.touchedBodies) {
        RDBone* owner = FromBody(body);
        if (owner == nullptr)
            continue;
        const b2Vec2 offset = body->GetPosition() - strikerP;
        // More than about 104 degrees off the attack direction. Such a body is left out only if it
        // is also further away than `size`, meaning the strike has already gone past it.
        const bool behind = b2Dot(Unit(offset), attack.attackDirection) < -0.25f;
        if (behind && offset.Length() > size)
            continue;
        auto it = std::find(fighters.begin(), fighters.end(), owner);
        if (it == fighters.end()) {
            fighters.push_back(owner);
            kept.emplace_back();
            it = fighters.end() - 1;
        }
        kept[static_cast<size_t>(it - fighters.begin())].push_back(body);
    }
    const float wsf = WorldSpeed();
    for (size_t i = fighters.size(); i-- > 0;) {
        RDBone* other = fighters[i];
        const float g = wsf / other->WorldSpeed();
        float meanSpeed = 0.0f;
        for (b2Body* body : kept[i])
            meanSpeed += body->GetLinearVelocity().Length();
        // Never divides by zero, as a fighter is listed only together with its first kept body.
        meanSpeed /= static_cast<float>(kept[i].size());
        const float cap = v.Length() * g;
        // Slows the whole fighter first, so the limbs that were not struck do not fly on. At a cap
        // of 25 and a mean of 100, all its bodies keep a quarter of their speed; the struck ones
        // are then set to the striker's velocity.
        if (meanSpeed > cap) {
            const float slow = cap / meanSpeed;
            for (b2Body* body : other->pose.bodies)
                other->SetVelocity(body, slow * body->GetLinearVelocity());
        }
        for (b2Body* body : kept[i])
            other->SetVelocity(body, g * v);
        other->attack.speedCapSkip = true;
    }
}

// Releases everything a strike holds and returns the fighter to idle. Does nothing when no strike
// is running, so it can be called at any time.
void RDBone::ForceStopAttack()
{
    if (attack.striker == nullptr)
        return;
    StopActtackTrigger();
    attack.striker = nullptr;
    attack.attackPower = 0.0f;
    attack.hitFighters.clear();
    attack.touchedBodies.clear();
    motion.pendingJump = attack.strikeBlocked = attack.throwStrike = attack.stopAtGround = attack.hitSolid = false;
    attack.strikeTimer = attack.recoveryTimer = 0.0f;
    b2Body* limbA = nullptr;
    b2Body* limbB = nullptr;
    // Reads attackType, so the type may be reset only after the friction has been restored.
    LimbBodies(attack.attackType, limbA, limbB);
    if (limbA != nullptr) {
        SetFriction(limbA, tuning.limbFriction);
        SetFriction(limbB, tuning.limbFriction);
    }
    if (strikeBlockJoint != nullptr) {
        strikeBlockJoint->EnableLimit(false);
        strikeBlockJoint = nullptr;
    }
    attack.attackType = ATTACK_NONE;
    DestroyOwnJoint(strikeGuide);
    DestroyOwnJoint(sensorPin);
    for (b2Body* sensor : subSensors) {
        sensor->SetEnabled(false);
        sensor->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    }
    mainSensor->SetEnabled(false);
    mainSensor->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    ZeroAllVelocities();
    if (attack.stiffnessMode != 0) {
        attack.stiffnessMode = 0;
        SetFrictionForce(15.0f, 2.0f);
    }
}

// Previews where a strike would end without starting it. A type with no striking body gives the
// hip position.
b2Vec2 RDBone::GetEndAttackPoint(AttackTypeEnum type, const b2Vec2& direction, float power)
{
    b2Body* strikingBody = GetStrikingBody(type);
    if (strikingBody == nullptr)
        return pose.hip->GetPosition();
    float p = 0.0f;
    b2Vec2 centre;
    b2Vec2 end;
    StrikePlan(strikingBody, direction, attack.attackDirection, power, p, centre, end);
    return end;
}

bool RDBone::CanHit(AttackTypeEnum type, const b2Vec2& point, float power)
{
    b2Body* strikingBody = GetStrikingBody(type);
    if (strikingBody == nullptr)
        return false;
    const b2Vec2 offset = point - strikingBody->GetPosition();
    // For a point exactly on the striking body, an arbitrary direction and a distance of 1 stand
    // in, which avoids dividing by zero.
    b2Vec2 dir(1.0f, 0.0f);
    float distance = 1.0f;
    if (offset.LengthSquared() > 0.0f) {
        distance = offset.Length();
        dir = (1.0f / distance) * offset;
    }
    return distance < b2Distance(strikingBody->GetPosition(), GetEndAttackPoint(type, dir, power));
}

// Returns false on every path; the decision is made by disabling the contact. Box2D enables
// contacts again at each step, so this has to be decided anew every time.
bool RDBone::PreSolveContact(b2Body* own, b2Body* other, b2Contact* contact)
{
    if (ignorePlatforms)
        return false;
    b2Fixture* edgeFixture = contact->GetFixtureA()->GetBody() == other ? contact->GetFixtureA()
                                                                        : contact->GetFixtureB();
    if (!IsOneWayEdge(edgeFixture))
        return false;
    if (edgeFixture == motion.leftDropFixture || edgeFixture == motion.rightDropFixture) {
        contact->SetEnabled(false);
        return false;
    }
    const b2EdgeShape* edge = static_cast<const b2EdgeShape*>(edgeFixture->GetShape());
    const b2Vec2 p = edge->m_vertex1;
    const b2Vec2 n = Unit(edge->m_vertex2 - p);
    const b2Vec2 raise(0.0f, 0.75f * radius);
    // The solid side is to the left of the edge from its first to its second vertex. For an edge
    // running along +x at height 0 and radius 1, a body at -1 is raised to -0.25 and passes
    // through, while one at -0.5 is raised to 0.25 and is held.
    if (b2Cross(n, own->GetPosition() + raise - p) < 0.0f) {
        contact->SetEnabled(false);
        return false;
    }
    const b2Vec2 v = own->GetLinearVelocity();
    const float speed = v.Length();
    // A body moving towards the solid side is on its way up through the platform and must not be
    // caught. Near standstill the direction means nothing, so the test is skipped.
    if (speed > 0.01f && b2Cross(n, (1.0f / speed) * v) > 0.001f) {
        contact->SetEnabled(false);
        return false;
    }

    const bool isFoot = own == pose.leftFoot || own == pose.rightFoot;
    const bool isFootBlock = own == pose.leftFootBlock || own == pose.rightFootBlock;
    if (!isFoot && !isFootBlock) {
        // Trunk, arms and knees rest on the platform unless a foot is still below it; then they
        // pass, so the fighter does not hang there by its upper body. An anchored fighter keeps
        // the contact.
        if (!IsAnchored()) {
            const std::vector<b2Vec2> path = CorePhysicUtility::FindFixturePath(edgeFixture);
            if (BoneGeometry::IsBelowPath(path, pose.leftFoot->GetPosition() + raise) ||
                BoneGeometry::IsBelowPath(path, pose.rightFoot->GetPosition() + raise))
                contact->SetEnabled(false);
        }
        return false;
    }
    const std::vector<b2Vec2> path = CorePhysicUtility::FindFixturePath(edgeFixture);
    if (isFootBlock && BoneGeometry::IsBelowPath(path, own->GetPosition())) {
        contact->SetEnabled(false);
        return false;
    }
    // Feet pass only when both hip and neck are below the platform, so a fighter whose trunk is
    // partly above it can still stand.
    if (BoneGeometry::IsBelowPath(path, pose.hip->GetPosition() + raise) &&
        BoneGeometry::IsBelowPath(path, pose.neck->GetPosition() + raise))
        contact->SetEnabled(false);
    return false;
}

// Adds forces that shape the rest of the body around the strike. Needs a running strike, since the
// striker is read without a test, and relies on the order of the attack types for its range
// checks.
void RDBone::StrikePosture()
{
    const float g = tuning.attackForce;
    const b2Vec2& dir = attack.attackDirection;
    const float s2 = sizeSquared;
    const b2Vec2 hipP = pose.hip->GetPosition();
    const b2Vec2 neckP = pose.neck->GetPosition();
    const int type = attack.attackType;

    if (type >= ATTACK_HEAD && type <= ATTACK_RIGHT_ELBOW) {
        const b2Vec2 lf = pose.leftFoot->GetPosition();
        const b2Vec2 rf = pose.rightFoot->GetPosition();
        const b2Vec2 lk = pose.leftKnee->GetPosition();
        const b2Vec2 rk = pose.rightKnee->GetPosition();
        const float sy = attack.striker->GetPosition().y;
        const bool upright = std::fabs(lf.x - rf.x) < 0.8f * height && lk.y < hipP.y && rk.y < hipP.y &&
                             lk.y < neckP.y && rk.y < neckP.y && lk.y < sy && rk.y < sy;
        if (upright) {
            // The leg already further along in the strike's direction takes the step. The knee
            // gets ten times the foot's force and both a slight lift: dir.x = -0.8 gives u =
            // (-0.8, 0.16). The foot's anchor is released so that it can move.
            const bool leftLeads = (lf.x < rf.x && dir.x < 0.0f) || (lf.x > rf.x && dir.x > 0.0f);
            b2Body* knee = leftLeads ? pose.leftKnee : pose.rightKnee;
            b2Body* foot = leftLeads ? pose.leftFoot : pose.rightFoot;
            const b2Vec2 u(dir.x, 0.2f * std::fabs(dir.x));
            ApplyForce(knee, (1000.0f * s2) * u);
            ApplyForce(foot, (100.0f * s2) * u);
            DestroyOwnJoint(FootAnchorOf(foot));
        }
    }

    if (type >= ATTACK_LEFT_HAND && type <= ATTACK_RIGHT_ELBOW) {
        const bool leftArm = type == ATTACK_LEFT_HAND || type == ATTACK_LEFT_ELBOW;
        b2Body* otherElbow = leftArm ? pose.rightElbow : pose.leftElbow;
        const b2Vec2 ge = Unit(otherElbow->GetPosition() - neckP);
        // The idle arm swings away from the strike in proportion to how far it points along it; an
        // arm pointing backwards is left alone.
        const float m = b2Dot(ge, dir);
        if (m > 0.0f)
            ApplyForce(otherElbow, (0.1f * m * g) * PerpBySide(ge, dir));
        struct Leg {
            b2Body* foot;
            b2Body* knee;
        };
        for (const Leg& leg : {Leg{pose.leftFoot, pose.leftKnee}, Leg{pose.rightFoot, pose.rightKnee}}) {
            const b2Vec2 footP = leg.foot->GetPosition();
            const b2Vec2 kneeP = leg.knee->GetPosition();
            // Corrects one part of each leg at a time: first a shin whose foot is not clearly
            // below the knee, and only otherwise a thigh whose knee is not clearly below the hip.
            if (kneeP.y - footP.y < 0.25f * lengths[5])
                ApplyForce(leg.foot, (0.1f * g) * BoneGeometry::PerpDown(Unit(footP - kneeP)));
            else if (hipP.y - kneeP.y < 0.25f * lengths[4])
                ApplyForce(leg.knee, (0.1f * g) * BoneGeometry::PerpDown(Unit(kneeP - hipP)));
        }
    }

    if (type >= ATTACK_LEFT_FOOT && type <= ATTACK_RIGHT_KNEE) {
        const bool leftLeg = type == ATTACK_LEFT_FOOT || type == ATTACK_LEFT_KNEE;
        b2Body* otherKnee = leftLeg ? pose.rightKnee : pose.leftKnee;
        const b2Vec2 n = Unit(otherKnee->GetPosition() - hipP);
        if (b2Dot(n, dir) > 0.0f) {
            const b2Vec2 perp = PerpBySide(n, dir);
            // In a mostly sideways kick the idle knee must not be driven upwards. For dir = (1, 0)
            // and n = (0.6, 0.8) the perpendicular (-0.8, 0.6) is flipped to (0.8, -0.6).
            const float sigma = (std::fabs(dir.x) > std::fabs(dir.y) && perp.y > 0.0f) ? -1.0f : 1.0f;
            ApplyForce(otherKnee, (0.2f * g * sigma) * perp);
        }
        if (type == ATTACK_LEFT_KNEE || type == ATTACK_RIGHT_KNEE) {
            const b2Vec2 nn = Unit(neckP - hipP);
            const b2Vec2 k = Unit(attack.striker->GetPosition() - hipP);
            const float c = k.x * nn.y - k.y * nn.x;
            const float kn = b2Dot(k, nn);
            // Drives trunk and thigh towards a right angle: the neck bends towards the knee when
            // the angle is wide and leans away when it is narrow. With an upright trunk and k =
            // (0.8, -0.6), sigma is -1 and the neck is pushed to +x, the knee's side.
            const float sigma = ((c > 0.0f && kn < 0.0f) || (c <= 0.0f && kn > 0.0f)) ? -1.0f : 1.0f;
            ApplyForce(pose.neck, (0.2f * g * sigma) * b2Vec2(-nn.y, nn.x));
        }
    }

    if (type >= ATTACK_LEFT_HAND && type <= ATTACK_RIGHT_KNEE) {
        b2Body* root = nullptr;
        b2Body* middle = nullptr;
        b2Body* end = nullptr;
        int friction = -1;
        switch (type) {
        case ATTACK_LEFT_HAND:
        case ATTACK_LEFT_ELBOW: root = pose.neck; middle = pose.leftElbow; end = pose.leftHand; friction = 4; break;
        case ATTACK_RIGHT_HAND:
        case ATTACK_RIGHT_ELBOW: root = pose.neck; middle = pose.rightElbow; end = pose.rightHand; friction = 5; break;
        case ATTACK_LEFT_FOOT:
        case ATTACK_LEFT_KNEE: root = pose.hip; middle = pose.leftKnee; end = pose.leftFoot; friction = 8; break;
        default: root = pose.hip; middle = pose.rightKnee; end = pose.rightFoot; friction = 9; break;
        }
        const b2Vec2 e = end->GetPosition() - middle->GetPosition();
        const b2Vec2 r = middle->GetPosition() - root->GetPosition();
        const bool pointStrike = type == ATTACK_LEFT_HAND || type == ATTACK_RIGHT_HAND || type == ATTACK_LEFT_FOOT ||
                                 type == ATTACK_RIGHT_FOOT;
        if (pointStrike) {
            // A limb already stretched along the strike is held straight by a strong friction
            // joint. Otherwise the middle joint is pushed sideways, to the side opposite the one
            // the outer part leans to.
            if (b2Dot(e, r) > 0.0f && b2Dot(e, dir) > 0.0f && b2Dot(r, dir) > 0.0f) {
                frictionJoints[friction]->SetMaxForce(1000.0f * s2);
            } else {
                const b2Vec2 push = (e.x * dir.y - e.y * dir.x < 0.0f) ? b2Vec2(dir.y, -dir.x) : b2Vec2(-dir.y, dir.x);
                ApplyForce(middle, (0.2f * g) * push);
            }
        } else if (b2Dot(e, r) <= 0.0f && b2Dot(e, dir) <= 0.0f && b2Dot(r, dir) > 0.0f) {
            // An elbow or knee strike is stiffened once the outer part is folded back and the
            // upper part points along the strike.
            frictionJoints[friction]->SetMaxForce(1000.0f * s2);
        }
    }

    {
        const b2Vec2 n = Unit(pose.head->GetPosition() - neckP);
        const float m = b2Dot(n, dir);
        if (m > 0.0f)
            ApplyForce(pose.head, (0.1f * m * g) * PerpBySide(n, dir));
    }

    const float t = 0.3f * FrameClock::FrameFactor() * WorldSpeed();
    struct Block {
        b2Body* block;
        b2Body* hand;
        b2Body* elbow;
        b2RevoluteJoint* joint;
        bool left;
    };
    for (const Block& b : {Block{pose.leftHandBlock, pose.leftHand, pose.leftElbow, leftHandBlockJoint, true},
                           Block{pose.rightHandBlock, pose.rightHand, pose.rightElbow, rightHandBlockJoint, false}}) {
        const b2Vec2 handP = b.hand->GetPosition();
        const b2Vec2 elbowP = b.elbow->GetPosition();
        // The left forearm is measured from hand to elbow and the right from elbow to hand, so the
        // two blocks have mirrored angles. The half turn in placeAngle evens this out, and both
        // blocks sit beyond the hand, away from the elbow.
        const float forearm = b.left ? Angle(elbowP - handP) : Angle(handP - elbowP);
        float phi = std::remainder(b.block->GetAngle() - forearm, 2.0f * b2_pi);
        if (std::fabs(phi) < 0.00001f)
            continue;
        // Turns the block towards the forearm by at most `t` per call and never past it: with t =
        // 0.3 an error of 1.0 becomes 0.7, and one of -0.2 becomes 0.
        phi = std::fabs(phi) < t ? 0.0f : phi - std::copysign(t, phi);
        const float angle = forearm + phi;
        const float placeAngle = b.left ? angle + 3.1416f : angle;
        b.block->SetTransform(handP + lengths[6] * BoneGeometry::Dir(placeAngle), angle);
        // Moving the block changed the joint's angle, so the limits are set to the new one; the
        // old limits would pull it back.
        const float locked = b.joint->GetJointAngle();
        b.joint->SetLimits(locked, locked);
    }
}

bool RDBone::IsAttackSensor(const b2Body* body) const
{
    return body != nullptr && std::find(subSensors.begin(), subSensors.end(), body) != subSensors.end();
}

// Ignored without a running strike, so the flag cannot carry over and silence the next one.
void RDBone::BlockStrike()
{
    if (attack.striker != nullptr)
        attack.strikeBlocked = true;
}

// Applies to the current strike only, because ForceStopAttack clears both flags. Call it after
// Attack, which ends a strike still running.
void RDBone::MakeThrowStrike(bool stopAtGround)
{
    attack.throwStrike = true;
    if (stopAtGround)
        attack.stopAtGround = true;
}

// Entries are added at the back, so searching from there finds the newest first. The pointer leads
// into the queue itself and should not be kept across a change to it; null means no entry matched.
HitEntry* RDBone::NewestQueuedHit(const RDBone* source, std::initializer_list<HitType> types)
{
    for (size_t k = attack.hitQueue.size(); k-- > 0;) {
        HitEntry& entry = attack.hitQueue[k];
        if (entry.source == source && std::find(types.begin(), types.end(), entry.hitType) != types.end())
            return &entry;
    }
    return nullptr;
}
