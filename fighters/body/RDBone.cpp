/*
 * Builds a fighter's ragdoll in a Box2D world, then moves, re-poses, copies and tears it down.
 * CreateRagdollBone scales the tuning by the size, CreateTempRagdoll turns pose lengths and angles
 * into posePoints, and the building steps turn those points into bodies, springs and joints, in
 * that order since each step needs the one before. posePoints and pose.bodies share one index
 * order, which CopyLocation relies on to pair the parts of two fighters. The bodies carry a tag
 * pointing back at this object, by which FromBody finds the fighter.
 */
#include "fighters/body/RDBone.h"

#include "fighters/body/BoneGeometry.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicBridge.h"
#include "fighters/physics/PhysicWorld.h"

#include <algorithm>
#include <cmath>

using BoneGeometry::Angle;
using BoneGeometry::Dir;

namespace {

// Box2D's stock filter lets two fixtures meet when the category of each shares a bit with the
// other's mask. Two joint circles do not: 0x0001 & 0x0002 is 0, so the circles of different
// fighters pass through each other.
constexpr uint16_t kCircleCategory = 0x0001;
constexpr uint16_t kCircleMask = 0x0002;
constexpr uint16_t kHandBlockMask = 0x8000;
constexpr uint16_t kFootBlockMask = 0x0010;
// The mask is the exact complement of the category, so two attack sensors never match (0x000A &
// 0xFFF5 is 0). A sensor and a joint circle do: 0x0001 & 0xFFF5 is 0x0001 and 0x000A & 0x0002 is
// 0x0002.
constexpr uint16_t kSensorCategory = 0x000A;
constexpr uint16_t kSensorMask = 0xFFF5;
constexpr uint16_t kMainSensorMask = 0x8000;
// An eighth of a turn to each side, in radians.
constexpr float kHeadLimit = 0.7854f;
constexpr float kQuarterTurn = 1.5708f;

// An equal non-zero group on two fixtures decides before the bits do: negative means they never
// collide, positive that they always do. The group is cut to 16 bits, so it has to fit in them.
void SetFilter(b2Body* body, uint16_t category, uint16_t mask, int group)
{
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter;
        filter.categoryBits = category;
        filter.maskBits = mask;
        filter.groupIndex = static_cast<int16>(group);
        f->SetFilterData(filter);
    }
}

// Box2D mixes the friction when a contact begins, so contacts that already exist keep their old
// value.
void SetFriction(b2Body* body, float friction)
{
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
        f->SetFriction(friction);
}

// The fixture starts with Box2D's default filter, which meets nearly everything; callers set their
// own filter before the world steps again. A sensor's density counts toward its mass just as a
// solid circle's does.
b2Body* CreateCircle(b2World* world, const b2Vec2& position, float radius, float density, bool sensor)
{
    PhysicBridge::AssertFinite(position);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = position;
    def.angle = 0.0f;
    def.awake = true;
    def.allowSleep = true;
    def.gravityScale = 1.0f;
    b2Body* body = world->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 0.3f;
    fixture.restitution = 0.0f;
    fixture.density = density;
    fixture.isSensor = sensor;
    body->CreateFixture(&fixture);
    return body;
}

// Every number of the tuning: a negative rate or force would run a timer or a spring backwards.
constexpr float BoneTuning::*kTuningNumbers[] = {
    &BoneTuning::energyRegen,      &BoneTuning::attackCost,      &BoneTuning::hitStun,
    &BoneTuning::painDecay,        &BoneTuning::attackForce,     &BoneTuning::springStiffness,
    &BoneTuning::springDamping,    &BoneTuning::segmentFrequency, &BoneTuning::segmentDamping,
    &BoneTuning::footAnchorForce,  &BoneTuning::footAnchorFrequency, &BoneTuning::footSlip,
    &BoneTuning::stepForce,        &BoneTuning::stepFrequency,   &BoneTuning::stepTurnRate,
    &BoneTuning::armReplanPeriod,  &BoneTuning::restThreshold,   &BoneTuning::limbFriction,
    &BoneTuning::density};
// Nineteen listed numbers of 4 bytes make 76, which must equal the size of the struct, so a float
// added to BoneTuning stops the build until it is listed. This works only while BoneTuning holds
// nothing but floats.
static_assert(sizeof(kTuningNumbers) / sizeof(kTuningNumbers[0]) * sizeof(float) == sizeof(BoneTuning),
              "a number added to the tuning is held non-negative here too");

}  // namespace

RDBone::RDBone()
{
    // The tag is complete before any body exists, so a body can be tagged as soon as it is made.
    userTag.kind = 1;
    userTag.owner = this;
}

