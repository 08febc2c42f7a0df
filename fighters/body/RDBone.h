#pragma once

#include "fighters/body/AttackState.h"
#include "fighters/body/AttackTypeEnum.h"
#include "fighters/body/BodyTypeEnum.h"
#include "fighters/body/BonePose.h"
#include "fighters/body/BoneTuning.h"
#include "fighters/body/Gauges.h"
#include "fighters/body/HitEntry.h"
#include "fighters/body/JumpTypeEnum.h"
#include "fighters/body/MotionState.h"
#include "fighters/body/RDBoneDef.h"
#include "fighters/body/RDSoftBody.h"
#include "fighters/physics/PhysicEventDelegate.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class PhysicWorld;
class RDBone;
class RDBoneDelegate;

// What every Box2D body of a fighter carries as user data: kind 1 and the fighter's body.
struct RDBodyTag {
    int32_t kind = 1;
    RDBone* owner = nullptr;
};

// The body state a LAN record carries between a host's fighter and its replicas: the gauges,
// the pain and freeze timers and the strike under way. Timers count frame units.
struct ReplicaState {
    float health = 0.0f;
    float maxHealth = 0.0f;
    float energy = 0.0f;
    float maxEnergy = 0.0f;
    float mana = 0.0f;
    float maxMana = 0.0f;
    float pain = 0.0f;
    float frozen = 0.0f;
    int attackType = 0;  // ATTACK_NONE, or the striking part of the attack under way
    b2Vec2 attackDirection{0.0f, 0.0f};
    float attackPower = 0.0f;
    bool kiAura = false;
    bool defending = false;
};

// A fighter's body: fifteen Box2D bodies (eleven circles at the joint points, two hand
// blocks, two foot blocks) tied by joints and nine spring segments, held upright and posed
// by spring forces every frame, with its stats, its walking and striking state and the
// queue of hits it has received. Lengths scale with the size s, spring stiffness and
// damping with s, forces with s squared. Timers count frame units.
class RDBone : public PhysicEventDelegate {
public:
    // An empty body; nothing exists in any world yet.
    RDBone();
    // Destroys every body of the fighter (Box2D frees their joints) and its registrations.
    // Must run before its physics world is deleted.
    ~RDBone() override;
    RDBone(const RDBone&) = delete;
    RDBone& operator=(const RDBone&) = delete;

    // The fighter body a Box2D body belongs to (user data of kind 1), or null.
    static RDBone* FromBody(const b2Body* body);

    // --- the world, the fighter and the shape ---
    // The fighter told of the hits this body takes; not owned. Null for a body of no fighter.
    RDBoneDelegate* Delegate() const { return delegate; }
    void SetDelegate(RDBoneDelegate* fighter) { delegate = fighter; }
    // The physics world the body was built in (not owned), its Box2D world and static anchor;
    // null before CreateRagdollBone.
    PhysicWorld* Physics() const { return physicWorld; }
    b2World* World() const { return world; }
    b2Body* AnchorBody() const { return anchorBody; }
    // The collision group: negative, so that the fighters of one side never collide.
    int Group() const { return group; }
    // The size s, the height from head to feet and the circles' radius (0.45 s, the base of
    // distance tests), in world units.
    float Size() const { return size; }
    float Height() const { return height; }
    float Radius() const { return radius; }
    // The eight pose lengths times the size: head, body, upper and lower arm, upper and lower
    // leg, hand block, foot block.
    const float* Lengths() const { return lengths; }

    // --- construction ---
    // Builds the whole body with its hip at `position`.
    void CreateRagdollBone(PhysicWorld* world, b2Vec2 position, float size, int group, const RDBoneDef& def);
    // Computes lengths, height, radius and the fifteen pose points for a hip at `position`.
    void CreateTempRagdoll(b2Vec2 position, const RDBoneDef& def);
    // Building steps: bodies and segments; joints; friction joints; one attack sensor.
    void CreateRagdoll();
    void CreateJoints();
    void CreateFrictionJoint();
    void AddSubAttackSensor(PhysicWorld* world);
    // Sets the friction joints' forces and torques (normal setting (15, 2)); nothing when
    // both factors are unchanged.
    void SetFrictionForce(float forceFactor, float torqueFactor);
    // A new body in `world` with the stock pose, size and group, hip at (0, 0), then this
    // body's attributes.
    std::unique_ptr<RDBone> Clone(PhysicWorld* world);
    // Copies stats (clamped to this body's maxima), flags and location from `other`.
    void CoppyAttribute(RDBone* other);
    // Copies every part's transform and velocities and the posture targets from a body of
    // the same layout.
    void CopyLocation(RDBone* other);
    // Moves the whole body so that the hip lands on `position`; joints to anything that is
    // not this fighter are destroyed and the hit queue emptied.
    void SetPosition(const b2Vec2& position);
    // Re-poses the body around its hip (velocities kept).
    void SetRagdollPose(const RDBoneDef& def);
    // Forgets a leaving fighter: its touched bodies, its place among the fighters hit and
    // the hits it queued on this body.
    void GoodbyeRagdoll(RDBone* other);
    // A ground body a foot stands on is being destroyed.
    void BodyDestruction(b2Body* body) override;

