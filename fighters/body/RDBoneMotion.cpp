// The fighter body's motion: standing on its feet, balance, the stepping gait, jumps,
// lying down and the posture springs that keep it upright.
#include "fighters/body/RDBone.h"

#include "app/Prefetch.h"
#include "fighters/body/BoneGeometry.h"
#include "fighters/body/RDBoneDelegate.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/FrameClock.h"
#include "fighters/physics/PhysicBridge.h"
#include "fighters/physics/PhysicWorld.h"
#include "fighters/physics/RayCastLimitCallback.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using BoneGeometry::PerpDown;
using BoneGeometry::PerpUp;
using BoneGeometry::Random01;
using BoneGeometry::Rotate;
using BoneGeometry::Unit;

namespace {

// Serves two tests: the standing ray asks whether a ground's category contains this bit, while
// MaskIsStanding wants a foot's whole mask to equal it.
constexpr uint16_t kStandingMask = 0x0002;
// A ground whose category has this bit lets JUMP_DOWN through; see DoJump.
constexpr uint16_t kDropPlatformBit = 0x0020;
// Shared by the standing anchors and the walking joints; below 1, so a foot may swing a little
// before it settles.
constexpr float kAnchorDampingRatio = 0.7f;
// The spring between two standing feet. Its damping ratio of 2 is above critical, so the feet
// settle without bouncing.
constexpr float kLegSpreadFrequency = 8.0f;
constexpr float kLegSpreadDampingRatio = 2.0f;
// Contact points within 45 degrees of straight down carry a foot.
constexpr float kFootDownMin = -2.3562f;
constexpr float kFootDownMax = -0.7854f;
// A fighter's parts flung faster than this on average get slowed.
constexpr float kSpeedCap = 120.0f;
// Limit for one body, applied after the whole fighter has been slowed by kSpeedCap.
constexpr float kBodySpeedCap = 180.0f;
constexpr float kBlockSpinCap = 70.0f;

// Whether a fixture in contact with the foot is one the standing ray would stop at: the world's
// cast would then come back with a hit (this one or another it met first), so the walk of the
// whole broad-phase tree can be spared. A fixture in a contact always has its proxies in the
// tree, and the ray that crosses the shape crosses its proxy's box.
bool ContactStopsStandingRay(b2Body* foot, const b2RayCastInput& ray)
{
    // Contacts that don't touch yet are examined too: Box2D makes a contact as soon as the
    // bounding boxes overlap, and the ray test decides on its own.
    for (b2ContactEdge* ce = foot->GetContactList(); ce != nullptr; ce = ce->next) {
        b2Contact* c = ce->contact;
        const bool footIsA = c->GetFixtureA()->GetBody() == foot;
        b2Fixture* other = footIsA ? c->GetFixtureB() : c->GetFixtureA();
        // The same filter as the cast in CheckStandingBreaking: no sensors, and a category with
        // the standing bit. If the two differ, the shortcut can report ground that the cast would
        // pass through.
        if (other->IsSensor() || (other->GetFilterData().categoryBits & kStandingMask) == 0)
            continue;
        b2RayCastOutput hit;
        // A chain shape has one child per edge, so the ray must be tested against the child this
        // contact belongs to.
        if (other->RayCast(&hit, ray, footIsA ? c->GetChildIndexB() : c->GetChildIndexA()))
            return true;
    }
    // False proves nothing about the ground; it only means that no contact settles the question
    // and the caller still has to cast.
    return false;
}

// Compares the whole mask of the body's first fixture, so a foot that collides with the standing
// category and anything else does not count. A body without fixtures gives false.
bool MaskIsStanding(b2Body* foot)
{
    const b2Fixture* f = foot->GetFixtureList();
    return f != nullptr && f->GetFilterData().maskBits == kStandingMask;
}

// Looks for the bit among others, unlike MaskIsStanding, and likewise only in the first fixture.
bool HasMaskBit(b2Body* body, uint16_t bit)
{
    const b2Fixture* f = body->GetFixtureList();
    return f != nullptr && (f->GetFilterData().maskBits & bit) != 0;
}

// A null fixture is no drop platform, so a foot without a known ground can be passed in.
bool IsDropPlatform(const b2Fixture* fixture)
{
    return fixture != nullptr && (fixture->GetFilterData().categoryBits & kDropPlatformBit) != 0;
}

// Step calls this every frame. In Box2D SetFilterData flags the fixture's contacts for filtering
// again and touches its proxies, so fixtures that already have the wanted filter are left alone.
void SetFilterIfChanged(b2Body* body, uint16_t category, uint16_t mask, int group)
{
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        const b2Filter& current = f->GetFilterData();
        if (current.categoryBits == category && current.maskBits == mask && current.groupIndex == group)
            continue;
        b2Filter filter;
        filter.categoryBits = category;
        filter.maskBits = mask;
        filter.groupIndex = static_cast<int16>(group);
        f->SetFilterData(filter);
    }
}

}  // namespace