RDBone::~RDBone()
{
    // CreateRagdollBone never ran, so there are no bodies and no registrations to undo.
    if (world == nullptr)
        return;
    // Unregistering comes first: destroying a body ends its contacts, and Box2D reports those to
    // the world's listener while this object is half torn down.
    physicWorld->RemoveObserver(this);
    for (b2Body* body : pose.bodies)
        world->DestroyBody(body);
    if (mainSensor != nullptr)
        world->DestroyBody(mainSensor);
    // A copy's extra sensor lives in the world of the fighters it strikes, not in ours.
    for (b2Body* sensor : subSensors)
        sensor->GetWorld()->DestroyBody(sensor);
    // The segment list is not cleared, because ForgetJointPointers still has to walk it.
    pose.bodies.clear();
    pose.jointBodies.clear();
    subSensors.clear();
    mainSensor = nullptr;
    // Box2D freed every joint of those bodies with them.
    ForgetJointPointers();
}

RDBone* RDBone::FromBody(const b2Body* body)
{
    // The cast is made before the kind is known, so whatever is attached to a body as a tag needs
    // its kind as the first member.
    const RDBodyTag* tag = static_cast<const RDBodyTag*>(PhysicBridge::GetBodyTag(body));
    if (tag == nullptr || tag->kind != 1)
        return nullptr;
    return tag->owner;
}

float RDBone::WorldSpeed() const
{
    return physicWorld != nullptr ? physicWorld->speedFactor : 1.0f;
}

// Meant to run once per object: the tuning is scaled in place, so a second run would scale it
// again. The size must be above 0, as the segment frequency is divided by it.
void RDBone::CreateRagdollBone(PhysicWorld* pw, b2Vec2 position, float s, int g, const RDBoneDef& def)
{
    physicWorld = pw;
    world = pw->world;
    anchorBody = pw->anchorBody;
    group = g;

    // For a size of 2 the spring stiffness, spring damping and foot slip double, the segment
    // frequency halves, and the step, attack and anchor forces grow fourfold.
    tuning.springStiffness *= s;
    tuning.springDamping *= s;
    tuning.segmentFrequency /= s;
    tuning.stepForce *= s * s;
    tuning.attackForce *= s * s;
    size = s;
    sizeSquared = s * s;
    tuning.footAnchorForce *= s * s;
    tuning.footSlip *= s;

    // The default density is shared by everything that builds through CorePhysicUtility, so it is
    // borrowed for this build and put back afterwards. The attack sensor made inside CreateRagdoll
    // reads it too.
    const float previousDensity = CorePhysicUtility::GetDefaultDensity();
    CorePhysicUtility::SetDefaultDensity(tuning.density);
    CreateTempRagdoll(position, def);
    CreateRagdoll();
    CreateJoints();
    CreateFrictionJoint();
    CorePhysicUtility::SetDefaultDensity(previousDensity);

    // The targets lie beyond what the limbs can reach, so a spring toward them still pulls on a
    // stretched limb. With arm lengths of 1 and 1 the hand target is 3.6 from the neck while the
    // arm spans 2.
    pose.leftHandTarget = b2Vec2(-1.8f * (lengths[2] + lengths[3]), 0.0f);
    pose.rightHandTarget = b2Vec2(1.8f * (lengths[2] + lengths[3]), 0.0f);
    pose.torsoTarget = b2Vec2(0.0f, 2.5f * lengths[1]);
    pose.headTarget = b2Vec2(0.0f, 3.0f * lengths[0]);
    motion.breathRate = 1.0f;
    motion.breathPhase = 0.0f;
    motion.stanceShift = 0.0f;
    motion.armSwing = true;
}