    // --- motion ---
    // The per-frame update: called once per frame by the fighter.
    void Update();
    // Posture and balance forces, energy and rest bookkeeping; from Update while alive.
    void Step();
    // Caps the body's speed after being struck by another fighter.
    void BalanceSpeed();
    // Creates, follows and breaks the foot ground joints.
    void StandingUpdate();
    // The ground fixture `foot` may anchor on, or null.
    b2Fixture* FindAnchorBody(b2Body* foot);
    // Whether `foot` has lost its ground.
    bool CheckStandingBreaking(b2Body* foot);
    // The stepping gait toward moveTargetX.
    void MovingUpdate();
    // A directed jump, or a drop through the one-way platform the feet stand on.
    void DoJump(JumpTypeEnum type, b2Vec2 velocity);
    // Throws the body to the ground.
    void DoLying();
    // Ends walking with a brake.
    void StopMoving();
    // Ends walking at once.
    void ForceStopMoving();
    // Cancels everything the body does: anchors, walking, striking, freezing.
    void DisableAllAction();

    // --- walking, standing, jumping, resting ---
    // Walks `dx` from the hip (left when negative): a walk the other way starts afresh and the
    // body leaves its rest. The caller checks that the fighter may walk.
    void Walk(float dx);
    // 0 standing, 1 walking left, 2 walking right; the x the walk heads for.
    int MoveDirection() const { return motion.moveDirection; }
    float MoveTargetX() const { return motion.moveTargetX; }
    // Whether either foot ground joint exists.
    bool IsAnchored() const { return motion.leftFootAnchor != nullptr || motion.rightFootAnchor != nullptr; }
    // The fixture each foot last stood on, or null.
    b2Fixture* LeftGround() const { return motion.leftGround; }
    b2Fixture* RightGround() const { return motion.rightGround; }
    // The platforms the anchored feet stand on let the body fall through them.
    void PassThroughGround();
    // Whether the hip has stayed still for the tuning's rest threshold (a fallen body may get
    // up only then); LeaveRest starts the count again.
    bool IsResting() const { return motion.restCounter >= tuning.restThreshold; }
    void LeaveRest() { motion.restCounter = 0.0f; }
    // Jumped, and not landed, rested or stunned since; frame units the feet still keep off the ground.
    bool Jumping() const { return motion.jumpFlag; }
    float AirTime() const { return motion.airTime; }
    // The point a later jump heads for and its speed.
    void AimJump(const b2Vec2& target, float speed);
    b2Vec2 AirTarget() const { return motion.airTarget; }
    float JumpSpeed() const { return motion.jumpSpeed; }
    // The aimed jump waits for the strike under way: it goes once the strike meets something.
    void JumpAfterStrike() { motion.pendingJump = true; }
    bool JumpPending() const { return motion.pendingJump; }
    // Jumps toward the aimed point at the aimed speed now; nothing waits any more.
    void JumpToAim();
    // While set the fighter stays lying down: its posture springs rest (the player holds it down).
    void KeepLying(bool on) { motion.postureOff = on ? 1 : 0; }
    bool KeepsLying() const { return motion.postureOff != 0; }

    // --- health, energy, mana, pain and the strike's timers ---
    // How everything outside the body changes these, so that each clamp is held once, here.
    // The gauges, each within [0, its maximum] whatever writes them.
    float Health() const { return gauges.health.Value(); }
    float MaxHealth() const { return gauges.health.Max(); }
    float Energy() const { return gauges.energy.Value(); }
    float MaxEnergy() const { return gauges.energy.Max(); }
    float Mana() const { return gauges.mana.Value(); }
    float MaxMana() const { return gauges.mana.Max(); }
    // The factor of every hit this fighter deals (never below none), its ki aura (faster energy, a
    // louder strike) and its defence (no strike lands on a defending fighter).
    float Strength() const { return strength; }
    bool KiAura() const { return kiFlag; }
    bool Defending() const { return defending; }
    void SetStrength(float value) { strength = std::max(0.0f, value); }
    void SetKiAura(bool on) { kiFlag = on; }
    void SetDefending(bool on) { defending = on; }

