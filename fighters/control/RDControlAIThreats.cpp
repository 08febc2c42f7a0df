// The bots' reactions: holding back, predicting strikes, guarding and dodging, fleeing,
// teleports, rage and the push blast.
#include "fighters/control/RDControlAI.h"

#include "app/GameContext.h"
#include "app/GameNotification.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameInput.h"
#include "app/ui/GameUtility.h"
#include "fighters/body/RDBoneDelegate.h"
#include "fighters/body/RDTeleportEffect.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/AIMath.h"
#include "fighters/body/RDControlDelegate.h"
#include "fighters/held/RDItem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using AIMath::BoxOf;
using AIMath::PartBox;
using AIMath::Random01;
using AIMath::Unit;

namespace {

constexpr float kPi = 3.1415925f;

}  // namespace

// A bot about to attack returns to idle when another bot that has it as its enemy is already in
// the middle of a strike. Fighters not run by the AI are skipped, so a human opponent's strike
// does not hold the bot back.
void RDControlAI::HoldBackIfNeeded()
{
    if (state != AI_STATE_ATTACK)
        return;
    Ragdoll* self = dynamic_cast<Ragdoll*>(delegate);
    KeptList<Ragdoll> targets(keptTargets);
    delegate->CollectTargetRagdolls(*targets);
    for (Ragdoll* other : *targets) {
        RDControl* control = other != nullptr ? other->GetControl() : nullptr;
        RDBone* body = other != nullptr ? other->GetBone() : nullptr;
        if (control == nullptr || body == nullptr || control->controlType != CONTROL_KIND_AI)
            continue;
        const RDControlAI* ai = dynamic_cast<const RDControlAI*>(control);
        if (ai != nullptr && body->Striker() != nullptr && body->StrikeTimer() > 0.0f && ai->enemy == self) {
            LeaveState(AI_STATE_IDLE);
            return;
        }
    }
}

// Asks MayHitMe about each target and keeps the threat with the smallest distance. The kind is -1
// when nobody threatens, and DefendProcess tests for that before it reads the other fields.
// MayHitMe can leave info partly filled when it returns false, so a result is copied only after a
// true.
WillHitInfo RDControlAI::FindThreat()
{
    WillHitInfo best;
    best.kind = -1;
    bool found = false;
    KeptList<Ragdoll> targets(keptTargets);
    delegate->CollectTargetRagdolls(*targets);
    for (Ragdoll* attacker : *targets) {
        WillHitInfo info;
        if (attacker == nullptr || !MayHitMe(Bone(), attacker, info, 0.0f))
            continue;
        if (!found || info.distance < best.distance) {
            best = info;
            found = true;
        }
    }
    if (!found)
        best.kind = -1;
    return best;
}