// Entries 0 to 7 of the definition are lengths and 8 to 17 are angles. Points are chained outward
// from the hip, so the order of the assignments matters: the neck comes before the elbows and the
// head, and an elbow before its hand. No body is touched; only the stored numbers change.
void RDBone::CreateTempRagdoll(b2Vec2 p, const RDBoneDef& def)
{
    // Scaled by the size already stored (CreateRagdollBone sets it first).
    for (int i = 0; i < 8; ++i)
        lengths[i] = def[i] * size;
    // Head, body, upper leg and lower leg laid end to end, whatever the pose's angles are.
    height = lengths[0] + lengths[1] + lengths[4] + lengths[5];
    radius = 0.45f * size;

    b2Vec2* pt = posePoints;
    pt[1] = p;                                          // hip
    pt[0] = pt[1] + lengths[1] * Dir(def[9]);           // neck
    pt[10] = pt[0] + lengths[0] * Dir(def[8]);          // head
    pt[6] = pt[0] + lengths[2] * Dir(def[10]);          // left elbow
    pt[2] = pt[6] + lengths[3] * Dir(def[11]);          // left hand
    pt[7] = pt[0] + lengths[2] * Dir(def[12]);          // right elbow
    pt[3] = pt[7] + lengths[3] * Dir(def[13]);          // right hand
    pt[8] = pt[1] + lengths[4] * Dir(def[14]);          // left knee
    pt[4] = pt[8] + lengths[5] * Dir(def[15]);          // left foot
    pt[9] = pt[1] + lengths[4] * Dir(def[16]);          // right knee
    pt[5] = pt[9] + lengths[5] * Dir(def[17]);          // right foot
    // A hand block continues the line of the lower arm, while a foot block sits level beside its
    // foot whatever the angle of the leg.
    pt[11] = pt[2] + lengths[6] * Dir(def[11]);         // left hand block
    pt[12] = pt[3] + lengths[6] * Dir(def[13]);         // right hand block
    pt[13] = pt[4] - b2Vec2(lengths[7], 0.0f);          // left foot block
    pt[14] = pt[5] + b2Vec2(lengths[7], 0.0f);          // right foot block
}