    // Makes `full` (never below none) the maximum health (energy, mana) and fills the stat up to it.
    void ResetHealth(float full);
    void ResetEnergy(float full);
    void ResetMana(float full);
    // Sets the health (energy, mana) to `value` held within [0, maximum]; nothing else changes.
    void SetHealth(float value);
    void SetEnergy(float value);
    void SetMana(float value);
    // SetHealth, then a body left without health stops every action as a fallen one does.
    void RestoreHealth(float value);
    // No health left and every action stopped; the maximum stays.
    void Kill();
    // Takes round(damage) (halves away from zero), never more than the health left, then
    // Stun(pain) and tells the fighter; returns the damage taken (0 for a dead body).
    float TakeHit(b2Body* part, float damage, float pain, const b2Vec2& direction, HitType hitType,
                  void* source);
    // At least `pain` frame units of pain; the jump and the strike count end, every action stops.
    void Stun(float pain);
    // Stops every action and holds the body stiff for `time` frame units, in pain as long.
    void Freeze(float time);
    // Ends a freeze: no freeze or pain left, normal stiffness; nothing for a body not frozen.
    void Thaw();
    // Ends the pain at once; a frozen body stays frozen.
    void EndPain();
    // Shortens the push of the strike under way to at most `frames` frame units.
    void CutStrike(float frames);
    // Sets the frame units left of the strike's push to `frames`, longer or shorter.
    void SetStrikeLeft(float frames);
    // Ends the push of a strike (StopActtackTrigger) and holds the recovery `extra` frame
    // units longer than the body's own.
    void StopStrikeAndHold(float extra);

    // --- tuning ---
    // The numbers this body is tuned with, those the build scales already scaled by the size.
    const BoneTuning& Tuning() const { return tuning; }
    // Replaces the tuning, every number held non-negative. Taken as given: before the build the
    // size scales the marked numbers, after it they are used as they are (change the copy
    // Tuning() gives). Springs and joints already made keep what they were made with.
    void SetTuning(const BoneTuning& value);

    // --- replicas ---
    // What a record tells of this body.
    ReplicaState GetReplicaState() const;
    // The one door through which a replica takes a record's state: the maxima first (never
    // negative), each gauge within [0, its maximum], the timers never negative and an attack
    // type that is not a striking part read as none. Nothing else of the body changes.
    void ApplyReplicaState(const ReplicaState& state);

    // --- attacks ---
    // Starts a strike with `type` toward `target`; false (nothing done) for type 0, in pain
    // or without the energy an attack costs.
    bool Attack(AttackTypeEnum type, const b2Vec2& target, float power);
    // Sets the strike up: sensors, guide, stiff friction, softened segments.
    void DoAttack();
    // The per-frame strike, from Update.
    void AttackUpdate();
    // Finds the other fighters' parts the strike reaches and queues hits on them.
    void AttackOtherBody();
    // Appends the other fighters' parts reached through `sensor`.
    void FindAttackedBody(std::vector<b2Body*>& out, b2Body* sensor);
    // This body's parts near `point`: the head within 1.5 radius + extra, segment ends
    // within 0.75 radius + extra; no duplicates.
    std::vector<b2Body*> HitTest(const b2Vec2& point, float extra);
    // Deflects or ends a strike that meets static ground.
    void HitTheGroundProcess();
    // Ends the push of a strike; the recovery hold follows.
    void StopActtackTrigger();
    // Caps the speed given to the fighters struck.
    void LastAttackPush();
    // Ends an attack completely.
    void ForceStopAttack();
    // Where a strike of `type` in `direction` with `power` would end, without striking.
    b2Vec2 GetEndAttackPoint(AttackTypeEnum type, const b2Vec2& direction, float power);
    // Whether a strike of `type` with `power` would reach `point`.
    bool CanHit(AttackTypeEnum type, const b2Vec2& point, float power);
    // The fighter's own one-way platform rule; always false so that the world applies none.
    bool PreSolveContact(b2Body* own, b2Body* other, b2Contact* contact) override;
    // That rule looks only at one-way platform edges: the world tells the body of no other
    // contact.
    bool HearsOneWayEdgesOnly() const override { return true; }