// Predicts whether the attacker's running strike will reach this fighter, and fills info with the
// kind: 0 for a bare limb, 1 for a held melee item, 2 for a throw item. Without a striker or
// strike time left there is no threat. The margin widens both the body box and the ray test.
bool RDControlAI::MayHitMe(RDBone* me, Ragdoll* attacker, WillHitInfo& info, float margin)
{
    RDBone* other = attacker->GetBone();
    if (me == nullptr || other == nullptr || other->Striker() == nullptr || other->StrikeTimer() <= 0.0f)
        return false;
    PartBox box = BoxOf(me);
    const float widen = me->Radius() + margin;
    box.lower -= b2Vec2(widen, widen);
    box.upper += b2Vec2(widen, widen);
    const b2Vec2 M = box.Centre();
    // R is half the diagonal of the widened box, so the circle around M encloses the whole box.
    // Distances below are measured to that circle and turn negative once the striking point is
    // inside it; DefendProcess then ignores the threat.
    const float R = 0.5f * (box.upper - box.lower).Length();
    b2Vec2 P = other->Striker()->GetPosition();
    const b2Vec2 D = other->AttackDirection();
    // The path is carried two radii past the end of the strike, so a blow that would just fall
    // short still counts.
    b2Vec2 E = other->AttackEnd() + 2.0f * other->Radius() * D;
    info.attackPoint = P;
    info.attackDirection = D;

    RDItem* item = nullptr;
    if (other->AttackType() == ATTACK_LEFT_HAND)
        item = attacker->GetUsingItem(BODY_LEFT_HAND_BLOCK);
    else if (other->AttackType() == ATTACK_RIGHT_HAND)
        item = attacker->GetUsingItem(BODY_RIGHT_HAND_BLOCK);
    const bool throwable = item != nullptr && item->IsThrowItem();

    // A melee item moves both ends of the path outward by its reach, and the distance is then
    // measured from the weapon's tip instead of the hand.
    if (item != nullptr && !throwable) {
        const float melee = item->GetMeleeDistance();
        P += melee * D;
        E += melee * D;
        info.attackPoint = P;
        info.distance = (P - M).Length() - R;
    } else if (item == nullptr) {
        info.distance = (P - M).Length() - R;
    } else {
        info.distance = item->IsInstantFire() ? (P - E).Length() : (P - M).Length() - R;
        const float s = item->GetFiringSpeed();
        const b2Vec2 toMe = M - E;
        // The ballistic formula divides by horizontal speed, so a target that lies more up or down
        // than sideways is tested with a straight path of 1000 units instead. Items without a
        // firing speed take the same route.
        const bool nearVertical = std::fabs(toMe.x) <= std::fabs(toMe.y);
        if (s <= 0.0f || nearVertical) {
            E = P + 1000.0f * D;
        } else {
            // A ballistic projectile: where it passes my x.
            if (b2Dot(D, M - attacker->GetPosition()) <= 0.0f)
                return false;
            const float vx = std::fabs(D.x * s);
            if (vx < AIMath::kEpsilon)
                return false;
            // Time to reach my x, then the height at that time. With D = (1, 0), s = 100, E = (0,
            // 10), M.x = 50, gravity -50 and no balance, t is 0.5 and y is 10 - 0.25 * 50 * 0.5 =
            // 3.75. It is a hit if that height lies between the box's lower and upper edge.
            const float t = std::fabs(E.x - M.x) / vx;
            const float gravity = other->World() != nullptr ? other->World()->GetGravity().y : -50.0f;
            const float y = E.y + D.y * s * t + t * t * (gravity + item->GetGravityBallance()) * 0.5f;
            if (y > box.lower.y && y < box.upper.y) {
                info.hitPoint = b2Vec2(M.x, y);
                info.kind = 2;
                return true;
            }
            return false;
        }
    }

    const b2Vec2 line = E - P;
    const float length = line.Length();
    // Perpendicular distance from my centre to the endless line through P and E, as the cross
    // product with a unit vector. It is a cheap rejection before the test of single joints; the
    // ends of the path are checked in BoneRayCast. A path of no length falls back to the plain
    // distance.
    const float off = length < AIMath::kEpsilon ? (M - P).Length()
                                                : std::fabs(b2Cross((1.0f / length) * line, M - P));
    if (off > R)
        return false;
    if (!BoneRayCast(me, P, E, other->Radius() + margin, info.hitPoint))
        return false;
    info.kind = item == nullptr ? 0 : (throwable ? 2 : 1);
    return true;
}

// Tests the joints against a thick segment: along it a joint may lie up to its radius beyond
// either end, and sideways up to its radius plus the width. The hit returned is the centre of the
// touched joint nearest to the start, not a point on its surface. On a miss, hit keeps its old
// value.
bool RDControlAI::BoneRayCast(RDBone* me, b2Vec2 const& from, b2Vec2 const& to, float width, b2Vec2& hit)
{
    const b2Vec2 u = Unit(to - from);
    const float half = 0.5f * (to - from).Length();
    const b2Vec2 mid = 0.5f * (from + to);
    float nearest = 1e9f;
    bool found = false;
    for (b2Body* part : me->JointBodies()) {
        const b2Vec2 p = part->GetPosition();
        const b2Vec2 rel = p - mid;
        if (std::fabs(b2Dot(rel, u)) < me->Radius() + half && std::fabs(b2Cross(u, rel)) < me->Radius() + width) {
            const float d = (p - from).Length();
            if (d < nearest) {
                nearest = d;
                hit = p;
                found = true;
            }
        }
    }
    return found;
}