void RDBone::CreateRagdoll()
{
    // The order matches posePoints 0 to 10, so circle i is created at point i; index 10 is the
    // head, the one with the larger radius.
    b2Body** circles[11] = {&pose.neck,       &pose.hip,        &pose.leftHand, &pose.rightHand, &pose.leftFoot, &pose.rightFoot,
                            &pose.leftElbow,  &pose.rightElbow, &pose.leftKnee, &pose.rightKnee, &pose.head};
    for (int i = 0; i < 11; ++i) {
        const float r = (i == 10) ? 1.5f * radius : radius;
        *circles[i] = CreateCircle(world, posePoints[i], r, tuning.density, false);
    }
    // The bigger head weighs no more than a joint.
    b2MassData neckMass;
    // Read before the neck's rotation is fixed: a body with fixed rotation reports no rotational
    // inertia, and a head given that would be unable to turn on its joint.
    pose.neck->GetMassData(&neckMass);
    pose.head->SetMassData(&neckMass);
    pose.neck->SetFixedRotation(true);
    pose.hip->SetFixedRotation(true);

    const int g = group;
    const float f = tuning.segmentFrequency;
    const float d = tuning.segmentDamping;
    pose.torso.CreateRDSoftBody(physicWorld, pose.neck, pose.hip, false, g, f, d);
    pose.leftUpperArm.CreateRDSoftBody(physicWorld, pose.neck, pose.leftElbow, false, g, f, d);
    pose.leftLowerArm.CreateRDSoftBody(physicWorld, pose.leftElbow, pose.leftHand, true, g, f, d);
    pose.rightUpperArm.CreateRDSoftBody(physicWorld, pose.neck, pose.rightElbow, false, g, f, d);
    pose.rightLowerArm.CreateRDSoftBody(physicWorld, pose.rightElbow, pose.rightHand, true, g, f, d);
    pose.leftThigh.CreateRDSoftBody(physicWorld, pose.hip, pose.leftKnee, false, g, f, d);
    pose.leftShin.CreateRDSoftBody(physicWorld, pose.leftKnee, pose.leftFoot, true, g, f, d);
    pose.rightThigh.CreateRDSoftBody(physicWorld, pose.hip, pose.rightKnee, false, g, f, d);
    pose.rightShin.CreateRDSoftBody(physicWorld, pose.rightKnee, pose.rightFoot, true, g, f, d);
    // CoppyAttribute pairs the segments of two bodies by their place in this list, so the order
    // must be the same in every body.
    pose.segments = {&pose.torso,     &pose.leftUpperArm, &pose.leftLowerArm, &pose.rightUpperArm, &pose.rightLowerArm,
                &pose.leftThigh, &pose.leftShin,     &pose.rightThigh,   &pose.rightShin};

    const float s = size;
    // The left block is angled from hand to elbow and the right one from elbow to hand, so
    // mirrored arms give equal angles. A left hand at (-3, 0) with its elbow at (-1, 0), and a
    // right hand at (3, 0) with its elbow at (1, 0), both give the direction (2, 0).
    pose.leftHandBlock = CorePhysicUtility::CreateRectBody(world, 0.45f * s, 0.4f * s, posePoints[11],
                                                      Angle(pose.leftElbow->GetPosition() - pose.leftHand->GetPosition()), g);
    pose.rightHandBlock = CorePhysicUtility::CreateRectBody(world, 0.45f * s, 0.4f * s, posePoints[12],
                                                       Angle(pose.rightHand->GetPosition() - pose.rightElbow->GetPosition()), g);
    const std::vector<b2Vec2> leftFootShape = {{-0.55f * s, 0.0f},
                                               {-0.275f * s, -0.35f * s},
                                               {0.55f * s, -0.35f * s},
                                               {0.55f * s, 0.35f * s},
                                               {-0.275f * s, 0.35f * s}};
    // The left shape with both coordinates negated, which is a half turn: the tip points to the
    // other side and the corners still run counter-clockwise.
    const std::vector<b2Vec2> rightFootShape = {{0.55f * s, 0.0f},
                                                {0.275f * s, 0.35f * s},
                                                {-0.55f * s, 0.35f * s},
                                                {-0.55f * s, -0.35f * s},
                                                {0.275f * s, -0.35f * s}};
    pose.leftFootBlock = CorePhysicUtility::CreatePolygonBody(world, leftFootShape, posePoints[13], 0.0f, g);
    pose.rightFootBlock = CorePhysicUtility::CreatePolygonBody(world, rightFootShape, posePoints[14], 0.0f, g);
    // Box2D takes the square root of the product of two frictions, so a block with 0 slides
    // without friction on any surface under the stock mixing.
    for (b2Body* block : {pose.leftHandBlock, pose.rightHandBlock, pose.leftFootBlock, pose.rightFootBlock})
        SetFriction(block, 0.0f);

    pose.jointBodies = {pose.neck, pose.hip, pose.leftHand, pose.rightHand, pose.leftFoot, pose.rightFoot, pose.leftElbow, pose.rightElbow, pose.leftKnee, pose.rightKnee, pose.head};
    // The circles take places 0 to 10 and the blocks 11 to 14, the same places their points have
    // in posePoints.
    pose.bodies = pose.jointBodies;
    pose.bodies.insert(pose.bodies.end(), {pose.leftHandBlock, pose.rightHandBlock, pose.leftFootBlock, pose.rightFootBlock});

    // The bodies keep the address of a member of this object, so the object must stay where it is
    // as long as they exist.
    for (b2Body* body : pose.bodies)
        PhysicBridge::SetBodyTag(body, &userTag);

    SetFilter(pose.leftHandBlock, kCircleCategory, kHandBlockMask, g);
    SetFilter(pose.rightHandBlock, kCircleCategory, kHandBlockMask, g);
    // The body group here; the first Step gives the foot blocks group 0.
    SetFilter(pose.leftFootBlock, kCircleCategory, kFootBlockMask, g);
    SetFilter(pose.rightFootBlock, kCircleCategory, kFootBlockMask, g);
    for (b2Body* circle : pose.jointBodies)
        SetFilter(circle, kCircleCategory, kCircleMask, g);

    // The test comes before the count goes down, so the unsigned index visits 14 down to 0 and an
    // empty list gives no pass. The sensors are not in this list and are not registered here.
    for (size_t i = pose.bodies.size(); i-- > 0;)
        physicWorld->AddContactObserver(pose.bodies[i], this);

    AddSubAttackSensor(physicWorld);

    mainSensor = CreateCircle(world, b2Vec2(0.0f, 0.0f), radius, tuning.density, true);
    PhysicBridge::SetBodyTag(mainSensor, &userTag);
    // A category of 0 shares no bit with any mask, so the stock filter's bits never let this
    // sensor begin a contact.
    SetFilter(mainSensor, 0x0000, kMainSensorMask, g);
    mainSensor->SetGravityScale(0.0f);
    mainSensor->SetEnabled(false);
}

// The sensor is 3 x 0.45 = 1.35 times the size in radius and starts disabled. It may belong to
// another world than the body's own, and the destructor removes it through that world, which must
// still exist then. It is never allowed to sleep, since Box2D stops updating the contacts of
// sleeping bodies, and without gravity it does not fall.
void RDBone::AddSubAttackSensor(PhysicWorld* pw)
{
    b2Body* sensor = CreateCircle(pw->world, b2Vec2(0.0f, 0.0f), 3.0f * radius,
                                  CorePhysicUtility::GetDefaultDensity(), true);
    SetFilter(sensor, kSensorCategory, kSensorMask, group);
    sensor->SetGravityScale(0.0f);
    sensor->SetSleepingAllowed(false);
    sensor->SetAwake(true);
    sensor->SetEnabled(false);
    PhysicBridge::SetBodyTag(sensor, &userTag);
    subSensors.push_back(sensor);
}

