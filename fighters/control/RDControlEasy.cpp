/*
 * Turns touches into a fighter's moves: swipes walk, jump, drop or lie down, and taps strike, eat
 * or pick up items. Update reads the first finger through ProcessFinger1, whose handlers store a
 * swipe command, and then carries that command out for as long as the finger stays down. A touch
 * released without a swipe goes to Tap, which chooses the attack. The handlers and Update share
 * the swipe reference point, the attack cooldown and the pickup state, so the finger must be
 * processed before the timers are advanced.
 */
#include "fighters/control/RDControlEasy.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/ui/GameInput.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDControlDelegate.h"
#include "fighters/held/RDItem.h"
#include "fighters/physics/PhysicWorld.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr float kEpsilon = 1.1920929e-7f;

// Lengths too small to divide by are returned as exactly 0, so callers can guard a division with a
// plain n > 0.
float Norm(b2Vec2 v)
{
    const float n = v.Length();
    return n < kEpsilon ? 0.0f : n;
}

b2Vec2 CameraPoint(const Finger& finger)
{
    return b2Vec2(finger.camX, finger.camY);
}

// Whether any joint circle touches a body whose first fixture is of the ground category.
bool TouchesGround(RDBone* bone)
{
    for (b2Body* body : bone->JointBodies()) {
        for (b2ContactEdge* ce = body->GetContactList(); ce != nullptr; ce = ce->next) {
            const b2Fixture* first = ce->other->GetFixtureList();
            // Box2D also lists contacts whose shapes don't touch yet, so both flags have to be
            // checked before one counts as ground.
            if (ce->contact->IsTouching() && ce->contact->IsEnabled() && first != nullptr &&
                (first->GetFilterData().categoryBits & 0x0010) != 0)
                return true;
        }
    }
    return false;
}

// A foot with no ground fixture counts as droppable too, so one free foot is enough to allow the
// drop.
bool Droppable(const b2Fixture* ground)
{
    return ground == nullptr || (ground->GetFilterData().categoryBits & 0x0020) != 0;
}

}  // namespace

// The threshold is scaled by the device's pixel density and compared with lengths multiplied by
// the zoom, so a swipe needs the same finger travel at any zoom.
RDControlEasy::RDControlEasy(GameContext* context)
    : camera(context != nullptr ? context->camera : nullptr), swipeThreshold(3.5f * DEVICE_DPI_RATIO)
{
    controlType = CONTROL_KIND_TOUCH;
}

void RDControlEasy::Reset()
{
    swiped = false;
    fingerActive = false;
    swipeCommand = 0;
}

void RDControlEasy::Draw(GameGraphic* /*graphic*/) {}

bool RDControlEasy::IsAlive() const
{
    return delegate->GetBone()->Health() > 0.0f;
}

// Decides whether a stored swipe command may act now: the fighter is anchored, or at rest without
// being frozen or in pain.
bool RDControlEasy::HasFooting() const
{
    RDBone* bone = delegate->GetBone();
    return bone->IsAnchored() ||
           (bone->IsResting() && bone->FreezeTimer() <= 0.0f && bone->PainTimer() <= 0.0f);
}

void RDControlEasy::WalkLike(float dx)
{
    // As the fighter's Move does; the swipe walks even where Move's own guards would differ.
    delegate->GetBone()->Walk(dx);
}