// Runs one frame in a fixed order: rest sampling, speed cap, segment recovery, then either the
// actions or the freeze countdown, and queued hits last. Freeze outranks pain, and pain outranks
// acting. A body without an enabled head does nothing, and its queued hits stay queued.
void RDBone::Update()
{
    if (pose.head == nullptr || !pose.head->IsEnabled())
        return;
    // The frame reads fields all over the body: they are asked for at once (a bot's control
    // has done so already).
    PrefetchObject(this, sizeof *this);
    const float ff = FrameClock::FrameFactor();
    const float wsf = WorldSpeed();

    // Scaled time is gathered and spent in whole units, so the rest count does not depend on the
    // frame rate. If the sum reaches 2.5, two samples are taken and 0.5 is carried over.
    motion.restSampler += ff * wsf;
    while (motion.restSampler >= 1.0f) {
        motion.restSampler -= 1.0f;
        // A strike counts as activity even when the hip stays put, so it restarts the rest count.
        if (attack.striker != nullptr) {
            motion.restCounter = 0.0f;
            motion.restPoint = pose.hip->GetPosition();
        } else if (b2Distance(pose.hip->GetPosition(), motion.restPoint) < 0.1f) {
            // restPoint stays where it is while the hip is within 0.1 of it. Slow drift therefore
            // adds up and ends the rest, where a comparison with the previous sample would miss
            // it.
            motion.restCounter += 1.0f;
        } else {
            motion.restCounter = 0.0f;
            motion.restPoint = pose.hip->GetPosition();
        }
    }

    // Comes before the actions, so that velocities set by a strike or a jump in this frame are not
    // cut by it.
    BalanceSpeed();

    // The flag spares the walk over the segments when none is recovering. Whoever sets a segment's
    // recoverTime has to set it too.
    if (pose.segmentsRecovering) {
        bool recovering = false;
        for (RDSoftBody* segment : pose.segments) {
            if (segment->recoverTime <= 0.0f)
                continue;
            segment->recoverTime -= ff * wsf;
            // Exactly zero makes the divisor below 1, so the last step lands on the target
            // frequency.
            if (segment->recoverTime < 0.00001f)
                segment->recoverTime = 0.0f;
            const float f = segment->GetFrequency();
            // Closes a share of the gap that grows as time runs out: with 3 left it is a quarter,
            // with 1 left a half, with 0 left all of it.
            segment->SetFrequency(f + (segment->targetFrequency - f) / (segment->recoverTime + 1.0f));
            recovering = recovering || segment->recoverTime > 0.0f;
        }
        pose.segmentsRecovering = recovering;
    }

    if (attack.freezeTimer <= 0.0f) {
        if (attack.painTimer > 0.0f) {
            // The timer may end slightly below zero here. The next frame sets it to zero, and only
            // then does the fighter act again. kiFlag doubles the speed of recovery.
            attack.painTimer -= ff * tuning.painDecay * wsf * (kiFlag ? 2.0f : 1.0f);
        } else {
            attack.painTimer = 0.0f;
            if (Health() > 0.0f) {
                AttackUpdate();
                // While airTime runs after a jump no foot is anchored, or the feet would grab the
                // ground they are just leaving. StandingUpdate goes before MovingUpdate, which
                // needs the anchors it makes.
                if (motion.airTime <= 0.0f)
                    StandingUpdate();
                MovingUpdate();
            }
        }
        // Runs in pain as well; Step looks at painTimer itself before it applies the posture
        // springs.
        if (Health() > 0.0f)
            Step();
    } else {
        // A foot anchor is enough to count as grounded. Otherwise one touching, enabled contact of
        // a joint body is sought whose other body has category bit 0x0010 on its first fixture.
        bool grounded = IsAnchored();
        for (size_t i = 0; i < pose.jointBodies.size() && !grounded; ++i) {
            for (b2ContactEdge* ce = pose.jointBodies[i]->GetContactList(); ce != nullptr; ce = ce->next) {
                const b2Contact* c = ce->contact;
                const b2Fixture* first = ce->other->GetFixtureList();
                if (c->IsTouching() && c->IsEnabled() && first != nullptr &&
                    (first->GetFilterData().categoryBits & 0x0010) != 0) {
                    grounded = true;
                    break;
                }
            }
        }
        // A frozen fighter stays where it stands.
        if (grounded)
            ZeroAllVelocities();
        // Both timers run down together, and the end of the freeze clears the pain as well, so
        // pain that would outlast the freeze is dropped.
        const float thaw = ff * tuning.painDecay * wsf * (kiFlag ? 2.0f : 1.0f);
        attack.freezeTimer -= thaw;
        attack.painTimer -= thaw;
        if (attack.freezeTimer <= 0.0f) {
            attack.freezeTimer = 0.0f;
            attack.painTimer = 0.0f;
            if (attack.stiffnessMode != 0) {
                attack.stiffnessMode = 0;
                SetFrictionForce(15.0f, 2.0f);
            }
        }
    }

    ProcessHitQueue();
}

void RDBone::ProcessHitQueue()
{
    // The delegate may act on this body; work on the entries taken out.
    std::vector<HitEntry> queue;
    // Hits queued by the delegate during this loop land in the emptied member and wait for the
    // next frame.
    queue.swap(attack.hitQueue);
    // The queue has been taken out already, so hits received while defending are discarded and not
    // put off.
    if (defending)
        return;
    for (const HitEntry& entry : queue) {
        // An entry with neither damage nor stun must not reach TakeHit, whose Stun would break off
        // the current action for nothing.
        if (entry.damage == 0.0f && entry.stun == 0.0f)
            continue;
        TakeHit(entry.body, entry.damage, entry.stun, entry.direction, entry.hitType, entry.source);
    }
}

void RDBone::ResetHealth(float full) { gauges.health.Reset(full); }

void RDBone::ResetEnergy(float full) { gauges.energy.Reset(full); }

void RDBone::ResetMana(float full) { gauges.mana.Reset(full); }

void RDBone::SetHealth(float value) { gauges.health.Set(value); }

void RDBone::SetEnergy(float value) { gauges.energy.Set(value); }

void RDBone::SetMana(float value) { gauges.mana.Set(value); }

// Unlike SetHealth, this also releases anchors, walk and strike when the stored health is zero or
// less.
void RDBone::RestoreHealth(float value)
{
    SetHealth(value);
    if (Health() <= 0.0f)
        DisableAllAction();
}

// Empties the gauge without going through TakeHit, so no BeAttacked call is made here.
void RDBone::Kill()
{
    gauges.health.Set(0.0f);
    DisableAllAction();
}

// Returns the health really taken. Damage of 12.5 against 40 health takes 13; against 5 health it
// takes 5. The stun applies even when the damage rounds to zero.
float RDBone::TakeHit(b2Body* part, float damage, float pain, const b2Vec2& direction, HitType hitType,
                      void* source)
{
    // std::round rounds halves away from zero.
    const float d = std::min(std::round(damage), Health());
    const float left = Health() - d;
    // What float subtraction leaves of a spent health counts as none.
    gauges.health.Set(left <= 0.00001f ? 0.0f : left);
    Stun(pain);
    // Called last, so the delegate finds the health already lowered and the running action already
    // stopped.
    if (delegate != nullptr)
        delegate->BeAttacked(part, d, direction, hitType, source);
    return d;
}

// On a body that isn't frozen, pains do not add up and the longer one stays: 5 on top of 8 leaves
// 8. DisableAllAction drops a running freeze together with its pain.
void RDBone::Stun(float pain)
{
    attack.painTimer = std::max(attack.painTimer, pain);
    motion.jumpFlag = false;
    attack.attackCounter = 0;
    DisableAllAction();
}