    // --- the pose ---
    // The fifteen bodies in pose order: eleven circles at the joint points, then the hand and
    // foot blocks. Box2D owns them; this body creates and destroys them. Null before CreateRagdoll.
    b2Body* Neck() const { return pose.neck; }
    b2Body* Hip() const { return pose.hip; }
    b2Body* LeftHand() const { return pose.leftHand; }
    b2Body* RightHand() const { return pose.rightHand; }
    b2Body* LeftFoot() const { return pose.leftFoot; }
    b2Body* RightFoot() const { return pose.rightFoot; }
    b2Body* LeftElbow() const { return pose.leftElbow; }
    b2Body* RightElbow() const { return pose.rightElbow; }
    b2Body* LeftKnee() const { return pose.leftKnee; }
    b2Body* RightKnee() const { return pose.rightKnee; }
    b2Body* Head() const { return pose.head; }
    b2Body* LeftHandBlock() const { return pose.leftHandBlock; }
    b2Body* RightHandBlock() const { return pose.rightHandBlock; }
    b2Body* LeftFootBlock() const { return pose.leftFootBlock; }
    b2Body* RightFootBlock() const { return pose.rightFootBlock; }
    // The fifteen, and the eleven circles, in pose order.
    const std::vector<b2Body*>& Bodies() const { return pose.bodies; }
    const std::vector<b2Body*>& JointBodies() const { return pose.jointBodies; }
    // The nine spring segments: torso, left upper and lower arm, right upper and lower arm,
    // left thigh and shin, right thigh and shin.
    const std::vector<RDSoftBody*>& Segments() const { return pose.segments; }
    // Posture targets: the neck relative to the hip, hands and head relative to the neck.
    b2Vec2 TorsoTarget() const { return pose.torsoTarget; }
    b2Vec2 LeftHandTarget() const { return pose.leftHandTarget; }
    b2Vec2 RightHandTarget() const { return pose.rightHandTarget; }
    b2Vec2 HeadTarget() const { return pose.headTarget; }

    // --- the attack state, read ---
    // Frame units of pain left (the body does not act while > 0) and of freeze left.
    float PainTimer() const { return attack.painTimer; }
    float FreezeTimer() const { return attack.freezeTimer; }
    // The striking body, non-null exactly while an attack is under way.
    b2Body* Striker() const { return attack.striker; }
    // ATTACK_NONE, or the striking part of the attack under way.
    int AttackType() const { return attack.attackType; }
    // The unit direction, the target point, the end point and the power of the last strike
    // (the power is 0 when none is under way).
    b2Vec2 AttackDirection() const { return attack.attackDirection; }
    b2Vec2 AttackTarget() const { return attack.attackTarget; }
    b2Vec2 AttackEnd() const { return attack.attackEnd; }
    float AttackPower() const { return attack.attackPower; }
    // The push of the strike under way: its whole length and what is left of it; then the
    // recovery hold left after it. Frame units.
    float StrikeTime() const { return attack.strikeTime; }
    float StrikeTimer() const { return attack.strikeTimer; }
    float RecoveryTimer() const { return attack.recoveryTimer; }
    // Strikes in a row since the body last rested; it rises by one with every strike.
    int AttackCounter() const { return attack.attackCounter; }
    // The fighters the strike under way has hit, in the order it reached them.
    const std::vector<RDBone*>& HitFighters() const { return attack.hitFighters; }
    // The hits queued on this body, taken in its next update.
    const std::vector<HitEntry>& HitQueue() const { return attack.hitQueue; }
    // Whether `body` is one of this fighter's attack sensors.
    bool IsAttackSensor(const b2Body* body) const;

    // --- the attack state, written ---
    // The strike under way lands no hit of its own (a weapon in the striking hand deals them,
    // or the strike only reaches for an item); nothing when no strike is under way.
    void BlockStrike();
    // The strike under way queues empty hits for a throw or a plug-in to fill in instead of
    // its own; with `stopAtGround` it also ends where it meets static ground.
    void MakeThrowStrike(bool stopAtGround);
    // The strike has met something solid (a jump waiting on a hit may go).
    void NoteSolidHit() { attack.hitSolid = true; }
    // While set, the body's strikes land on nobody (fighters shown in a waiting room).
    void SetNoAttack(bool on) { attack.noAttack = on; }
    // Queues a hit on this body, taken in its next update.
    void QueueHit(const HitEntry& entry) { attack.hitQueue.push_back(entry); }
    // The newest hit `source` has queued on this body with one of `types`, or null: plug-ins
    // that strengthen a strike rewrite it before it lands. Valid until the queue next changes.
    HitEntry* NewestQueuedHit(const RDBone* source, std::initializer_list<HitType> types);
    // Forgets every hit queued on this body.
    void DropQueuedHits() { attack.hitQueue.clear(); }