void RDControlEasy::Update(GameContext* context)
{
    if (!enabled || delegate == nullptr || context == nullptr || touches == nullptr)
        return;
    RDBone* bone = delegate->GetBone();
    if (bone == nullptr)
        return;
    GameInput* input = touches;
    ProcessFinger1(&input->fingers[0]);

    // A second finger coming down cancels the first one's gesture. With fingerActive off, lifting
    // the first finger no longer causes a tap.
    if (input->fingers[1].state == 1 && fingerActive) {
        fingerActive = false;
        swipeCommand = 0;
        if (bone->MoveDirection() != 0)
            delegate->StopMoving();
    }

    const float zoom = camera != nullptr ? camera->zoom : 1.0f;
    if (fingerActive) {
        const b2Vec2 d = fingerRelative - swipeReference;
        const float n = Norm(d);
        // While the finger is below the threshold, the reference creeps after it by 0.1 a call and
        // snaps to it once the gap is tiny. A slow drift therefore never adds up to a swipe; only
        // a quick movement outruns the creep.
        if (n * zoom < swipeThreshold) {
            if (n > 0.0f)
                swipeReference += (0.1f / n) * d;
            if (n * zoom < 0.1f)
                swipeReference = fingerRelative;
        }
    }

    // The command stays set while the finger is held, so a swipe made in the air takes effect on
    // landing, and a held upward swipe jumps again each time there is footing.
    if (swipeCommand != 0 && HasFooting()) {
        const bool alive = IsAlive();
        if (swipeCommand == 1 || swipeCommand == 2) {
            if (alive && bone->Striker() == nullptr)
                WalkLike(swipeCommand == 1 ? -1e9f : 1e9f);
        } else if (swipeCommand == 3) {
            if (alive) {
                bone->ForceStopMoving();
                bone->DoJump(JUMP_DIRECTED, 60.0f * jumpDirection);
                // Leaving here skips the timers below, so the cooldowns stand still on the frame
                // of a jump.
                return;
            }
        }
        if (bone->KeepsLying() && bone->MoveDirection() != 0 && alive)
            bone->KeepLying(false);
    }

    const float speed = bone->Physics() != nullptr ? bone->Physics()->speedFactor : 1.0f;
    const float step = context->frameFactor * speed;
    const bool strikeOver = bone->Striker() != nullptr && bone->StrikeTimer() <= 0.0f;
    // The cooldown ends at once if no strike is running or if the strike has just finished without
    // hitting anyone. After a hit, 4 minus this frame's step remains. strikeWasOver makes this
    // happen once per strike; without it the 4 would be set again on later frames.
    if (attackCooldown > 0.0f) {
        if (bone->Striker() == nullptr)
            attackCooldown = -step;
        else if (strikeOver && !strikeWasOver)
            attackCooldown = (bone->HitFighters().empty() ? 0.0f : 4.0f) - step;
        else
            attackCooldown -= step;
    }
    strikeWasOver = strikeOver;

    if (pickupWindow > 0.0f)
        pickupWindow -= step;

    // The strike that reached for an item is over, or never started, so picking up is switched off
    // again. If something is now held, a jump swiped in the meantime is released; otherwise a
    // window of 10 opens in which an upward swipe jumps at once.
    if (bone->Striker() == nullptr && pickupHand != 0) {
        pickupHand = 0;
        delegate->SetPickupItemAbility(false, false, false);
        if (delegate->GetUsingItem(BODY_NONE) != nullptr) {
            if (bone->JumpPending()) {
                bone->JumpToAim();
            } else {
                bone->ForceStopAttack();
                pickupWindow = 10.0f;
            }
        }
    }
}

// State 1 is a touch down and 2 a release; any other state counts as a move if the position
// changed. Points are kept relative to the camera centre, so a scrolling camera doesn't look like
// a swipe.
void RDControlEasy::ProcessFinger1(Finger* finger)
{
    const b2Vec2 at = CameraPoint(*finger);
    const b2Vec2 centre = camera != nullptr ? camera->centre : b2Vec2_zero;
    if (finger->state == 1) {
        swiped = false;
        fingerActive = true;
        touchDownPoint = at;
        swipeReference = at - centre;
        fingerRelative = at - centre;
    } else if (finger->state == 2) {
        Finger1TouchUp(at);
    } else if (finger->x != finger->prevX || finger->y != finger->prevY) {
        Finger1TouchMove(at);
    }
}