// Runs in two stages: it first picks a reaction to a predicted strike and sets a delay, and a
// later call carries it out once the delay has run down. defenceAction is 0 for none, 1 for guard,
// 2 for a teleport past the attacker and 3 for the rage teleport. A bot with neither a guard nor a
// dodge chance skips it all.
void RDControlAI::DefendProcess()
{
    if (guardChance <= 0.0f && dodgeChance <= 0.0f)
        return;
    RDBone* bone = Bone();
    if (bone->Defending()) {
        // A raised guard is dropped when its time is up, when the bot attacks, or when the game
        // slows below half speed. Nothing new is planned while the guard is up.
        if (Attacking() || guardTime <= 0.0f || speedFactor < 0.5f) {
            bone->SetDefending(false);
            guardTime = 0.0f;
        }
        return;
    }
    if (teleportTimer > 0.0f)
        return;
    if (Frozen() || InPain()) {
        // Being frozen or hurt cancels the plan and clears both cooldowns, so the bot may react as
        // soon as it recovers.
        guardCooldown = dodgeCooldown = 0.0f;
        defenceAction = 0;
        return;
    }
    if (Attacking()) {
        // During its own attack the bot keeps at least 45 on both cooldowns, so it can't guard or
        // dodge straight after striking.
        guardCooldown = std::max(guardCooldown, 45.0f);
        dodgeCooldown = std::max(dodgeCooldown, 45.0f);
        defenceAction = 0;
        return;
    }

    // A new plan needs no other one pending and at least one of the two cooldowns finished.
    if (defenceAction == 0 && !(guardCooldown > 0.0f && dodgeCooldown > 0.0f) && speedFactor > 0.5f) {
        const WillHitInfo threat = FindThreat();
        if (threat.kind >= 0 && threat.distance > 0.0f) {
            bool wantGuard = false;
            if (guardCooldown <= 0.0f) {
                if (Random01() < guardChance)
                    wantGuard = true;
                else
                    guardCooldown = guardCooldownBase;
            }
            bool dodged = false;
            // Thrown items are never dodged, and neither are strikes within 5 units. When both
            // rolls succeed, a coin toss decides; if it falls to the guard, the dodge cooldown
            // stays untouched.
            if (dodgeCooldown <= 0.0f && threat.kind != 2 && threat.distance > 5.0f) {
                if (Random01() < dodgeChance) {
                    if (!(wantGuard && std::rand() % 2 == 1)) {
                        // The delay grows with distance, so the reaction falls closer to the blow.
                        // At distance 40 a dodge waits 6 and a guard 10; at 20 a dodge waits 3,
                        // while the guard is held at its minimum of 6.
                        defenceDelay = threat.distance * 0.15f;
                        defenceAction = rage > 0.0f ? 3 : 2;
                        dodgeCooldown = dodgeCooldownBase;
                        dodged = true;
                    }
                } else {
                    dodgeCooldown = dodgeCooldownBase;
                }
            }
            if (wantGuard && !dodged) {
                defenceDelay = std::max(threat.distance * 0.25f, 6.0f);
                defenceAction = 1;
                guardCooldown = guardCooldownBase;
            }
        }
    }

    if (defenceAction >= 1 && defenceDelay <= 0.0f) {
        if (defenceAction == 1) {
            guardCooldown = guardCooldownBase;
            if (Alive() && !Frozen() && bone->PainTimer() <= 30.0f)
                bone->SetDefending(true);
            // SetDefending is skipped for a dead, frozen or badly hurt fighter, so the state is
            // read back before the attack is stopped and the timers are set.
            if (bone->Defending()) {
                bone->ForceStopAttack();
                fleeTimer = 0.0f;
                guardTime = 120.0f;
                // The guard's own 120 is added to the cooldown, so the base cooldown in effect
                // starts when a full guard ends.
                guardCooldown += 120.0f;
                LeaveState(AI_STATE_IDLE);
            }
        } else if (defenceAction == 2 || defenceAction == 3) {
            if (defenceAction == 2) {
                TeleportAction(0, nullptr);
            } else {
                TeleportAction(1, nullptr);
                // Teleport has just set this timer to 5. The rage dodge shortens it, so this line
                // has to come after the call.
                teleportTimer = 1.0f;
            }
            fleeTimer = 0.0f;
            dodgeCooldown = dodgeCooldownBase;
            LeaveState(AI_STATE_IDLE);
        }
        defenceAction = 0;
    }
}