// DisableAllAction has to come first, because it clears a running freeze, its pain and the
// stiffness; after the assignments it would undo them.
void RDBone::Freeze(float time)
{
    DisableAllAction();
    attack.freezeTimer = time;
    attack.painTimer = std::max(attack.painTimer, time);
    if (attack.stiffnessMode != 2) {
        attack.stiffnessMode = 2;
        // The pair 15 and 2 is put back in three places: when the timer runs out in Update, in
        // Thaw and in DisableAllAction. They have to stay in agreement.
        SetFrictionForce(5000.0f, 100.0f);
    }
}

// Does by hand what Update does when the timer runs out. The early return keeps the pain of a
// fighter that isn't frozen.
void RDBone::Thaw()
{
    if (attack.freezeTimer <= 0.0f)
        return;
    attack.freezeTimer = 0.0f;
    attack.painTimer = 0.0f;
    if (attack.stiffnessMode != 0) {
        attack.stiffnessMode = 0;
        SetFrictionForce(15.0f, 2.0f);
    }
}

void RDBone::EndPain() { attack.painTimer = 0.0f; }

// Can only shorten a strike, whereas SetStrikeLeft may also lengthen it.
void RDBone::CutStrike(float frames) { attack.strikeTimer = std::min(attack.strikeTimer, frames); }

void RDBone::SetStrikeLeft(float frames) { attack.strikeTimer = frames; }

void RDBone::StopStrikeAndHold(float extra)
{
    StopActtackTrigger();
    // Written after the stop, so this longer recovery is the value that remains.
    attack.recoveryTimer = attack.recoveryTime + extra;
}

// Gathers the fields that ApplyReplicaState writes back; a field added to one needs its line in
// the other.
ReplicaState RDBone::GetReplicaState() const
{
    ReplicaState state;
    state.health = Health();
    state.maxHealth = MaxHealth();
    state.energy = Energy();
    state.maxEnergy = MaxEnergy();
    state.mana = Mana();
    state.maxMana = MaxMana();
    state.pain = attack.painTimer;
    state.frozen = attack.freezeTimer;
    state.attackType = attack.attackType;
    state.attackDirection = attack.attackDirection;
    state.attackPower = attack.attackPower;
    state.kiAura = kiFlag;
    state.defending = defending;
    return state;
}

// Writes state only: no joint is made or destroyed, no stiffness changes and the delegate isn't
// told.
void RDBone::ApplyReplicaState(const ReplicaState& state)
{
    // A host never sends a gauge past its maximum; a record that does is held to it.
    gauges.health.Assign(state.health, state.maxHealth);
    gauges.energy.Assign(state.energy, state.maxEnergy);
    gauges.mana.Assign(state.mana, state.maxMana);
    // A timer here can be a little below zero for one frame, see Update, so negative values are
    // taken as zero.
    attack.painTimer = std::max(0.0f, state.pain);
    attack.freezeTimer = std::max(0.0f, state.frozen);
    // Relies on the strikes lying in one unbroken run of the enum from ATTACK_HEAD to
    // ATTACK_RIGHT_KNEE. Anything outside becomes ATTACK_NONE.
    const bool striking = state.attackType >= ATTACK_HEAD && state.attackType <= ATTACK_RIGHT_KNEE;
    attack.attackType = striking ? state.attackType : ATTACK_NONE;
    attack.attackDirection = state.attackDirection;
    attack.attackPower = state.attackPower;
    kiFlag = state.kiAura;
    defending = state.defending;
}

// Slows a fighter that has been flung, once speedCapPending asks for it. A strike cancels the
// request, since its speed is intended.
void RDBone::BalanceSpeed()
{
    if (!attack.speedCapPending)
        return;
    if (attack.striker != nullptr) {
        attack.speedCapPending = false;
        return;
    }
    b2Vec2 sum(0.0f, 0.0f);
    for (b2Body* body : pose.bodies)
        sum += body->GetLinearVelocity();
    for (b2Body* block : {pose.leftHandBlock, pose.rightHandBlock, pose.leftFootBlock, pose.rightFootBlock}) {
        if (block->GetAngularVelocity() > kBlockSpinCap)
            block->SetAngularVelocity(block->GetAngularVelocity() * 0.75f);
    }
    // Puts the cap off by one frame; the hand and foot blocks have been handled by then.
    if (attack.speedCapSkip) {
        attack.speedCapSkip = false;
        return;
    }
    // This is the length of the summed velocities, so limbs moving in opposite directions cancel
    // out and the common motion counts. The divisor is a fixed 15 and does not follow the size of
    // pose.bodies.
    const float mean = sum.Length() / 15.0f;
    if (mean <= kSpeedCap)
        return;
    // Takes away half of the excess: a mean of 240 gives 0.5 + 0.5 * 0.5 = 0.75 and so becomes
    // 180, not 120. This avoids a visible jerk.
    const float factor = kSpeedCap / mean + (1.0f - kSpeedCap / mean) * 0.5f;
    for (b2Body* body : pose.bodies) {
        if (body->GetType() != b2_dynamicBody)
            continue;
        b2Vec2 v = factor * body->GetLinearVelocity();
        const float speed = v.Length();
        // Judged after the common factor. A body still at 200 gets 60 + 100 = 160.
        if (speed > kBodySpeedCap)
            v = ((60.0f + 0.5f * speed) / speed) * v;
        SetVelocity(body, v);
    }
}

// The joint's target starts at the foot's own position, so a new anchor does not pull until the
// foot moves.
b2MouseJoint* RDBone::CreateFootAnchor(b2Body* foot)
{
    return PhysicBridge::CreateMouseJoint(world, anchorBody, foot, foot->GetPosition(), tuning.footAnchorForce,
                                          tuning.footAnchorFrequency, kAnchorDampingRatio);
}

// Twice the tuned step force and frequency. MovingUpdate finds the foot again through GetBodyB, so
// the foot has to remain the joint's second body.
b2MouseJoint* RDBone::CreateWalkingJoint(b2Body* foot)
{
    return PhysicBridge::CreateMouseJoint(world, anchorBody, foot, foot->GetPosition(), 2.0f * tuning.stepForce,
                                          2.0f * tuning.stepFrequency, kAnchorDampingRatio);
}