void RDControlEasy::Finger1TouchMove(b2Vec2 const& p)
{
    if (!fingerActive)
        return;
    const b2Vec2 centre = camera != nullptr ? camera->centre : b2Vec2_zero;
    const float zoom = camera != nullptr ? camera->zoom : 1.0f;
    fingerRelative = p - centre;
    const b2Vec2 d = fingerRelative - swipeReference;
    const float n = Norm(d);
    if (n * zoom < swipeThreshold)
        return;
    attackCooldown = 0.0f;
    swipeCommand = 0;
    swiped = true;
    // The next swipe is measured from here, so the player can change direction without lifting the
    // finger.
    swipeReference = fingerRelative;
    RDBone* bone = delegate->GetBone();
    const bool alive = IsAlive();
    const float a = std::atan2(d.y, d.x);
    const float deg = INVERT_ANGLE_RATIO;
    // The sectors are uneven: right covers -70 to 20 degrees, left mirrors it, up covers 20 to
    // 160, and down is the narrow rest around -90. A swipe along (1, 1) is at 45 degrees and
    // jumps, while (3, -3) at -45 still walks right.
    if (-70.0f * deg < a && a < 20.0f * deg) {
        swipeCommand = 2;
    } else if (a < -110.0f * deg || a > 160.0f * deg) {
        swipeCommand = 1;
    } else if (20.0f * deg < a && a < 160.0f * deg) {
        swipeCommand = 3;
        jumpDirection = (1.0f / n) * d;
        const bool striking = bone->Striker() != nullptr;
        if ((striking || pickupWindow > 0.0f) && alive) {
            // A swipe up during a strike can't jump yet, so the direction is stored as a far point
            // along it and the jump is queued for the strike's end. Within the pickup window it is
            // released right away.
            bone->AimJump(bone->Hip()->GetPosition() + 1000.0f * jumpDirection, 50.0f);
            if (striking)
                bone->JumpAfterStrike();
            if (pickupWindow > 0.0f)
                bone->JumpToAim();
        }
    } else {
        // Downward: drop through the platform underfoot, or lie down.
        delegate->StopMoving();
        if (bone->KeepsLying())
            return;
        const bool onGround = bone->IsAnchored() || TouchesGround(bone);
        if (onGround && (Droppable(bone->LeftGround()) || Droppable(bone->RightGround()))) {
            bone->PassThroughGround();
            if (alive && HasFooting()) {
                bone->ForceStopMoving();
                bone->DoJump(JUMP_DOWN, b2Vec2(0.0f, -50.0f));
                // As the fighter's own drop: off its rest, or the body's update later this
                // frame would clear the drop fixtures before the fall has begun.
                if (!bone->IsAnchored())
                    bone->LeaveRest();
            }
            // The rest of this touch is ignored, so one swipe drops through a single platform.
            fingerActive = false;
        } else if (alive) {
            // In the air just the wish to lie is recorded. Releasing the finger or starting to
            // walk withdraws it.
            if (bone->IsAnchored())
                bone->DoLying();
            bone->KeepLying(true);
        }
    }
}

// Lifting the finger ends walking and lying. It counts as a tap only if the touch made no swipe
// and the last attack's cooldown is over.
void RDControlEasy::Finger1TouchUp(b2Vec2 const& p)
{
    if (!fingerActive)
        return;
    fingerActive = false;
    swipeCommand = 0;
    RDBone* bone = delegate->GetBone();
    if (bone->MoveDirection() != 0)
        delegate->StopMoving();
    if (bone->KeepsLying() && IsAlive())
        bone->KeepLying(false);
    if (swiped || attackCooldown > 0.0f)
        return;
    Tap(p);
}