void RDBone::CreateJoints()
{
    b2RevoluteJointDef headJoint;
    // The pivot is the neck's centre, so the head swings around the neck and does not spin in
    // place.
    headJoint.Initialize(pose.head, pose.neck, pose.neck->GetPosition());
    headJoint.enableLimit = true;
    // The joint angle at creation is 0: both bodies start at angle 0.
    headJoint.lowerAngle = -kHeadLimit;
    headJoint.upperAngle = kHeadLimit;
    world->CreateJoint(&headJoint);

    // Each block is pinned at the centre of its hand or foot and has no angle limit; only friction
    // and angular damping slow its turning.
    auto block = [this](b2Body* limb, b2Body* blockBody, const b2Vec2& anchor) {
        b2RevoluteJointDef def;
        def.Initialize(limb, blockBody, anchor);
        return static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
    };
    leftHandBlockJoint = block(pose.leftHand, pose.leftHandBlock, posePoints[2]);
    rightHandBlockJoint = block(pose.rightHand, pose.rightHandBlock, posePoints[3]);
    leftFootBlockJoint = block(pose.leftFoot, pose.leftFootBlock, posePoints[4]);
    rightFootBlockJoint = block(pose.rightFoot, pose.rightFootBlock, posePoints[5]);
}

void RDBone::CreateFrictionJoint()
{
    // SetFrictionForce picks out the block joints by index, so the hand blocks must stay at 10 and
    // 11 and the foot blocks at 12 and 13.
    b2Body* pairs[14][2] = {{pose.neck, pose.head},          {pose.hip, pose.neck},           {pose.neck, pose.leftElbow},
                            {pose.neck, pose.rightElbow},    {pose.leftElbow, pose.leftHand}, {pose.rightElbow, pose.rightHand},
                            {pose.hip, pose.leftKnee},       {pose.hip, pose.rightKnee},      {pose.leftKnee, pose.leftFoot},
                            {pose.rightKnee, pose.rightFoot}, {pose.leftHand, pose.leftHandBlock}, {pose.rightHand, pose.rightHandBlock},
                            {pose.leftFoot, pose.leftFootBlock}, {pose.rightFoot, pose.rightFootBlock}};
    for (int i = 0; i < 14; ++i) {
        b2FrictionJointDef def;
        def.bodyA = pairs[i][0];
        def.bodyB = pairs[i][1];
        def.localAnchorA.SetZero();
        def.localAnchorB.SetZero();
        def.maxForce = 0.0f;
        def.maxTorque = 0.0f;
        frictionJoints[i] = static_cast<b2FrictionJoint*>(world->CreateJoint(&def));
    }
    // The joints are made with no force at all; this gives them the normal setting. The stored
    // factors start at 0, so the early return in SetFrictionForce does not swallow this first
    // call.
    attack.stiffnessMode = 0;
    SetFrictionForce(15.0f, 2.0f);
}

// With size 2 and the normal (15, 2), a limb joint gets torque 8 and force 60, a hand block force
// 12 and a foot block force 6. The angular damping is then 18 for the hand blocks, 6 for the foot
// blocks and 12 for the head. The friction joints must already exist.
void RDBone::SetFrictionForce(float forceFactor, float torqueFactor)
{
    // Only the factors are compared, so repeating a setting costs nothing.
    if (forceFactor == frictionForceFactor && torqueFactor == frictionTorqueFactor)
        return;
    frictionForceFactor = forceFactor;
    frictionTorqueFactor = torqueFactor;
    const float s2 = sizeSquared;
    for (int i = 0; i < 14; ++i) {
        frictionJoints[i]->SetMaxTorque(s2 * torqueFactor);
        float force = s2 * forceFactor;
        if (i == 10 || i == 11)
            force *= 0.2f;
        else if (i >= 12)
            force *= 0.1f;
        frictionJoints[i]->SetMaxForce(force);
    }
    pose.leftHandBlock->SetAngularDamping(0.3f * s2 * forceFactor);
    pose.rightHandBlock->SetAngularDamping(0.3f * s2 * forceFactor);
    pose.leftFootBlock->SetAngularDamping(0.1f * s2 * forceFactor);
    pose.rightFootBlock->SetAngularDamping(0.1f * s2 * forceFactor);
    pose.head->SetAngularDamping(0.2f * s2 * forceFactor);
}