// Keeps this body registered as an observer of the ground it refers to, so that it hears when that
// ground is destroyed. Bodies are compared, not fixtures: going to another fixture of the same
// body needs no new registration. The fixture must not be null.
void RDBone::SetGround(b2Fixture*& ground, b2Fixture* fixture)
{
    b2Body* oldBody = ground != nullptr ? ground->GetBody() : nullptr;
    b2Body* newBody = fixture->GetBody();
    if (oldBody != newBody) {
        if (oldBody != nullptr)
            physicWorld->RemoveDestructionObserver(oldBody, this);
        physicWorld->AddDestructionObserver(newBody, this);
    }
    ground = fixture;
}

// Works in passes over both feet: anchor those that found ground, release those that lost it, let
// slipped anchors follow, then spread the legs. A strike suspends all of it.
void RDBone::StandingUpdate()
{
    if (attack.striker != nullptr)
        return;
    for (b2Body* foot : {pose.leftFoot, pose.rightFoot}) {
        b2MouseJoint*& anchor = FootAnchorOf(foot);
        if (anchor != nullptr)
            continue;
        b2Fixture* fixture = FindAnchorBody(foot);
        if (fixture == nullptr)
            continue;
        anchor = CreateFootAnchor(foot);
        SetGround(GroundOf(foot), fixture);
        // A drop mark survives only while the foot stands on the very fixture it names; landing on
        // another one clears it.
        b2Fixture*& drop = DropFixtureOf(foot);
        if (drop != fixture)
            drop = nullptr;
    }
    // Comes after the first pass, so an anchor made in this frame is tested at once.
    for (b2Body* foot : {pose.leftFoot, pose.rightFoot}) {
        b2MouseJoint*& anchor = FootAnchorOf(foot);
        if (anchor != nullptr && CheckStandingBreaking(foot))
            DestroyOwnJoint(anchor);
    }
    for (b2Body* foot : {pose.leftFoot, pose.rightFoot}) {
        b2MouseJoint* anchor = FootAnchorOf(foot);
        // Slips up to footSlip are pulled back by the anchor. Beyond that the anchor takes the new
        // place, so the foot isn't dragged back over a long way.
        if (anchor != nullptr && b2Distance(foot->GetPosition(), anchor->GetTarget()) > tuning.footSlip)
            anchor->SetTarget(foot->GetPosition());
    }
    // The spring's rest length is fixed when it is made and is at least 1.5 * size: feet 1 apart
    // at size 2 are pushed to 3. It goes as soon as a foot lifts or a walk begins.
    if (motion.leftFootAnchor != nullptr && motion.rightFootAnchor != nullptr && attack.striker == nullptr && motion.moveDirection == 0) {
        if (motion.legSpreadJoint == nullptr) {
            const b2Vec2 l = pose.leftFoot->GetPosition();
            const b2Vec2 r = pose.rightFoot->GetPosition();
            motion.legSpreadJoint = PhysicBridge::CreateSpring(world, pose.leftFoot, pose.rightFoot, l, r,
                                                        std::max(b2Distance(l, r), 1.5f * size),
                                                        kLegSpreadFrequency, kLegSpreadDampingRatio);
        }
    } else {
        DestroyOwnJoint(motion.legSpreadJoint);
    }
    // One anchored foot is enough to reset the attack count and the jump flag.
    if (IsAnchored()) {
        attack.attackCounter = 0;
        motion.jumpFlag = false;
    }
}

// Gives the fixture a foot may be anchored to, or null. A contact point must lie below the foot,
// so walls and ceilings don't hold it.
b2Fixture* RDBone::FindAnchorBody(b2Body* foot)
{
    // While the fighter stands still, only a foot with exactly the standing mask takes hold; while
    // it walks, this is not asked.
    if (motion.moveDirection == 0 && !MaskIsStanding(foot))
        return nullptr;
    if (motion.stepJoint != nullptr && motion.plantJoint != nullptr) {
        const float stepX = motion.stepJoint->GetBodyB()->GetPosition().x;
        const float plantX = motion.plantJoint->GetBodyB()->GetPosition().x;
        // Direction 2 is towards +x, 1 towards -x. Until the stepping foot has passed the planted
        // one no new anchor is made, or the step would end where it began.
        if ((motion.moveDirection == 2 && stepX < plantX) || (motion.moveDirection == 1 && stepX > plantX))
            return nullptr;
    }
    const b2Vec2 centre = foot->GetPosition();
    bool carried = false;
    b2Fixture* last = nullptr;
    for (b2ContactEdge* ce = foot->GetContactList(); ce != nullptr; ce = ce->next) {
        b2Contact* c = ce->contact;
        // A Box2D contact may exist on box overlap alone, or be disabled for this step; neither
        // carries the foot.
        if (!c->IsTouching() || !c->IsEnabled())
            continue;
        last = c->GetFixtureA()->GetBody() == foot ? c->GetFixtureB() : c->GetFixtureA();
        b2WorldManifold manifold;
        c->GetWorldManifold(&manifold);
        const int count = c->GetManifold()->pointCount;
        for (int i = 0; i < count; ++i) {
            const b2Vec2 d = manifold.points[i] - centre;
            // A point at (1, -2) from the centre gives about -1.11 and carries; one at (2, -1)
            // gives about -0.46 and is too far to the side.
            const float angle = std::atan2(d.y, d.x);
            if (angle > kFootDownMin && angle < kFootDownMax)
                carried = true;
        }
    }
    return carried ? last : nullptr;
}

// True means the anchor has to go. The mask rule is the one in FindAnchorBody; if they differed,
// an anchor could be made and broken within one frame.
bool RDBone::CheckStandingBreaking(b2Body* foot)
{
    if (motion.moveDirection == 0 && !MaskIsStanding(foot))
        return true;
    const b2Vec2 from = foot->GetPosition();
    // Reaches footSlip below the foot's underside, so a small lift doesn't break the anchor.
    const b2Vec2 to = from - b2Vec2(0.0f, radius + tuning.footSlip);
    // The cheap test can only confirm ground. Without a confirmation the full cast decides.
    if (ContactStopsStandingRay(foot, b2RayCastInput{from, to, 1.0f}))
        return false;
    RayCastLimitCallback ray;
    ray.skipSensors = true;
    ray.categoryMask = kStandingMask;
    ray.allHits = false;
    world->RayCast(&ray, from, to);
    return ray.points.empty();
}