    // The body of a fighter part (BodyTypeEnum 1..15), or null.
    b2Body* PartBody(int part) const;
    // The striking body of an attack type, or null for 0.
    b2Body* GetStrikingBody(int type) const;
    // The game speed of this body's world.
    float WorldSpeed() const;

private:
    // Reads and stages the attack and motion state in the tests that fake them; defined only there.
    friend class RDBoneTestAccess;

    RDBoneDelegate* delegate = nullptr;  // the fighter; not owned
    PhysicWorld* physicWorld = nullptr;  // not owned
    b2World* world = nullptr;
    b2Body* anchorBody = nullptr;        // the physics world's static anchor
    bool ignorePlatforms = false;
    int group = -1;                      // negative: fighters of one side never collide
    float height = 0.0f;
    float size = 0.0f;
    float sizeSquared = 0.0f;
    float radius = 0.0f;                 // 0.45 s: the circles' radius, base of distance tests
    float lengths[8] = {};               // pose lengths times the size
    b2Vec2 posePoints[15] = {};          // pose order
    RDBodyTag userTag;

    Gauges gauges;
    BoneTuning tuning;

    BonePose pose;
    // The hands' and feet's blocks pinned to them.
    b2RevoluteJoint* leftFootBlockJoint = nullptr;
    b2RevoluteJoint* rightFootBlockJoint = nullptr;
    b2RevoluteJoint* leftHandBlockJoint = nullptr;
    b2RevoluteJoint* rightHandBlockJoint = nullptr;
    // neck-head, hip-neck, neck-left elbow, neck-right elbow, left elbow-hand, right
    // elbow-hand, hip-left knee, hip-right knee, left knee-foot, right knee-foot, then the
    // four block joints (left hand, right hand, left foot, right foot).
    b2FrictionJoint* frictionJoints[14] = {};
    float frictionForceFactor = 0.0f;
    float frictionTorqueFactor = 0.0f;

    AttackState attack;
    MotionState motion;
    std::vector<b2Body*> subSensors;     // attack sensors; owned
    b2Body* mainSensor = nullptr;        // owned
    b2PrismaticJoint* strikeGuide = nullptr;
    b2RevoluteJoint* sensorPin = nullptr;
    b2RevoluteJoint* strikeBlockJoint = nullptr;
    float strength = 100.0f;
    bool kiFlag = false;
    bool defending = false;

    void DestroyJoint(b2Joint* joint);
    template <typename T>
    void DestroyOwnJoint(T*& joint)
    {
        DestroyJoint(joint);
        joint = nullptr;
    }
    void ForgetJointPointers();
    // The ground joint, ground fixture and drop fixture of a foot (leftFoot or rightFoot).
    b2MouseJoint*& FootAnchorOf(b2Body* foot);
    b2Fixture*& GroundOf(b2Body* foot);
    b2Fixture*& DropFixtureOf(b2Body* foot);
    b2MouseJoint* CreateFootAnchor(b2Body* foot);
    b2MouseJoint* CreateWalkingJoint(b2Body* foot);
    void SetGround(b2Fixture*& ground, b2Fixture* fixture);
    void SetVelocity(b2Body* body, const b2Vec2& v);
    void ApplyForce(b2Body* body, const b2Vec2& f);
    void ScaleAllVelocities(float factor);
    void ZeroAllVelocities();
    void Spring(b2Body* a, const b2Vec2& localA, b2Body* b, const b2Vec2& localB, float stiffness);
    void ProcessHitQueue();
    void StrikePosture();
    bool IsLegStrike() const;
    b2Vec2 CircleBoxCentre() const;
    void LimbBodies(int type, b2Body*& a, b2Body*& b) const;
    void StrikePlan(b2Body* strikingBody, const b2Vec2& direction, const b2Vec2& speedDirection, float power,
                    float& powerFactor, b2Vec2& centre, b2Vec2& end) const;
};