void RDBone::SetTuning(const BoneTuning& value)
{
    tuning = value;
    // With 0 as the first argument a NaN also ends as 0, because the comparison inside std::max is
    // false for it.
    for (float BoneTuning::*number : kTuningNumbers)
        tuning.*number = std::max(0.0f, value.*number);
}

// The copy is built at the same size from default tuning, which the build scales afresh. Its place
// at the origin is temporary: CoppyAttribute moves it onto this body's location.
std::unique_ptr<RDBone> RDBone::Clone(PhysicWorld* pw)
{
    auto copy = std::make_unique<RDBone>();
    copy->CreateRagdollBone(pw, b2Vec2(0.0f, 0.0f), size, group, RDBoneDef());
    copy->CoppyAttribute(this);
    return copy;
}

void RDBone::CoppyAttribute(RDBone* o)
{
    // Gauges already within their maxima; a body copied without health stops as a fallen one does.
    gauges = o->gauges;
    if (Health() <= 0.0f)
        DisableAllAction();
    strength = o->strength;
    kiFlag = o->kiFlag;
    defending = o->defending;
    // The freeze and pain looked at are this body's own; neither is taken from the other body.
    // Pain of exactly 30 still lets it defend.
    if (Health() <= 0.0f || attack.freezeTimer > 0.0f || attack.painTimer > 30.0f)
        defending = false;
    else if (defending)
        ForceStopAttack();
    CopyLocation(o);
    // The location alone does not undo the stiff joints of a strike or a freeze, so the mode and
    // the friction factors go back to normal together.
    if (attack.stiffnessMode != 0) {
        attack.stiffnessMode = 0;
        SetFrictionForce(15.0f, 2.0f);
    }
    for (size_t i = 0; i < pose.segments.size() && i < o->pose.segments.size(); ++i) {
        pose.segments[i]->targetFrequency = o->pose.segments[i]->targetFrequency;
        pose.segments[i]->SetFrequency(o->pose.segments[i]->GetFrequency());
    }
}

void RDBone::CopyLocation(RDBone* o)
{
    // Parts are paired by index, so both bodies need the same layout; the loop ends with the
    // shorter list.
    for (size_t i = 0; i < pose.bodies.size() && i < o->pose.bodies.size(); ++i) {
        b2Body* body = pose.bodies[i];
        b2Body* from = o->pose.bodies[i];
        // Putting a body to sleep clears its velocities and accumulated forces.
        body->SetAwake(false);
        // Awake again before the velocities are set, so the copied part goes on moving.
        body->SetAwake(true);
        body->SetTransform(from->GetPosition(), from->GetAngle());
        if (body->GetType() == b2_dynamicBody) {
            body->SetLinearVelocity(from->GetLinearVelocity());
            body->SetAngularVelocity(from->GetAngularVelocity());
        }
    }
    pose.leftHandTarget = o->pose.leftHandTarget;
    pose.rightHandTarget = o->pose.rightHandTarget;
    motion.stanceShift = o->motion.stanceShift;
    motion.armSwing = o->motion.armSwing;
    motion.breathRate = o->motion.breathRate;
    motion.breathPhase = o->motion.breathPhase;
}

void RDBone::SetPosition(const b2Vec2& position)
{
    PhysicBridge::AssertFinite(position);
    DisableAllAction();
    // The joints are gathered first and destroyed afterwards, because destroying one while walking
    // a body's joint list would free the edge being read. A joint to one of this fighter's sensors
    // counts as its own, since the sensors carry the same tag.
    std::vector<b2Joint*> foreign;
    for (b2Body* body : pose.bodies) {
        for (b2JointEdge* je = body->GetJointList(); je != nullptr; je = je->next) {
            if (FromBody(je->other) != this &&
                std::find(foreign.begin(), foreign.end(), je->joint) == foreign.end())
                foreign.push_back(je->joint);
        }
    }
    for (b2Joint* joint : foreign)
        DestroyJoint(joint);
    // Hits queued at the old place do not follow the body to the new one.
    attack.hitQueue.clear();
    // One shift for all parts keeps the pose and its angles. With the hip at (2, 1) and a target
    // of (5, 1), each part moves by (3, 0).
    const b2Vec2 shift = position - pose.hip->GetPosition();
    for (b2Body* body : pose.bodies)
        body->SetTransform(body->GetPosition() + shift, body->GetAngle());
}