// The gait: the trailing foot is led over the planted one on a circular arc, and once it is
// anchored in front the feet swap roles in a later frame. No stored state but the two joints, the
// pivot and the direction tells which phase is running.
void RDBone::MovingUpdate()
{
    if (attack.striker != nullptr || motion.moveDirection == 0)
        return;
    const bool right = motion.moveDirection == 2;
    const float ff = FrameClock::FrameFactor();
    const float wsf = WorldSpeed();
    // "Ahead" in the walking direction.
    auto ahead = [right](float a, float b) { return right ? a > b : a < b; };

    if (motion.stepJoint != nullptr && motion.plantJoint != nullptr) {
        b2Body* stepping = motion.stepJoint->GetBodyB();
        b2Body* planted = motion.plantJoint->GetBodyB();
        // Stops only with the hip past the target, both feet anchored and the stepping foot in
        // front, so the walk never ends in mid-step.
        if (ahead(pose.hip->GetPosition().x, motion.moveTargetX) && motion.leftFootAnchor != nullptr && motion.rightFootAnchor != nullptr &&
            ahead(stepping->GetPosition().x, planted->GetPosition().x)) {
            StopMoving();
            return;
        }
    }

    if (motion.stepJoint == nullptr) {
        // The trailing foot steps while the leading one holds.
        const float lx = pose.leftFoot->GetPosition().x;
        const float rx = pose.rightFoot->GetPosition().x;
        const bool leftTrails = right ? rx > lx : lx > rx;
        b2Body* stepping = leftTrails ? pose.leftFoot : pose.rightFoot;
        b2Body* planted = leftTrails ? pose.rightFoot : pose.leftFoot;
        // Without an anchored leading foot the fighter would have nothing to stand on during the
        // step, so it waits.
        if (FootAnchorOf(planted) == nullptr)
            return;
        DestroyOwnJoint(FootAnchorOf(stepping));

        const b2Vec2 from = stepping->GetPosition();
        const b2Vec2 d = planted->GetPosition() - from;
        const b2Vec2 m = Unit(d);
        const float c = (HasMaskBit(pose.leftFoot, kStandingMask) && HasMaskBit(pose.rightFoot, kStandingMask)) ? 1.0f : 0.75f;
        // The foot travels the gap between the feet and then 3 * c * size beyond the planted foot.
        // c shortens the step to three quarters when either foot lacks the standing bit.
        const float stepLength = 3.0f * c * size + d.Length();
        const float apex = c * size;
        // Picks the normal of the step line that points up, whichever way the fighter walks.
        const b2Vec2 n = m.x >= 0.0f ? b2Vec2(-m.y, m.x) : b2Vec2(m.y, -m.x);
        const b2Vec2 mid = from + (0.5f * stepLength) * m;
        const float w = (mid + apex * n - from).Length();
        // Radius of the circle through both ends of the step and its top, from the chord w to the
        // top. With size 1, c 1 and feet 1 apart, the step is 4 long and 1 high, w * w is 5, the
        // radius 2.5, and the pivot lies 1.5 below the middle.
        const float r = w * w / (2.0f * apex);
        motion.stepPivot = mid - (r - apex) * n;
        motion.stepJoint = CreateWalkingJoint(stepping);
        motion.plantJoint = CreateWalkingJoint(planted);
    }

    b2Body* stepping = motion.stepJoint->GetBodyB();
    b2Body* planted = motion.plantJoint->GetBodyB();
    // The step is over once the foot is in front and StandingUpdate has anchored it. With both
    // joints gone, the next call starts a step with the other foot.
    if (ahead(stepping->GetPosition().x, planted->GetPosition().x) && FootAnchorOf(stepping) != nullptr) {
        DestroyOwnJoint(motion.stepJoint);
        DestroyOwnJoint(motion.plantJoint);
        motion.leftDropFixture = motion.rightDropFixture = nullptr;
        return;
    }

    const b2Vec2 target = motion.stepJoint->GetTarget();
    const b2Vec2 foot = stepping->GetPosition();
    // The target advances only when the foot has nearly reached it or passed it, so it doesn't run
    // away from a foot that is held up.
    const bool caughtUp = b2Distance(target, foot) < 0.5f * ff * wsf;
    if (!caughtUp && !ahead(foot.x, target.x))
        return;

    b2Fixture* ground = GroundOf(planted);
    if (ground != nullptr && ground->GetType() == b2Shape::e_edge) {
        const std::vector<b2Vec2> path = CorePhysicUtility::FindFixturePath(ground);
        // Tests a point 0.75 * radius above the foot's centre, so a foot that dips only slightly
        // under the edge line isn't taken for a fall.
        if (path.size() >= 2 && BoneGeometry::IsBelowPath(path, foot + b2Vec2(0.0f, 0.75f * radius))) {
            // The stepping foot went over the platform's edge: the fighter falls off it.
            DestroyOwnJoint(motion.stepJoint);
            DestroyOwnJoint(motion.plantJoint);
            DestroyOwnJoint(motion.leftFootAnchor);
            DestroyOwnJoint(motion.rightFootAnchor);
            motion.leftDropFixture = motion.leftGround;
            motion.rightDropFixture = motion.rightGround;
            return;
        }
    }
    // The pivot is below the step, so a negative turn carries the target over the top to the right
    // and a positive one to the left.
    const float turn = 0.12f * tuning.stepTurnRate * ff * wsf * (right ? -1.0f : 1.0f);
    motion.stepJoint->SetTarget(motion.stepPivot + Rotate(target - motion.stepPivot, turn));
}