// Moves the bot away from its target while fleeTimer runs, and ends the flight on distance, at a
// corner or on time. Without a target there is nothing to flee from, so the timer is cleared.
void RDControlAI::FearingProcess()
{
    RDBone* bone = Bone();
    Ragdoll* t = delegate->GetTargetRagdoll();
    if (t == nullptr || t->GetBone() == nullptr) {
        fleeTimer = 0.0f;
        return;
    }
    const float tr = t->GetBone()->Height() * 1.75f;
    const b2Vec2 tp = t->GetPosition();

    if (guardCost > 0.0f && rage >= guardCost) {
        // Enough rage is spent here even when the conditions below fail. Only a bot already
        // fleeing with its target within tr sideways gets the guard, which then lasts as long as
        // the renewed flight.
        rage = 0.0f;
        if (fleeTimer > 0.0f && !bone->Defending() && !Frozen() && speedFactor > 0.5f &&
            std::fabs(ownPosition.x - tp.x) < tr) {
            bone->EndPain();
            bone->SetDefending(true);
            if (!Alive())
                bone->SetDefending(false);
            else
                bone->ForceStopAttack();
            fleeTimer = 120.0f;
            guardTime = 120.0f;
        }
    }

    if (fleeChance <= 0.0f && !bone->Defending())
        fleeTimer = 0.0f;
    if (fleeTimer <= 0.0f) {
        fleeMargin = 10.0f;
        return;
    }
    // Frozen or hurt, the bot leaves before the countdown, so the flight is paused and not used
    // up.
    if (Frozen() || InPain())
        return;

    float direction = ownPosition.x < tp.x ? -1.0f : 1.0f;
    bool fleeing = true;
    const bool nearSide = ownPosition.x < areaMin.x + fleeMargin || ownPosition.x > areaMax.x - fleeMargin;
    if (nearSide) {
        // The arena's middle is taken to be x = 0. Near a side the bot goes on only if the centre
        // already lies away from the target, or if it is guarding and the target is itself close
        // to a side; otherwise it is cornered and the flight ends. With a margin of 10, the target
        // counts as inside when it is more than 20 from both sides.
        const float towardCentre = ownPosition.x > 0.0f ? -1.0f : 1.0f;
        const bool targetInside = tp.x > areaMin.x + 2.0f * fleeMargin && tp.x < areaMax.x - 2.0f * fleeMargin;
        if (direction == towardCentre || (bone->Defending() && !targetInside)) {
            // Doubling the margin keeps the bot walking toward the centre until it is 20 from the
            // side, so it doesn't turn back at the 10 mark. The margin returns to 10 on a call
            // without a flight.
            fleeMargin = 20.0f;
            direction = towardCentre;
        } else {
            fleeTimer = 0.0f;
            fleeing = false;
        }
    }
    if (fleeing) {
        const float d = b2Distance(ownPosition, tp);
        // A negative fleeDistance means none is chosen yet, as BeAttacked leaves it. It is picked
        // once the bot stands on the ground: for a target of height 20, tr is 35, and a roll of
        // 0.5 gives 35 * 2.5 = 87.5. A bot already beyond 2 * tr stops instead.
        if (fleeDistance >= 0.0f) {
            if (d > fleeDistance)
                fleeTimer = 0.0f;
        } else if (Anchored()) {
            if (d > 2.0f * tr)
                fleeTimer = 0.0f;
            else
                fleeDistance = tr * (2.0f + Random01());
        }
        if (fleeTimer > 0.0f && Alive() && !Attacking())
            delegate->Move(direction);
    }

    // The branches above end a flight by setting the timer to 0, so those cases also arrive here
    // and share the same cleanup: guard down and back to idle.
    fleeTimer -= speedFactor * FrameFactor();
    if (fleeTimer <= 0.0f) {
        bone->SetDefending(false);
        LeaveState(AI_STATE_IDLE);
    }
}

// Chooses the landing point beside the target. Mode 0 passes to its far side at half its height;
// mode 1 stays on the bot's own side, 30 away. With the bot at x = -15 and a target of height 40
// at x = 10, mode 0 gives 30 and mode 1 gives -20. Near a side, both modes land on the side of the
// target that faces the centre.
void RDControlAI::TeleportAction(int mode, Ragdoll* target)
{
    Ragdoll* t = target != nullptr ? target : delegate->GetTargetRagdoll();
    if (t == nullptr || t->GetBone() == nullptr)
        return;
    const b2Vec2 tp = t->GetPosition();
    const bool nearSide = ownPosition.x < areaMin.x + fleeMargin || ownPosition.x > areaMax.x - fleeMargin;
    const float dx = tp.x - Bone()->Hip()->GetPosition().x;
    float r = 0.0f;
    float a = 0.0f;
    if (mode == 0) {
        r = t->GetBone()->Height() * 0.5f;
        a = nearSide ? (ownPosition.x > 0.0f ? kPi : 0.0f) : (dx > 0.0f ? 0.0f : kPi);
    } else if (mode == 1) {
        r = 30.0f;
        a = nearSide ? (ownPosition.x > 0.0f ? kPi : 0.0f) : (dx > 0.0f ? kPi : 0.0f);
    } else {
        return;
    }
    Teleport(b2Vec2(tp.x + r * std::cos(a), ownPosition.y + r * std::sin(a)));
}