// Takes only the angles from the definition; the body keeps its own lengths. A stored length of 3
// at size 2 is passed on as 1.5, and CreateTempRagdoll makes it 3 again. The bodies must already
// exist.
void RDBone::SetRagdollPose(const RDBoneDef& def)
{
    RDBoneDef scaled = def;
    // The stored lengths, not the pose's: CreateTempRagdoll multiplies them by the size.
    for (int i = 0; i < 8; ++i)
        scaled[i] = size > 0.0f ? lengths[i] / size : 0.0f;
    CreateTempRagdoll(pose.hip->GetPosition(), scaled);

    const b2Vec2* pt = posePoints;
    auto place = [](b2Body* body, const b2Vec2& p, float angle) {
        PhysicBridge::AssertFinite(p);
        body->SetTransform(p, angle);
    };
    // The neck and the hip have fixed rotation, so they move but keep their angle.
    place(pose.neck, pt[0], pose.neck->GetAngle());
    place(pose.hip, pt[1], pose.hip->GetAngle());
    // A head straight above the neck gives a quarter turn, so subtracting one yields 0, the angle
    // the head is built with and the middle of its joint's limits.
    place(pose.head, pt[10], Angle(pt[10] - pt[0]) - kQuarterTurn);
    place(pose.leftHandBlock, pt[11], Angle(pt[6] - pt[2]));
    place(pose.rightHandBlock, pt[12], Angle(pt[3] - pt[7]));
    place(pose.leftFootBlock, pt[13], 0.0f);
    place(pose.rightFootBlock, pt[14], 0.0f);
    // Both circles of a lower limb, elbow and hand or knee and foot, take the angle of the line
    // between them.
    const float leftArm = Angle(pt[2] - pt[6]);
    const float rightArm = Angle(pt[3] - pt[7]);
    const float leftLeg = Angle(pt[4] - pt[8]);
    const float rightLeg = Angle(pt[5] - pt[9]);
    place(pose.leftElbow, pt[6], leftArm);
    place(pose.leftHand, pt[2], leftArm);
    place(pose.rightElbow, pt[7], rightArm);
    place(pose.rightHand, pt[3], rightArm);
    place(pose.leftKnee, pt[8], leftLeg);
    place(pose.leftFoot, pt[4], leftLeg);
    place(pose.rightKnee, pt[9], rightLeg);
    place(pose.rightFoot, pt[5], rightLeg);
    motion.armReplanTimer = 0.0f;
}

// Must run while the leaving fighter's bodies still exist, because FromBody reads the tag of each
// touched body. Hits are matched by the source's address alone, which is never followed, so any
// kind of source may stand in the queue. The remaining entries keep their order.
void RDBone::GoodbyeRagdoll(RDBone* other)
{
    attack.hitFighters.erase(std::remove(attack.hitFighters.begin(), attack.hitFighters.end(), other), attack.hitFighters.end());
    attack.touchedBodies.erase(std::remove_if(attack.touchedBodies.begin(), attack.touchedBodies.end(),
                                       [other](b2Body* b) { return FromBody(b) == other; }),
                        attack.touchedBodies.end());
    // A hit whose attacker has left would reach the plug-ins with a freed source.
    attack.hitQueue.erase(std::remove_if(attack.hitQueue.begin(), attack.hitQueue.end(),
                                  [other](const HitEntry& e) { return e.source == other; }),
                   attack.hitQueue.end());
}

void RDBone::BodyDestruction(b2Body* body)
{
    // The fixture is read to find its body, so this has to be called before Box2D frees that
    // body's fixtures.
    if (motion.leftGround != nullptr && motion.leftGround->GetBody() == body) {
        motion.leftGround = nullptr;
        motion.leftDropFixture = nullptr;
    } else if (motion.rightGround != nullptr && motion.rightGround->GetBody() == body) {
        motion.rightGround = nullptr;
        motion.rightDropFixture = nullptr;
    }
}

b2Body* RDBone::PartBody(int part) const
{
    switch (part) {
    case BODY_HEAD: return pose.head;
    case BODY_NECK: return pose.neck;
    case BODY_HIP: return pose.hip;
    case BODY_LEFT_HAND: return pose.leftHand;
    case BODY_RIGHT_HAND: return pose.rightHand;
    case BODY_LEFT_ELBOW: return pose.leftElbow;
    case BODY_RIGHT_ELBOW: return pose.rightElbow;
    case BODY_LEFT_FOOT: return pose.leftFoot;
    case BODY_RIGHT_FOOT: return pose.rightFoot;
    case BODY_LEFT_KNEE: return pose.leftKnee;
    case BODY_RIGHT_KNEE: return pose.rightKnee;
    case BODY_LEFT_HAND_BLOCK: return pose.leftHandBlock;
    case BODY_RIGHT_HAND_BLOCK: return pose.rightHandBlock;
    case BODY_LEFT_FOOT_BLOCK: return pose.leftFootBlock;
    case BODY_RIGHT_FOOT_BLOCK: return pose.rightFootBlock;
    default: return nullptr;
    }
}