// Launches the whole body with one velocity. The anchors, the strike and the old velocities are
// removed first, or they would hold back or distort the jump.
void RDBone::DoJump(JumpTypeEnum type, b2Vec2 v)
{
    PhysicBridge::AssertFinite(v);
    if (type == JUMP_DOWN) {
        // A jump down is refused only when both grounds are known and neither is a drop platform;
        // one platform or one unknown ground is enough to allow it.
        if (motion.leftGround != nullptr && motion.rightGround != nullptr && !IsDropPlatform(motion.leftGround) &&
            !IsDropPlatform(motion.rightGround))
            return;
        // Has to be read before the anchors are destroyed below, since only an anchored foot marks
        // its ground.
        motion.leftDropFixture = motion.leftFootAnchor != nullptr ? motion.leftGround : nullptr;
        motion.rightDropFixture = motion.rightFootAnchor != nullptr ? motion.rightGround : nullptr;
    }
    DestroyOwnJoint(motion.leftFootAnchor);
    DestroyOwnJoint(motion.rightFootAnchor);
    ForceStopAttack();
    ZeroAllVelocities();
    // A directed jump never starts downwards: (3, -4) becomes (3, 0), and jumpSpeed then records
    // 3, not 5.
    if (type == JUMP_DIRECTED)
        v.y = std::max(v.y, 0.0f);
    motion.jumpSpeed = v.Length();
    for (b2Body* body : {pose.head, pose.neck, pose.hip})
        SetVelocity(body, v);
    for (b2Body* body : {pose.leftElbow, pose.rightElbow, pose.leftHand, pose.rightHand, pose.leftKnee, pose.rightKnee, pose.leftFoot, pose.rightFoot}) {
        // With Random01 between 0 and 1 each limb leaves up to 0.4 radians off the trunk's
        // direction, so the limbs don't fly in formation.
        const float spread = Random01() * 0.8f - 0.4f;
        SetVelocity(body, Rotate(v, spread));
    }
    // Keeps StandingUpdate out until Step has counted it down.
    motion.airTime = 10.0f;
    motion.jumpFlag = true;
}

// Throws the body down by setting velocities. The hip and the knees are left as they are.
void RDBone::DoLying()
{
    for (b2Body* body : {pose.head, pose.neck, pose.leftElbow, pose.rightElbow, pose.leftHand, pose.rightHand, pose.leftFoot, pose.rightFoot})
        SetVelocity(body, b2Vec2(0.0f, -50.0f));
}

// The gentle stop: a walking fighter with a foot on the ground keeps 0.4 of its velocities.
// moveDirection must therefore be read before it is cleared.
void RDBone::StopMoving()
{
    if (motion.moveDirection != 0 && IsAnchored())
        ScaleAllVelocities(0.4f);
    DestroyOwnJoint(motion.stepJoint);
    DestroyOwnJoint(motion.plantJoint);
    motion.moveDirection = 0;
    motion.leftDropFixture = motion.rightDropFixture = nullptr;
}

// Ends the walk without touching velocities, and sets any remaining anchors to the tuned frequency
// and force.
void RDBone::ForceStopMoving()
{
    motion.moveDirection = 0;
    DestroyOwnJoint(motion.stepJoint);
    DestroyOwnJoint(motion.plantJoint);
    motion.leftDropFixture = motion.rightDropFixture = nullptr;
    for (b2MouseJoint* anchor : {motion.leftFootAnchor, motion.rightFootAnchor}) {
        if (anchor == nullptr)
            continue;
        PhysicBridge::SetMouseFrequency(anchor, tuning.footAnchorFrequency, kAnchorDampingRatio);
        anchor->SetMaxForce(tuning.footAnchorForce);
    }
}

// dx is measured from the hip's present position, and 0 counts as right. A repeated call in the
// same direction only moves the target and leaves the current step running; a turn stops first.
void RDBone::Walk(float dx)
{
    motion.moveTargetX = pose.hip->GetPosition().x + dx;
    const int direction = dx < 0.0f ? 1 : 2;
    if (motion.moveDirection != direction) {
        if (motion.moveDirection != 0)
            StopMoving();
        // Otherwise rest gathered while standing could make Step cancel the new walk at once.
        motion.restCounter = 0.0f;
    }
    motion.moveDirection = direction;
}

// Marks the grounds as DoJump does for JUMP_DOWN, but leaves the anchors and velocities alone. A
// foot without an anchor gets no mark.
void RDBone::PassThroughGround()
{
    motion.leftDropFixture = motion.leftFootAnchor != nullptr ? motion.leftGround : nullptr;
    motion.rightDropFixture = motion.rightFootAnchor != nullptr ? motion.rightGround : nullptr;
}

void RDBone::AimJump(const b2Vec2& target, float speed)
{
    motion.airTarget = target;
    motion.jumpSpeed = speed;
}

// The direction is taken from where the hip is now, not from where it was when AimJump stored the
// target. DoJump then overwrites jumpSpeed with the speed really used.
void RDBone::JumpToAim()
{
    motion.pendingJump = false;
    DoJump(JUMP_DIRECTED, motion.jumpSpeed * Unit(motion.airTarget - pose.hip->GetPosition()));
}

// Brings the body back to an uncontrolled state. Pain is cleared only along with a freeze;
// otherwise it stays, which Stun needs because it sets the pain before calling this.
void RDBone::DisableAllAction()
{
    DestroyOwnJoint(motion.legSpreadJoint);
    DestroyOwnJoint(motion.leftFootAnchor);
    DestroyOwnJoint(motion.rightFootAnchor);
    motion.airTime = 0.0f;
    ForceStopMoving();
    ForceStopAttack();
    if (attack.freezeTimer > 0.0f) {
        attack.freezeTimer = 0.0f;
        attack.painTimer = 0.0f;
    }
    if (attack.stiffnessMode != 0) {
        attack.stiffnessMode = 0;
        SetFrictionForce(15.0f, 2.0f);
    }
}

// Relies on the enum holding just the leg strikes between ATTACK_LEFT_FOOT and ATTACK_RIGHT_KNEE.
bool RDBone::IsLegStrike() const
{
    return attack.striker != nullptr && attack.attackType >= ATTACK_LEFT_FOOT && attack.attackType <= ATTACK_RIGHT_KNEE;
}