// Tries the choices in a fixed order: eat the touched item, swing what is held, pick up the item,
// and last strike with a limb. The target is touchDownPoint, which moves onto the item when eating
// or picking up, while p is used to compare the distances of hands and limbs.
void RDControlEasy::Tap(b2Vec2 const& p)
{
    RDBone* bone = delegate->GetBone();
    RDItem* held12 = delegate->GetUsingItem(BODY_LEFT_HAND_BLOCK);
    RDItem* held13 = delegate->GetUsingItem(BODY_RIGHT_HAND_BLOCK);
    const b2Vec2 reach(3.5f, 3.5f);
    RDItem* item = delegate->GetHittestItem(touchDownPoint - reach, touchDownPoint + reach);
    int attack = ATTACK_NONE;

    if (item != nullptr && item->IsEatable()) {
        const b2Vec2 head = bone->Head()->GetPosition();
        b2Vec2 v = item->GetPosition() - head;
        float L = v.Length();
        b2Vec2 direction(1.0f, 0.0f);
        // With the item exactly at the head there is no direction to normalise, so the default to
        // the right stays and L becomes 1.
        if (L < kEpsilon)
            L = 1.0f;
        else
            direction = (1.0f / L) * v;
        const b2Vec2 end = bone->GetEndAttackPoint(ATTACK_HEAD, direction, 1.0f);
        // The head is used just when its strike would reach beyond the item; otherwise the tap
        // falls through to the other choices.
        if (b2Distance(head, end) > L) {
            attack = ATTACK_HEAD;
            touchDownPoint = item->GetPosition();
        }
    }
    if (attack == ATTACK_NONE && (held12 != nullptr || held13 != nullptr)) {
        if (held12 != nullptr && held13 != nullptr) {
            // The hand farther from the tap swings.
            const float d4 = b2Distance(bone->LeftHand()->GetPosition(), p);
            const float d5 = b2Distance(bone->RightHand()->GetPosition(), p);
            attack = d4 <= d5 ? ATTACK_RIGHT_HAND : ATTACK_LEFT_HAND;
        } else {
            attack = held12 != nullptr ? ATTACK_LEFT_HAND : ATTACK_RIGHT_HAND;
        }
    }
    if (attack == ATTACK_NONE) {
        // Picking up is allowed before the free hand is looked up, and is withdrawn below if no
        // hand can reach the item.
        delegate->SetPickupItemAbility(true, true, false);
        const BodyTypeEnum hand = delegate->GetFreeHandToPickUpItem();
        if (item != nullptr && !item->IsEatable() && hand != BODY_NONE) {
            const AttackTypeEnum handReach = hand == BODY_LEFT_HAND_BLOCK ? ATTACK_LEFT_HAND : ATTACK_RIGHT_HAND;
            if (bone->CanHit(handReach, item->GetPosition(), 1.0f)) {
                // Update watches this field to notice the end of the reach and to switch picking
                // up off again.
                pickupHand = hand;
                touchDownPoint = item->GetPosition();
                delegate->SetPickupTarggetItem(item);
                attack = handReach;
            }
        }
    }
    if (attack == ATTACK_NONE) {
        delegate->SetPickupItemAbility(false, false, false);
        // The two candidate parts farthest from the tap; hands and elbows only when no item
        // lay under the finger.
        std::vector<int> candidates{BODY_LEFT_FOOT, BODY_RIGHT_FOOT, BODY_LEFT_KNEE, BODY_RIGHT_KNEE};
        if (item == nullptr) {
            for (int part : {BODY_LEFT_HAND, BODY_RIGHT_HAND, BODY_LEFT_ELBOW, BODY_RIGHT_ELBOW})
                candidates.push_back(part);
        }
        auto bodyOf = [&](int part) -> b2Body* {
            switch (part) {
            case BODY_LEFT_HAND: return bone->LeftHand();
            case BODY_RIGHT_HAND: return bone->RightHand();
            case BODY_LEFT_ELBOW: return bone->LeftElbow();
            case BODY_RIGHT_ELBOW: return bone->RightElbow();
            case BODY_LEFT_FOOT: return bone->LeftFoot();
            case BODY_RIGHT_FOOT: return bone->RightFoot();
            case BODY_LEFT_KNEE: return bone->LeftKnee();
            default: return bone->RightKnee();
            }
        };
        // The first pass finds the farthest part and the second the next one, skipping the first.
        int places[2] = {BODY_NONE, BODY_NONE};
        for (int k = 0; k < 2; ++k) {
            float best = -1.0f;
            for (int part : candidates) {
                if (k == 1 && part == places[0])
                    continue;
                const float d = b2Distance(bodyOf(part)->GetPosition(), p);
                if (d > best) {
                    best = d;
                    places[k] = part;
                }
            }
        }
        // Of the 11 rolls, 2 favour the knees, 1 the elbows, 4 the hands and 4 the feet. The
        // favoured pair counts only if one of the two farthest parts belongs to it; otherwise
        // either of them is taken at random. With an item under the finger, rolls 2 to 6 can't
        // match, since hands and elbows aren't candidates.
        const int r = std::rand() % 11;
        int pairA;
        if (r <= 1)
            pairA = BODY_LEFT_KNEE;
        else if (r == 2)
            pairA = BODY_LEFT_ELBOW;
        else if (r <= 6)
            pairA = BODY_LEFT_HAND;
        else
            pairA = BODY_LEFT_FOOT;
        // Relies on the right part's enum value following directly after the left one's.
        auto inPair = [&](int part) { return part == pairA || part == pairA + 1; };
        int part;
        if (inPair(places[0]))
            part = places[0];
        else if (inPair(places[1]))
            part = places[1];
        else
            part = places[std::rand() % 2];
        switch (part) {
        case BODY_LEFT_HAND: attack = ATTACK_LEFT_HAND; break;
        case BODY_RIGHT_HAND: attack = ATTACK_RIGHT_HAND; break;
        case BODY_LEFT_ELBOW: attack = ATTACK_LEFT_ELBOW; break;
        case BODY_RIGHT_ELBOW: attack = ATTACK_RIGHT_ELBOW; break;
        case BODY_LEFT_FOOT: attack = ATTACK_LEFT_FOOT; break;
        case BODY_RIGHT_FOOT: attack = ATTACK_RIGHT_FOOT; break;
        case BODY_LEFT_KNEE: attack = ATTACK_LEFT_KNEE; break;
        default: attack = ATTACK_RIGHT_KNEE; break;
        }
    }
    delegate->AttackControl(static_cast<AttackTypeEnum>(attack), touchDownPoint, 1.0f, false);
    // Blocks further taps while the strike runs, for a shorter time with the aura. Update, which
    // runs on after this, clears it at once if no strike was started.
    attackCooldown = bone->KiAura() ? 15.0f : 25.0f;
}