// Strikes are led by the joint circles; the hand and foot blocks, the neck and the hip are no
// answer here. Before the build the result is null for every type.
b2Body* RDBone::GetStrikingBody(int type) const
{
    switch (type) {
    case ATTACK_HEAD: return pose.head;
    case ATTACK_LEFT_HAND: return pose.leftHand;
    case ATTACK_RIGHT_HAND: return pose.rightHand;
    case ATTACK_LEFT_ELBOW: return pose.leftElbow;
    case ATTACK_RIGHT_ELBOW: return pose.rightElbow;
    case ATTACK_LEFT_FOOT: return pose.leftFoot;
    case ATTACK_RIGHT_FOOT: return pose.rightFoot;
    case ATTACK_LEFT_KNEE: return pose.leftKnee;
    case ATTACK_RIGHT_KNEE: return pose.rightKnee;
    default: return nullptr;
    }
}

// Accepts null. The caller's pointer is left as it was; DestroyOwnJoint is the form that also
// clears it.
void RDBone::DestroyJoint(b2Joint* joint)
{
    if (joint != nullptr)
        physicWorld->DestroyJoint(joint);
}

// Clears pointers without destroying anything, so it belongs after the bodies have gone. The
// segments are members and outlive the destructor's own code, so their spring pointers must not be
// left pointing at freed joints.
void RDBone::ForgetJointPointers()
{
    for (RDSoftBody* segment : pose.segments)
        segment->spring = nullptr;
    leftFootBlockJoint = rightFootBlockJoint = nullptr;
    leftHandBlockJoint = rightHandBlockJoint = nullptr;
    motion.legSpreadJoint = nullptr;
    motion.leftFootAnchor = motion.rightFootAnchor = nullptr;
    motion.stepJoint = motion.plantJoint = nullptr;
    for (b2FrictionJoint*& joint : frictionJoints)
        joint = nullptr;
    strikeGuide = nullptr;
    sensorPin = nullptr;
    strikeBlockJoint = nullptr;
}

// Null and non-dynamic bodies are skipped. A zero velocity does not wake a sleeping body, so
// stopping a body at rest leaves it asleep.
void RDBone::SetVelocity(b2Body* body, const b2Vec2& v)
{
    if (body == nullptr || body->GetType() != b2_dynamicBody)
        return;
    PhysicBridge::AssertFinite(v);
    body->SetLinearVelocity(v);
    if (v.x != 0.0f || v.y != 0.0f)
        body->SetAwake(true);
}

// The force acts at the centre of mass, so it adds no spin, and it wakes a sleeping body.
void RDBone::ApplyForce(b2Body* body, const b2Vec2& f)
{
    if (body == nullptr || body->GetType() != b2_dynamicBody)
        return;
    PhysicBridge::AssertFinite(f);
    body->ApplyForceToCenter(f, true);
}

// Only the linear velocities change; spin is left alone. A factor of 0.5 turns (4, 2) into (2, 1).
void RDBone::ScaleAllVelocities(float factor)
{
    for (b2Body* body : pose.bodies)
        SetVelocity(body, factor * body->GetLinearVelocity());
}

void RDBone::ZeroAllVelocities()
{
    for (b2Body* body : pose.bodies)
        SetVelocity(body, b2Vec2(0.0f, 0.0f));
}

// The damping comes from the tuning, which the build has already scaled by the size.
void RDBone::Spring(b2Body* a, const b2Vec2& localA, b2Body* b, const b2Vec2& localB, float stiffness)
{
    CorePhysicUtility::AddSpringForce(a, localA, b, localB, stiffness, tuning.springDamping, 0.0f);
}

// Returns a reference so that the caller can replace or clear the stored joint in place. Any body
// other than the left foot is answered with the right foot's slot, so pass one of the two feet;
// GroundOf and DropFixtureOf choose in the same way.
b2MouseJoint*& RDBone::FootAnchorOf(b2Body* foot)
{
    return foot == pose.leftFoot ? motion.leftFootAnchor : motion.rightFootAnchor;
}

b2Fixture*& RDBone::GroundOf(b2Body* foot)
{
    return foot == pose.leftFoot ? motion.leftGround : motion.rightGround;
}

b2Fixture*& RDBone::DropFixtureOf(b2Body* foot)
{
    return foot == pose.leftFoot ? motion.leftDropFixture : motion.rightDropFixture;
}