// Applies this frame's posture forces, then does the energy and timer upkeep. Positions are read
// once at the top, which holds because forces move bodies only when the world steps.
void RDBone::Step()
{
    const float ff = FrameClock::FrameFactor();
    const float wsf = WorldSpeed();
    const float s = size;
    const b2Vec2 hipP = pose.hip->GetPosition();
    const b2Vec2 neckP = pose.neck->GetPosition();
    const b2Vec2 headP = pose.head->GetPosition();
    const b2Vec2 leftFootP = pose.leftFoot->GetPosition();
    const b2Vec2 rightFootP = pose.rightFoot->GetPosition();
    const b2Vec2 leftKneeP = pose.leftKnee->GetPosition();
    const b2Vec2 rightKneeP = pose.rightKnee->GetPosition();
    const bool anchored = IsAnchored();
    const bool bothAnchored = motion.leftFootAnchor != nullptr && motion.rightFootAnchor != nullptr;

    // A standing fighter feels gravity (0, -30) instead of the world's.
    if (anchored) {
        // Adds the difference between the two gravities: with a world gravity of -100 each body
        // gets 70 upwards per unit of mass.
        const b2Vec2 relief = b2Vec2(0.0f, -30.0f) - world->GetGravity();
        for (b2Body* body : pose.bodies)
            ApplyForce(body, body->GetMass() * relief);
    }

    if (IsLegStrike()) {
        b2Body* kicking = (attack.attackType == ATTACK_LEFT_FOOT || attack.attackType == ATTACK_LEFT_KNEE) ? pose.leftFootBlock
                                                                                             : pose.rightFootBlock;
        // Only the kicking leg's block gets the striking filter. The other branch puts both blocks
        // back once the kick is over.
        SetFilterIfChanged(kicking, 0x0001, 0x8000, group);
    } else {
        SetFilterIfChanged(pose.leftFootBlock, 0x0001, 0x0010, 0);
        SetFilterIfChanged(pose.rightFootBlock, 0x0001, 0x0010, 0);
    }

    if (attack.striker != nullptr && attack.strikeTimer > 0.0f)
        StrikePosture();

    // In the air, without strike, pain or freeze, the limbs and trunk are turned back towards
    // hanging down.
    if (!anchored && attack.striker == nullptr && attack.freezeTimer <= 0.0f && attack.painTimer <= 0.0f) {
        const float o = 30.0f * sizeSquared;
        struct Limb {
            b2Body* part;
            b2Vec2 partP;
            b2Vec2 parentP;
            float limit;
        };
        // The right leg's limits are a full segment length, so only a leg that points
        // straight up is turned there.
        const Limb limbs[4] = {{pose.leftFoot, leftFootP, leftKneeP, -0.25f * lengths[5]},
                               {pose.rightFoot, rightFootP, rightKneeP, lengths[5]},
                               {pose.leftKnee, leftKneeP, hipP, -0.25f * lengths[4]},
                               {pose.rightKnee, rightKneeP, hipP, lengths[4]}};
        // With a shin of 1.1 the left foot is pushed as soon as it is less than 0.275 below its
        // knee, well before it reaches knee height.
        for (const Limb& limb : limbs) {
            if (limb.partP.y - limb.parentP.y > limb.limit)
                ApplyForce(limb.part, o * PerpDown(Unit(limb.partP - limb.parentP)));
        }
        // Equal and opposite forces on hip and neck turn the trunk without pushing the fighter as
        // a whole.
        if (hipP.y - neckP.y > -0.25f * lengths[1]) {
            const b2Vec2 p = PerpDown(Unit(hipP - neckP));
            ApplyForce(pose.hip, 3.0f * o * p);
            ApplyForce(pose.neck, -3.0f * o * p);
        }
        const b2Vec2 toHead = headP - neckP;
        if (toHead.y < 0.0f)
            ApplyForce(pose.head, 2.0f * o * PerpUp(Unit(toHead)));
        else
            Spring(pose.head, b2Vec2(0.0f, 0.0f), pose.neck, pose.headTarget, 0.3f * tuning.springStiffness);
    }

    motion.armReplanTimer -= ff * wsf;
    // Hand targets are revised only once per period, so the arms don't chase each small movement.
    if (motion.armReplanTimer <= 0.0f) {
        motion.armReplanTimer = tuning.armReplanPeriod;
        const float h = 1.5f * s;
        const b2Vec2 leftOffset = pose.leftHand->GetPosition() - neckP;
        const b2Vec2 rightOffset = pose.rightHand->GetPosition() - neckP;
        // A hand more than 1.5 * size from its target gets its present offset as the new target,
        // but the left one is kept on the -x side and the right one on the +x side.
        if (b2Distance(leftOffset, pose.leftHandTarget) > h) {
            pose.leftHandTarget = leftOffset;
            if (leftOffset.x > 0.0f)
                pose.leftHandTarget.x = -h;
            // Gives -0.5, 0 or 0.5, which later puts the stance over the right foot, the middle or
            // the left foot.
            motion.stanceShift = static_cast<float>(std::rand() % 3 - 1) * 0.5f;
            motion.armSwing = false;
        }
        if (b2Distance(rightOffset, pose.rightHandTarget) > h) {
            pose.rightHandTarget = rightOffset;
            if (rightOffset.x < 0.0f)
                pose.rightHandTarget.x = h;
            motion.stanceShift = static_cast<float>(std::rand() % 3 - 1) * 0.5f;
            motion.armSwing = false;
        }
        // Hands too close together are set exactly 2 * h apart. At size 1 with a = 1 the left goes
        // to -1 and the right to 2.
        if (std::fabs(pose.leftHandTarget.x) + std::fabs(pose.rightHandTarget.x) < 2.0f * h) {
            const float a = h * (0.5f + Random01());
            pose.leftHandTarget.x = -a;
            pose.rightHandTarget.x = 2.0f * h - a;
            motion.armSwing = false;
        }
        // Both hands far above or far below the neck: one of them, chosen at random, returns to
        // neck height.
        if (std::fabs(pose.leftHandTarget.y) > s && std::fabs(pose.rightHandTarget.y) > s &&
            (pose.leftHandTarget.y > 0.0f) == (pose.rightHandTarget.y > 0.0f)) {
            if ((std::rand() & 1) == 0)
                pose.leftHandTarget.y = 0.0f;
            else
                pose.rightHandTarget.y = 0.0f;
            motion.armSwing = false;
        }
    }

    if (attack.painTimer <= 0.0f) {
        // Negative means no full posture. Kicks use 0.8 of the strength and standing uses 1, while
        // a strike with another part leaves the springs off.
        float q = -1.0f;
        if (IsLegStrike())
            q = 0.8f;
        else if (attack.striker == nullptr && anchored && motion.postureOff == 0)
            q = 1.0f;

        if (q > 0.0f) {
            // Runs back and forth between 0 and 100. The world speed isn't applied, so breathing
            // keeps its pace when the world slows.
            motion.breathPhase += motion.breathRate * ff;
            if (motion.breathPhase <= 0.0f || motion.breathPhase >= 100.0f) {
                const bool comingDown = motion.breathPhase <= 0.0f;
                motion.breathPhase = comingDown ? 0.0f : 100.0f;
                motion.breathRate = -motion.breathRate;
                // Swinging starts only at phase 0, where the sway is zero as well, so the hand
                // targets don't jump.
                if (comingDown)
                    motion.armSwing = true;
            }

            float k = q * tuning.springStiffness;
            float meanX = 0.5f * (leftFootP.x + rightFootP.x);
            if (bothAnchored)
                meanX += (leftFootP.x - rightFootP.x) * motion.stanceShift;
            if (attack.striker == nullptr && !bothAnchored)
                k *= 1.1f;
            // A kicking leg gets no stance spring, which would hold it back; the other leg goes on
            // supporting the hip.
            if (attack.attackType != ATTACK_LEFT_FOOT && attack.attackType != ATTACK_LEFT_KNEE)
                Spring(pose.hip, pose.hip->GetLocalPoint(b2Vec2(meanX, leftFootP.y - 2.0f * s)), pose.leftFoot, b2Vec2(0.0f, 0.0f), k);
            if (attack.attackType != ATTACK_RIGHT_FOOT && attack.attackType != ATTACK_RIGHT_KNEE)
                Spring(pose.hip, pose.hip->GetLocalPoint(b2Vec2(meanX, rightFootP.y - 2.0f * s)), pose.rightFoot, b2Vec2(0.0f, 0.0f),
                       k);

            // Grows to 0.4 * size at phase 100 and is added on the left and subtracted on the
            // right, so the hands sway towards each other.
            const float sway = motion.armSwing ? 0.004f * s * motion.breathPhase : 0.0f;
            Spring(pose.leftHand, b2Vec2(0.0f, 0.0f), pose.neck, pose.leftHandTarget + b2Vec2(sway, 0.0f), q * tuning.springStiffness);
            Spring(pose.rightHand, b2Vec2(0.0f, 0.0f), pose.neck, pose.rightHandTarget - b2Vec2(sway, 0.0f), q * tuning.springStiffness);

            const b2Vec2 leftH = pose.leftHand->GetPosition();
            const b2Vec2 rightH = pose.rightHand->GetPosition();
            // The block is held lengths[6] beyond the hand, in line with the forearm.
            const b2Vec2 leftBlockPoint = leftH + lengths[6] * Unit(leftH - pose.leftElbow->GetPosition());
            const b2Vec2 rightBlockPoint = rightH + lengths[6] * Unit(rightH - pose.rightElbow->GetPosition());
            Spring(pose.leftHand, pose.leftHand->GetLocalPoint(leftBlockPoint), pose.leftHandBlock, b2Vec2(0.0f, 0.0f),
                   0.75f * tuning.springStiffness);
            Spring(pose.rightHand, pose.rightHand->GetLocalPoint(rightBlockPoint), pose.rightHandBlock, b2Vec2(0.0f, 0.0f),
                   0.75f * tuning.springStiffness);

            // The offset falls from 4 * size at phase 0 to -2 * size at phase 100, which makes the
            // trunk rise and sink with the breath.
            Spring(pose.neck, b2Vec2(0.0f, 0.0f), pose.hip, pose.torsoTarget + b2Vec2(0.0f, 4.0f * s - 0.06f * s * motion.breathPhase),
                   1.5f * tuning.springStiffness);
            if (attack.striker == nullptr)
                Spring(pose.head, b2Vec2(0.0f, 0.0f), pose.neck, pose.headTarget, 1.44f * tuning.springStiffness);
        } else if (attack.striker == nullptr && anchored) {
            // Reached when a standing fighter has its posture switched off through postureOff:
            // only the head is still held.
            Spring(pose.head, b2Vec2(0.0f, 0.0f), pose.neck, pose.headTarget, 1.2f * tuning.springStiffness);
        }
    }

    const float legLength = lengths[4] + lengths[5];
    const float feetApart = b2Distance(leftFootP, rightFootP);
    // After a jump, feet further apart than one leg's length are drawn together. The strength
    // grows with the gap: 0.4 of the tuned stiffness at one leg length, 0.8 at two.
    if (motion.airTime > 0.0f && feetApart > legLength) {
        const float k = feetApart / (2.0f * legLength) * 0.8f * tuning.springStiffness;
        const float meanX = 0.5f * (leftFootP.x + rightFootP.x);
        Spring(pose.hip, pose.hip->GetLocalPoint(b2Vec2(meanX, leftFootP.y - 2.0f * s)), pose.leftFoot, b2Vec2(0.0f, 0.0f), k);
        Spring(pose.hip, pose.hip->GetLocalPoint(b2Vec2(meanX, rightFootP.y - 2.0f * s)), pose.rightFoot, b2Vec2(0.0f, 0.0f), k);
        Spring(pose.leftFoot, b2Vec2(0.0f, 0.0f), pose.rightFoot, b2Vec2(0.0f, 0.0f), k);
    }

    // The factors combine: with kiFlag set and a running attack count the gain is 1.5 * 0.2 = 0.3
    // of normal.
    if (Energy() < MaxEnergy()) {
        float gain = ff * tuning.energyRegen;
        if (kiFlag)
            gain *= 1.5f;
        if (attack.attackCounter > 0)
            gain *= 0.2f;
        gauges.energy.Set(Energy() + gain);
    }

    if (motion.airTime > 0.0f)
        motion.airTime -= ff * wsf;

    // Frees a stuck fighter: its hip has rested for the threshold although it is in the air or
    // walking. Clearing the jump flag and the walk lets it act afresh.
    if (motion.restCounter >= tuning.restThreshold && attack.freezeTimer <= 0.0f && attack.painTimer <= 0.0f && (!anchored || motion.moveDirection != 0)) {
        motion.jumpFlag = false;
        attack.attackCounter = 0;
        ForceStopMoving();
    }
}