// Plans a teleport and starts a jump toward it; the move itself happens in DoTeleport when
// teleportTimer runs out. A hop shorter than 20 is stretched to 20, but the clamp to innerArea
// comes last and can shorten it again.
void RDControlAI::Teleport(b2Vec2 p)
{
    RDBone* bone = Bone();
    teleportTimer = 5.0f;
    b2Vec2 from = bone->Hip()->GetPosition();
    GameUtility::LimitPoint(from, innerArea);
    b2Vec2 to = p;
    const b2Vec2 d = to - from;
    if (d.Length() < 20.0f)
        to = from + 20.0f * Unit(d);
    GameUtility::LimitPoint(to, innerArea);
    teleportTarget = to;
    if (Alive()) {
        bone->ForceStopMoving();
        bone->DoJump(JUMP_DIRECTED, 120.0f * Unit(to - from));
    }
}

// Counts a planned teleport down and carries it out. justTeleported is cleared first, so it stays
// true just from DoTeleport until the next call. Finished effects are removed even when no
// teleport is pending.
void RDControlAI::TeleportUpdate()
{
    RDBone* bone = Bone();
    justTeleported = false;
    // Walking backward keeps the indices still to be visited valid after an erase.
    for (size_t i = teleportEffects.size(); i-- > 0;) {
        if (teleportEffects[i]->life <= 0.0f) {
            teleportEffects.erase(teleportEffects.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (teleportTimer <= 0.0f)
        return;
    // Death, freezing or pain cancels the pending teleport and damps the motion its jump gave the
    // body.
    if (!Alive() || Frozen() || InPain()) {
        AIMath::KeepVelocity(bone, 0.3f);
        teleportTimer = 0.0f;
        return;
    }
    LeaveState(AI_STATE_IDLE);
    GameInput* input = touches;
    // Clearing the state consumes the tap, so it isn't taken again on the next call. Teleport also
    // sets the timer back to 5, so the wait starts over.
    if (input != nullptr && input->fingers[0].state == 1) {
        // A tap while the teleport is pending sends the bot to the tapped point.
        input->fingers[0].state = 0;
        Teleport(b2Vec2(input->fingers[0].camX, input->fingers[0].camY));
    }
    teleportTimer -= FrameFactor();
    if (teleportTimer <= 0.0f)
        DoTeleport();
}

void RDControlAI::DoTeleport()
{
    RDBone* bone = Bone();
    if (context != nullptr && context->soundManager != nullptr)
        context->soundManager->PlaySound("teleport", 1.0f, false);
    Ragdoll* self = dynamic_cast<Ragdoll*>(delegate);
    // The starting point has to be read before SetPosition moves the body; the departure effect
    // and the direction both depend on it.
    const b2Vec2 from = delegate->GetPosition();
    const b2Vec2 dir = Unit(teleportTarget - from);
    teleportEffects.push_back(std::make_unique<RDTeleportEffect>(self, from, dir, true));
    teleportEffects.push_back(std::make_unique<RDTeleportEffect>(self, teleportTarget, dir, false));
    bone->SetPosition(teleportTarget);
    AIMath::KeepVelocity(bone, 0.3f);
    // The body moves as a whole, so single limbs may end up outside groundArea. Those are brought
    // back one by one with their angle kept.
    for (b2Body* part : bone->Bodies()) {
        b2Vec2 p = part->GetPosition();
        if (GameUtility::LimitPoint(p, groundArea))
            part->SetTransform(p, part->GetAngle());
    }
    justTeleported = true;
}

// A hit breaks off the combo and the current state, and may start a flight of 60 to 120. Setting
// defenceDelay below zero means a reaction still planned no longer waits, though DefendProcess
// drops it if the bot is hurt or frozen.
void RDControlAI::BeAttacked(b2Body* /*part*/, float damage, b2Vec2 const& /*direction*/, HitType /*type*/,
                             void* /*source*/)
{
    if (delegate == nullptr)
        return;
    defenceDelay = -1.0f;
    comboActive = false;
    LeaveState(AI_STATE_IDLE);
    if (Random01() < fleeChance)
        fleeTimer = 60.0f + static_cast<float>(std::rand() % 61);
    fleeDistance = -1.0f;
    if (damage > 0.0f) {
        const float r = std::max(rage, 0.0f);
        // Rounds the rage up to a multiple of 60 and adds 60, whatever the size of the damage.
        // From 0 it becomes 60, from 50 it becomes (110 - 1) / 60 * 60 + 60 = 120, and from 60
        // also 120. The integer division must come before the multiplication.
        rage = static_cast<float>((static_cast<int>(r + 60.0f) - 1) / 60 * 60 + 60);
    }
}

// Starts the push blast once rage reaches blastCost, spending all of it. The list of fighters
// already pushed is emptied here, so the new blast can reach them again, and the bot is freed from
// ice and pain.
void RDControlAI::BlastingProcess()
{
    if (!(blastCost > 0.0f && rage >= blastCost))
        return;
    RDBone* bone = Bone();
    fleeTimer = 0.0f;
    blasted.clear();
    blastProgress = 1.0f;
    rage = 0.0f;
    blastCentre = bone->Hip()->GetPosition();
    bone->Thaw();
    bone->EndPain();
    if (context != nullptr && context->soundManager != nullptr)
        context->soundManager->PlaySound("aura_start", 1.0f, false);
    if (context != nullptr && context->notification != nullptr) {
        float strength = 1.6f;
        context->notification->PostNotification(NOTIFICATION_IMPACT_SHAKING, &strength);
    }
}

void RDControlAI::BlastingUpdate()
{
    if (blastProgress <= 0.0f)
        return;
    RDBone* bone = Bone();
    // With frame factor and speed both 1, the blast loses 0.09 a call and is over after 12 calls.
    // The constant 0.04 keeps it running out even when speedFactor is 0.
    blastProgress = std::max(blastProgress - FrameFactor() * (speedFactor * 0.05f + 0.04f), 0.0f);
    for (Ragdoll* fighter : delegate->GetTargetRagdolls()) {
        RDBone* other = fighter != nullptr ? fighter->GetBone() : nullptr;
        if (other == nullptr || other->Group() == bone->Group())
            continue;
        const b2Vec2 d = other->Hip()->GetPosition() - blastCentre;
        b2Vec2 dir = Unit(d);
        // A fighter on the ground can't be pushed down into it, so the push is turned almost level
        // with a slight lift.
        if (dir.y < 0.0f && other->IsAnchored())
            dir = Unit(b2Vec2(dir.x, 0.05f));
        // The range is a fixed 25 from the point where the blast began, and the list limits a
        // fighter to one push per blast. Someone who walks into range before the end is still
        // caught.
        if (d.Length() > 25.0f || std::find(blasted.begin(), blasted.end(), other) != blasted.end())
            continue;
        blasted.push_back(other);
        // The blast only pushes: a hit of no damage, with its pain and its stop.
        other->TakeHit(nullptr, 0.0f, 40.0f, dir, HIT_BLAST, nullptr);
        const b2Vec2 neck = other->Neck()->GetPosition();
        for (b2Body* body : other->Bodies()) {
            if (body->GetType() != b2_dynamicBody)
                continue;
            body->SetAwake(true);
            // The push is full at the neck and fades to nothing one body height away. For a height
            // of 40, a part 10 from the neck gets 0.75; with a mass of 2 its speed changes by 250
            // * 0.75 / 2 = 93.75.
            const float w = std::min(std::max(1.0f - (body->GetPosition() - neck).Length() / other->Height(), 0.0f), 1.0f);
            const float inverseMass = body->GetMass() > 0.0f ? 1.0f / body->GetMass() : 0.0f;
            body->SetLinearVelocity(body->GetLinearVelocity() + (250.0f * w * inverseMass) * dir);
        }
    }
}

void RDControlAI::DrawBlast(GameGraphic* graphic)
{
    if (blastProgress <= 0.0f || blastSprite == nullptr)
        return;
    graphic->SetColor(GameColor(0.5f, 0.3f, 0.5f, blastProgress * 0.4f));
    blastSprite->position = blastCentre;
    // The ring grows as it fades: at progress 0.5 it is 35 wide with an alpha of 0.2. Its drawn
    // size doesn't affect the range used in BlastingUpdate.
    const float s = (1.0f - blastProgress) * 70.0f;
    blastSprite->size = b2Vec2(s, s);
    blastSprite->Draw(graphic);
}
