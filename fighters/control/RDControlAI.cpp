/*
 * Drives a fighter through a state machine that is stepped once per Update. AI lets the defensive
 * steps run first, then StateControl picks a state from the nearest enemy, the distances and the
 * timers, and that state's handler acts through the delegate. Strikes, skill uses and pickups take
 * two phases: one call chooses the limb and aimPoint and sets strikeHold, and later calls wait for
 * it to run out before asking AttackControl to strike. LeaveState clears what the old state left
 * behind and sets the pauses before the next action. The draw methods read the same attackType,
 * aimPoint and strikingPart to show where the blow will go, and they also fade the marks.
 */
#include "fighters/control/RDControlAI.h"

#include "app/GameContext.h"
#include "app/Prefetch.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDTeleportEffect.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/AIMath.h"
#include "fighters/body/RDControlDelegate.h"
#include "fighters/held/RDItem.h"
#include "fighters/physics/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using AIMath::BoxOf;
using AIMath::PartBox;
using AIMath::Random01;
using AIMath::RandomRange;
using AIMath::Unit;

namespace {

// Gives null without a context, an image manager or the picture. The bot then still fights, since
// the draw methods test the sprites before using them.
std::unique_ptr<GameSprite> MakeSprite(GameContext* context, char const* name)
{
    if (context == nullptr || context->imageManager == nullptr)
        return nullptr;
    GameImage* image = context->imageManager->FindImage(name);
    return image != nullptr ? std::make_unique<GameSprite>(image) : nullptr;
}

// Drawn 1.5 units high; the width keeps the first arrow picture's aspect ratio.
void SizeArrow(GameSprite* sprite, b2Vec2 natural)
{
    if (sprite == nullptr)
        return;
    // A picture of 40 by 20 becomes 3 by 1.5; one with no height becomes a square of 1.5.
    const float w = natural.y > 0.0f ? 1.5f * natural.x / natural.y : 1.5f;
    sprite->size = b2Vec2(w, 1.5f);
}

// A missing fighter or one without a body counts as dead, so callers need no null test of their
// own.
bool IsDead(Ragdoll* fighter)
{
    return fighter == nullptr || fighter->GetBone() == nullptr || fighter->GetBone()->Health() <= 0.0f;
}

// The ground bit of a part's first fixture; dismemberment clears it on a severed part.
bool Attached(const b2Body* body)
{
    // A null body or one without fixtures counts as severed.
    const b2Fixture* f = body != nullptr ? body->GetFixtureList() : nullptr;
    return f != nullptr && (f->GetFilterData().maskBits & 0x0002) != 0;
}

}  // namespace

RDControlAI::RDControlAI(GameContext* ctx) : context(ctx)
{
    controlType = CONTROL_KIND_AI;
    // Fills the delay bases for level 0, so the timers have valid values before anyone sets a
    // level.
    UpdateAISpeed(0);
    arrowSprite = MakeSprite(ctx, "game_images/aiming_direct");
    arrowLightSprite = MakeSprite(ctx, "game_images/aiming_direct_light");
    // Both arrows take their size from the plain one, so the lit arrow can stand in for any dot of
    // the row without shifting it.
    const b2Vec2 natural = arrowSprite != nullptr ? arrowSprite->naturalSize : b2Vec2(1.0f, 1.0f);
    SizeArrow(arrowSprite.get(), natural);
    SizeArrow(arrowLightSprite.get(), natural);
    warningSprite = MakeSprite(ctx, "game_images/rdworld/fire_warning");
    blastSprite = MakeSprite(ctx, "game_images/rdworld/smack");
}

RDControlAI::~RDControlAI() = default;

// --- small queries ---

RDBone* RDControlAI::Bone() const { return delegate != nullptr ? delegate->GetBone() : nullptr; }

float RDControlAI::FrameFactor() const
{
    return context != nullptr ? context->frameFactor : FrameClock::FrameFactor();
}

// Time that passes for this bot in one frame: a fighter whose world speed is 0.5 sees its timers
// run at half pace.
float RDControlAI::Step() const { return FrameFactor() * speedFactor; }

// Distance at which a bare limb strike is tried. A height of 40 gives 70, or 84 with the ki skill.
// Needs a delegate with a body, as do the queries below.
float RDControlAI::Reach() const
{
    const float r = Bone()->Height() * 1.75f;
    return delegate->GetBendingType() == SKILL_KI ? r * 1.2f : r;
}

bool RDControlAI::Anchored() const { return Bone()->IsAnchored(); }
bool RDControlAI::Frozen() const { return Bone()->FreezeTimer() > 0.0f; }
bool RDControlAI::InPain() const { return Bone()->PainTimer() > 0.0f; }
bool RDControlAI::Attacking() const { return Bone()->Striker() != nullptr; }
bool RDControlAI::Alive() const { return Bone()->Health() > 0.0f; }

bool RDControlAI::FireOrLightningActive() const
{
    const SkillTypeEnum type = delegate->GetBendingType();
    return delegate->IsBending() && (type == SKILL_FIRE || type == SKILL_LIGHTNING);
}

// --- RDControl ---

void RDControlAI::SetDelegate(RDControlDelegate* fighter)
{
    delegate = fighter;
    if (delegate != nullptr && !paths.empty() && !linksBuilt)
        BuildLinks();
}

// Must be called while the fighter's body can still be read, as GetBone is asked for it here. The
// handlers use enemy and lockTarget without checking that they still exist, so both have to be
// dropped before the fighter goes.
void RDControlAI::GoodbyeRagdoll(Ragdoll* fighter)
{
    if (enemy == fighter)
        enemy = nullptr;
    if (lockTarget == fighter)
        lockTarget = nullptr;
    // A later fighter may be built where this one's body was: it must not count as pushed.
    if (fighter != nullptr)
        blasted.erase(std::remove(blasted.begin(), blasted.end(), fighter->GetBone()), blasted.end());
}

void RDControlAI::Reset()
{
    // Leaving a state may call StopMoving on the delegate, so without one nothing is reset.
    if (delegate != nullptr)
        LeaveState(AI_STATE_IDLE);
}

void RDControlAI::Update(GameContext* ctx)
{
    // A null argument keeps the context of an earlier call.
    if (ctx != nullptr)
        context = ctx;
    if (delegate == nullptr || Bone() == nullptr)
        return;
    // The bot's state and its body's are read all over this frame's work, each field on a
    // line of its own: they are asked for at once.
    PrefetchObject(this, sizeof *this);
    PrefetchObject(Bone(), sizeof(RDBone));
    // Read before AI, because the timers and the aim's movement are scaled with it during this
    // frame.
    speedFactor = Bone()->WorldSpeed();
    AI();
    // Rage drains at half pace while the fighter is frozen or in pain: from 10, a step of 1 leaves
    // 9.5 instead of 9. A value that falls below zero is set to zero on the next call.
    if (rage <= 0.0f)
        rage = 0.0f;
    else
        rage -= FrameFactor() * speedFactor * ((Frozen() || InPain()) ? 0.5f : 1.0f);
    // These two run for a dead fighter as well, since AI returns early without ending Update.
    BlastingUpdate();
    TeleportUpdate();
    // With two different limits the level is drawn anew every 180 to 300 calls; this timer counts
    // calls, not frame units. The limits may come in either order: 40 and 20 give 20 + 0..20, so
    // both ends can be drawn.
    if (levelMin != levelMax) {
        levelTimer -= 1.0f;
        if (levelTimer <= 0.0f) {
            levelTimer = 180.0f + static_cast<float>(std::rand() % 121);
            const int lo = std::min(levelMin, levelMax);
            const int hi = std::max(levelMin, levelMax);
            UpdateAISpeed(lo + std::rand() % (hi - lo + 1));
        }
    }
}

// --- tuning ---

void RDControlAI::UpdateAISpeed(int aiLevel)
{
    const int L = std::max(aiLevel, 0);
    // c is 1 at level 0, 0 at levelScale and negative above it, where the lower bounds below take
    // over. levelScale must not be 0.
    const float c = static_cast<float>(levelScale - L) / static_cast<float>(levelScale);
    level = L;
    const float attack = 170.0f * c + 30.0f;
    const float track = std::max(100.0f * c + 50.0f, 30.0f);
    const float skill = std::max(200.0f * c + 100.0f, 60.0f);
    const float strike = std::max(40.0f * c + 30.0f, 15.0f);
    const float thrown = std::max(40.0f * c + 60.0f, 30.0f);
    const float slash = std::max(55.0f * c + 45.0f, 30.0f);
    // Decides on which side of the limb choice the pause lies. With telegraph the limb is chosen
    // first and held for strikeReaction while the arrow shows it; without, the pause is attackWait
    // before the choice and the hold is short. The flag is read only when the level is set, so
    // changing it calls for another UpdateAISpeed.
    if (telegraph) {
        attackDelayBase = attack;
        attackWaitBase = 0.0f;
        strikeReaction = strike;
    } else {
        attackDelayBase = 0.0f;
        attackWaitBase = strike;
        strikeReaction = 15.0f;
    }
    trackDelayBase = track;
    skillDelayBase = skill;
    throwReaction = thrown;
    slashReaction = slash;
    // Zero stays zero; the product is the same for every other value.
    const float k = 0.8888889f;
    attackDelayBase *= k;
    attackWaitBase *= k;
    strikeReaction *= k;
    trackDelayBase *= k;
    skillDelayBase *= k;
    throwReaction *= k;
    slashReaction *= k;
}

// --- states ---

void RDControlAI::LeaveState(AIStateEnum next)
{
    // The cleanup depends on the state being left, not on the next one, and it runs even when both
    // are the same. Callers that want other delays must set them after this call, or they are
    // overwritten here.
    switch (state) {
    case AI_STATE_TRACKING:
        delegate->StopMoving();
        break;
    case AI_STATE_ATTACK:
        attackType = ATTACK_NONE;
        reaim = false;
        attackDelay = attackDelayBase;
        break;
    case AI_STATE_SKILL:
        attackType = ATTACK_NONE;
        throwing = slashing = false;
        attackDelay = attackDelayBase;
        skillDelay = skillDelayBase;
        break;
    case AI_STATE_PICKUP:
        attackType = ATTACK_NONE;
        attackDelay = attackDelayBase;
        skillDelay = skillDelayBase;
        delegate->StopMoving();
        break;
    default:
        break;
    }
    previousState = state;
    state = next;
}

// LeaveState plus the pause that belongs to the state entered. The random 0 to 30 added to
// trackDelay keeps bots that start tracking together from setting off in the same frame.
void RDControlAI::ChangeState(AIStateEnum next)
{
    LeaveState(next);
    if (next == AI_STATE_ATTACK)
        attackWait = attackWaitBase;
    else if (next == AI_STATE_TRACKING)
        trackDelay = trackDelayBase + static_cast<float>(std::rand() % 31);
}

void RDControlAI::AI()
{
    RDBone* bone = Bone();
    // Read first, as the distances in this frame's decisions are measured from it.
    ownPosition = delegate->GetPosition();
    if (!Alive()) {
        if (state != AI_STATE_INACTIVE)
            LeaveState(AI_STATE_INACTIVE);
        return;
    }
    // A fighter that lives again starts from idle directly, without the cleanup or delays of
    // LeaveState.
    if (state == AI_STATE_INACTIVE)
        state = previousState = AI_STATE_IDLE;

    HoldBackIfNeeded();
    DefendProcess();
    FearingProcess();

    // No decision is made while the bot flees, strikes, is frozen or hurts. The state and its
    // chosen limb stay as they are, and the timers below keep running, so a hold can run out in
    // the meantime.
    if (fleeTimer <= 0.0f && !Attacking() && !Frozen() && !InPain()) {
        StateControl();
        switch (state) {
        case AI_STATE_TRACKING: Tracking(); break;
        case AI_STATE_ATTACK: Attack(); break;
        case AI_STATE_SKILL: UsingSkill(); break;
        case AI_STATE_PICKUP: PickUpItem(); break;
        default: break;
        }
    }

    // Stands outside the test above because a chain is continued while a strike is running, when
    // the handlers are skipped.
    ComboUpdate();
    BlastingProcess();
    LockTargetIfNeeded();

    // The target is forgotten when the bot is stopped or the enemy has died or lost its control.
    // StateControl looks for a new one the next time it runs.
    if (Frozen() || InPain() ||
        (enemy != nullptr && (IsDead(enemy) || !enemy->controlEnabled))) {
        enemy = nullptr;
        lockTarget = nullptr;
    }
    if (bone->AirTime() <= 0.0f)
        flyAttack = false;

    // Timers are not stopped at zero; readers test for zero or below. A timer set earlier in this
    // frame already loses its first step here.
    const float step = Step();
    for (float* timer : {&attackDelay, &attackWait, &skillDelay, &trackDelay, &strikeHold, &defenceDelay,
                         &comboCooldown, &flyTimer, &guardCooldown, &guardTime, &dodgeCooldown})
        *timer -= step;
}

// Nearest controllable fighter inside the allowed area and within sightRange, or null. The area's
// edges count as inside, and at equal distance the first one listed wins.
Ragdoll* RDControlAI::FindNearestEnemy()
{
    Ragdoll* best = nullptr;
    float bestDistance = 0.0f;
    KeptList<Ragdoll> targets(keptTargets);
    delegate->CollectTargetRagdolls(*targets);
    for (Ragdoll* fighter : *targets) {
        if (fighter == nullptr || !fighter->controlEnabled)
            continue;
        const b2Vec2 p = fighter->GetPosition();
        if (p.x < areaMin.x || p.y < areaMin.y || p.x > areaMax.x || p.y > areaMax.y)
            continue;
        const float d = b2Distance(p, ownPosition);
        if (d > sightRange)
            continue;
        if (best == nullptr || d < bestDistance) {
            best = fighter;
            bestDistance = d;
        }
    }
    return best;
}

// Chooses the state for this frame. The order matters: skills are tried before limb strikes, and
// both before items, and each later block reads the state again because an earlier one may have
// changed it.
void RDControlAI::StateControl()
{
    RDBone* bone = Bone();
    Ragdoll* found = FindNearestEnemy();
    // Without an enemy a strike under preparation is dropped too, and items are not looked for.
    if (found == nullptr) {
        enemy = nullptr;
        LeaveState(AI_STATE_IDLE);
        return;
    }
    enemy = found;
    targetPoint = enemy->GetPosition();
    RDBone* enemyBone = enemy->GetBone();

    // An enemy that still hurts is not worth a ranged shot yet.
    if (enemyBone->PainTimer() > bone->Tuning().hitStun && skillDelay < enemyBone->PainTimer() + 60.0f && !weaponTempo)
        skillDelay = enemyBone->PainTimer() + 60.0f;

    // A bot stuck at rest while it means to move jumps toward the enemy at 45 degrees.
    if (state != AI_STATE_IDLE && bone->IsResting() && !Frozen() && !InPain() &&
        (!Anchored() || bone->MoveDirection() != 0)) {
        const float dx = targetPoint.x - ownPosition.x;
        delegate->Jump(JUMP_DIRECTED, 60.0f * Unit(b2Vec2(dx, std::fabs(dx))));
    }

    // The ranges below follow from these. At a height of 40, reach is 70: a standing strike starts
    // under 70, and a jumping one is tried up to 1.75 * 40 + 70 = 140.
    const float d = b2Distance(targetPoint, ownPosition);
    const float H = bone->Height();
    const float reach = Reach();
    const bool idleOrTracking = state == AI_STATE_IDLE || state == AI_STATE_TRACKING;

    if (idleOrTracking && skillDelay <= 0.0f) {
        RDItem* left = delegate->GetUsingItem(BODY_LEFT_HAND_BLOCK);
        RDItem* right = delegate->GetUsingItem(BODY_RIGHT_HAND_BLOCK);
        const bool throwable = (left != nullptr && left->IsThrowItem()) || (right != nullptr && right->IsThrowItem());
        // A throw or a fire or lightning skill is taken up to 85 units away, ahead of any jump.
        if (d <= 85.0f && (throwable || FireOrLightningActive())) {
            LeaveState(AI_STATE_SKILL);
        } else if (CanSlash(d)) {
            LeaveState(AI_STATE_SKILL);
        } else if (CanSlash(d - 1.75f * H) && TryFlyAttack()) {
            flyAttack = true;
            LeaveState(AI_STATE_SKILL);
        }
    }

    if ((state == AI_STATE_IDLE || state == AI_STATE_TRACKING) && !weaponTempo) {
        // Targets more than 0.6 heights below are left to tracking.
        if (d <= 1.75f * H + reach && targetPoint.y > ownPosition.y - 0.6f * H) {
            if (d < reach) {
                LeaveState(AI_STATE_ATTACK);
                attackWait = attackWaitBase;
            } else if (TryFlyAttack()) {
                flyAttack = true;
                LeaveState(AI_STATE_ATTACK);
                // Lets the jump carry the bot closer before Attack chooses a limb and an aim
                // point.
                attackWait = 20.0f;
                strikeHold = 20.0f;
            }
        }
    }

    if (state == AI_STATE_TRACKING) {
        RDItem* item = GetNearestItem();
        const bool handsEmpty = delegate->GetUsingItem(BODY_LEFT_HAND_BLOCK) == nullptr &&
                                delegate->GetUsingItem(BODY_RIGHT_HAND_BLOCK) == nullptr;
        // An item within one height is picked up at once if the bot stands with empty hands; one
        // farther off has to pass CanGoToPickItem.
        if (item != nullptr && Anchored() && handsEmpty && b2Distance(item->GetPosition(), ownPosition) <= H) {
            LeaveState(AI_STATE_PICKUP);
            attackDelay = 30.0f;
        } else if (CanGoToPickItem(item)) {
            // Tracking runs right after this in the same frame and walks to targetPoint, so this
            // turns the walk toward the item. The next StateControl puts the enemy's position back
            // first.
            targetPoint = item->GetPosition();
        }
    }

    if (state == AI_STATE_ATTACK || slashing) {
        // The attack is given up only while no limb is chosen. The margin keeps the bot from
        // switching back and forth: with a reach of 70 it starts under 70 and gives up beyond 84.
        if (attackType == ATTACK_NONE && d > reach * 1.2f && Anchored()) {
            ChangeState(AI_STATE_TRACKING);
            // Follows sooner than after a normal change to tracking, and must come after
            // ChangeState, which sets the full delay.
            trackDelay = std::min(trackDelay, 30.0f);
        }
    }

    // Idle is only a passing state: whatever did not become an attack or a skill goes on tracking.
    if (state == AI_STATE_IDLE)
        ChangeState(AI_STATE_TRACKING);
}

bool RDControlAI::CanSlash(float d)
{
    if (enemy == nullptr || enemy->GetPosition().y < ownPosition.y - 0.6f * Bone()->Height())
        return false;
    const float reach = Reach();
    for (BodyTypeEnum hand : {BODY_LEFT_HAND_BLOCK, BODY_RIGHT_HAND_BLOCK}) {
        RDItem* item = delegate->GetUsingItem(hand);
        if (item != nullptr && d < reach + 0.8f * item->GetMeleeDistance())
            return true;
    }
    return false;
}

bool RDControlAI::TryFlyAttack()
{
    if (flyTimer > 0.0f)
        return false;
    // Set before the roll, so a failed roll also blocks the next 30 units. Otherwise the chance
    // would be rolled on each frame and soon succeed.
    flyTimer = 30.0f;
    if (Random01() > flyChance)
        return false;
    // Aims at the midpoint to the target, raised by the reach. A target 100 to the right with a
    // reach of 70 gives (50, 70), scaled to a jump of about (34.9, 48.8).
    const b2Vec2 h = 0.5f * (targetPoint - ownPosition);
    delegate->Jump(JUMP_DIRECTED, 60.0f * Unit(b2Vec2(h.x, h.y + Reach())));
    return true;
}

// On a map with ledges the walk follows the route search; without them the bot goes straight along
// x. There only the x distance decides, so a target right overhead causes no walking.
void RDControlAI::Tracking()
{
    if (trackDelay > 0.0f)
        return;
    const float reach = Reach();
    if (!paths.empty()) {
        GotoTargetAdvance(targetPoint, reach);
        return;
    }
    const b2Vec2 d = targetPoint - ownPosition;
    if (std::fabs(d.x) > reach * 0.5f && d.Length() > reach * 0.5f)
        delegate->Move(d.x);
}

void RDControlAI::Attack()
{
    if (enemy == nullptr)
        return;
    RDBone* bone = Bone();
    // First phase: once both pauses are over, picks the limb and the aim point. If no limb fits,
    // attackType stays ATTACK_NONE and the choice is made again on the next frame.
    if (attackType == ATTACK_NONE) {
        if (attackDelay > 0.0f || attackWait > 0.0f)
            return;
        const PartBox box = BoxOf(enemy->GetBone());
        const b2Vec2 M = box.Centre();
        attackType = OptimizeAttack(M);
        if (attackType == ATTACK_NONE)
            return;
        // Further links of a combo strike without a hold.
        strikeHold = comboActive ? 0.0f : strikeReaction;
        strikingPart = AIMath::PartOfAttack(bone, attackType);
        // A limb already inside the enemy's box aims at the centre. Otherwise the height is random
        // in the upper three quarters: a box from 0 to 40 has its centre at 20 and gives 10 to 40.
        aimPoint.x = M.x;
        aimPoint.y = box.Contains(strikingPart->GetPosition()) ? M.y
                                                                : RandomRange(0.5f * (M.y + box.lower.y), box.upper.y);
        if (telegraph) {
            arrowLightIndex = 0.0f;
            arrowAlpha = 1.0f;
        }
    }
    if (strikeHold > 0.0f)
        return;
    // Set by ComboUpdate: the last hit has moved the enemy, so the point is taken from its box as
    // it is now, not as it was when the limb was chosen.
    if (reaim) {
        const PartBox box = BoxOf(enemy->GetBone());
        const b2Vec2 M = box.Centre();
        if (box.Contains(strikingPart->GetPosition()))
            aimPoint = M;
        else
            aimPoint = b2Vec2(M.x, RandomRange(0.5f * (M.y + box.lower.y), box.upper.y));
    }
    // A refused strike leaves the state and the limb unchanged, so it is asked for again on the
    // next frame.
    if (delegate->AttackControl(attackType, aimPoint, 1.0f, true))
        LeaveState(AI_STATE_IDLE);
}

// Picks the limb for a strike at the aim point, or ATTACK_NONE when fewer than two limbs are
// usable and the roll finds none. A roll chooses the kind of limb, which must then be among the
// three farthest from the aim. Parts are numbered as in BodyTypeEnum: 4 and 5 hands, 6 and 7
// elbows, 8 and 9 feet, 10 and 11 knees.
AttackTypeEnum RDControlAI::OptimizeAttack(b2Vec2 const& aim)
{
    RDBone* bone = Bone();
    std::vector<int> places;
    for (int part : {10, 11, 8, 9, 4, 5, 6, 7}) {
        if (AttackPartAvailable(static_cast<BodyTypeEnum>(part)))
            places.push_back(part);
    }
    const size_t n = places.size();
    const size_t k = std::min<size_t>(3, n);
    auto distance = [&](int part) { return b2Distance(AIMath::PartBody(bone, part)->GetPosition(), aim); };
    // Sorts only as far as needed: the first k places end up holding the parts farthest from the
    // aim, the farthest first. The rest stay unsorted.
    for (size_t p = 0; p < k; ++p) {
        size_t best = p;
        for (size_t q = p + 1; q < n; ++q) {
            if (distance(places[q]) > distance(places[best]))
                best = q;
        }
        std::swap(places[p], places[best]);
    }
    auto inFirst = [&](int part) {
        for (size_t p = 0; p < k; ++p) {
            if (places[p] == part)
                return true;
        }
        return false;
    };
    // The one of the pair that lies farther from the aim, or 0 if neither is among the first k.
    auto firstOf = [&](int a, int b) {
        for (size_t p = 0; p < k; ++p) {
            if (places[p] == a || places[p] == b)
                return places[p];
        }
        return 0;
    };
    auto isCandidate = [&](int part) { return std::find(places.begin(), places.end(), part) != places.end(); };
    // A limb points the wrong way when its lower segment already points at the aim and away
    // from the body: it would strike with its back.
    auto pointsAway = [&](int joint, int tip, b2Body* root) {
        const b2Vec2 j = AIMath::PartBody(bone, joint)->GetPosition();
        const b2Vec2 f = AIMath::PartBody(bone, tip)->GetPosition() - j;
        return b2Dot(f, aim - j) > 0.0f && b2Dot(f, j - root->GetPosition()) > 0.0f;
    };
    auto elbowUnsuitable = [&](int elbow) {
        const b2Vec2 to = aim - AIMath::PartBody(bone, elbow)->GetPosition();
        // atan2 with x first measures the angle from straight up, and 0.7854 is 45 degrees. An aim
        // at (10, 20) from the elbow gives 0.46 and is too steep; (20, 10) gives 1.11 and passes.
        const float fromUp = std::fabs(std::atan2(to.x, to.y));
        return fromUp < 0.7854f || pointsAway(elbow, elbow - 2, bone->Neck());
    };

    int chosen = 0;
    // Elbows and knees come up once in six rolls each, hands and feet twice each.
    switch (std::rand() % 6) {
    case 1: {
        const bool bad6 = elbowUnsuitable(6);
        const bool bad7 = elbowUnsuitable(7);
        if (bad6 && !bad7)
            chosen = inFirst(7) ? 7 : 0;
        else if (bad7 && !bad6)
            chosen = inFirst(6) ? 6 : 0;
        else if (!bad6 && !bad7)
            chosen = firstOf(6, 7);
        break;
    }
    case 0: {
        // The candidate test comes first because it ensures that the knee and its foot are there
        // before pointsAway reads them.
        const bool bad10 = !isCandidate(10) || pointsAway(10, 8, bone->Hip());
        if (bad10)
            chosen = (isCandidate(11) && inFirst(11)) ? 11 : 0;
        else
            chosen = firstOf(10, 11);
        break;
    }
    case 2:
    case 3:
        chosen = firstOf(4, 5);
        break;
    default:
        chosen = firstOf(8, 9);
        break;
    }
    // When the roll finds no limb, one of the two farthest parts is taken at random. With n at
    // least 2, both places are sorted.
    if (chosen == 0) {
        if (n < 2)
            return ATTACK_NONE;
        chosen = places[static_cast<size_t>(std::rand() % 2)];
    }
    // Attack types run two below the part numbers: left hand 4 becomes 2, right knee 11 becomes 9.
    return static_cast<AttackTypeEnum>(chosen - 2);
}

bool RDControlAI::AttackPartAvailable(BodyTypeEnum part)
{
    RDBone* bone = Bone();
    if (!Attached(AIMath::PartBody(bone, part)))
        return false;
    // An elbow or knee also needs its hand or foot, numbered two lower, to be still attached.
    if (part == BODY_LEFT_ELBOW || part == BODY_RIGHT_ELBOW || part == BODY_LEFT_KNEE || part == BODY_RIGHT_KNEE) {
        if (!Attached(AIMath::PartBody(bone, part - 2)))
            return false;
    }
    const bool leftArm = part == BODY_LEFT_HAND || part == BODY_LEFT_ELBOW;
    const bool rightArm = part == BODY_RIGHT_HAND || part == BODY_RIGHT_ELBOW;
    if (!leftArm && !rightArm)
        return true;
    RDItem* left = delegate->GetUsingItem(BODY_LEFT_HAND_BLOCK);
    RDItem* right = delegate->GetUsingItem(BODY_RIGHT_HAND_BLOCK);
    // A hand that holds something does not punch, a two-handed weapon takes both arms, and an
    // active fire or lightning skill does so too. Legs have already passed above, so an armed bot
    // can still kick.
    if ((leftArm ? left : right) != nullptr)
        return false;
    if ((left != nullptr && left->Is2HandWeapon()) || (right != nullptr && right->Is2HandWeapon()))
        return false;
    return !FireOrLightningActive();
}

void RDControlAI::UsingSkill()
{
    RDBone* bone = Bone();
    if (enemy == nullptr) {
        LeaveState(AI_STATE_IDLE);
        return;
    }
    // First phase: picks the weapon or skill hand, the aim and the hold, then returns, so the
    // strike comes on a later frame at the earliest.
    if (attackType == ATTACK_NONE) {
        // Outside a jump attack the bot waits until it stands.
        if (!flyAttack && !Anchored())
            return;
        RDItem* weapon = nullptr;
        RDItem* item = delegate->GetUsingItem(BODY_NONE);
        if (item != nullptr) {
            const BodyTypeEnum hand = delegate->GetRDPartHoldingItem(item);
            RDItem* other = delegate->GetUsingItem(hand == BODY_LEFT_HAND_BLOCK ? BODY_RIGHT_HAND_BLOCK
                                                                                : BODY_LEFT_HAND_BLOCK);
            // The same item can be reported for both hands; it must not count as a second weapon.
            if (other == item)
                other = nullptr;
            float d = b2Distance(targetPoint, ownPosition);
            // The same allowance for the jump as in StateControl, so the weapon that justified the
            // jump is found in reach again here.
            if (flyAttack)
                d -= 1.75f * bone->Height();
            const float reach = Reach();
            // An item in melee range comes before a throw, and the other hand's item before the
            // first one's.
            if (other != nullptr && d < reach + 0.8f * other->GetMeleeDistance())
                weapon = other;
            else if (d < reach + 0.8f * item->GetMeleeDistance())
                weapon = item;
            else if (item->IsThrowItem())
                weapon = item;
            else if (other != nullptr && other->IsThrowItem())
                weapon = other;
        }
        if (weapon != nullptr) {
            attackType = delegate->GetRDPartHoldingItem(weapon) == BODY_LEFT_HAND_BLOCK ? ATTACK_LEFT_HAND
                                                                                       : ATTACK_RIGHT_HAND;
        } else if (FireOrLightningActive()) {
            attackType = (std::rand() % 2) == 0 ? ATTACK_LEFT_HAND : ATTACK_RIGHT_HAND;
        } else {
            LeaveState(AI_STATE_IDLE);
            return;
        }

        strikingPart = AIMath::PartOfAttack(bone, attackType);
        const PartBox box = BoxOf(enemy->GetBone());
        aimPoint = box.Contains(strikingPart->GetPosition()) ? box.Centre() : box.RandomPoint();
        // A throwable item is handled as a throw even when it was picked for being in melee range.
        // Throws and skills show the red warning, slashes the arrow.
        if (weapon == nullptr || weapon->IsThrowItem()) {
            throwing = true;
            strikeHold = throwReaction;
            warningAlpha = 1.0f;
        } else {
            slashing = true;
            strikeHold = slashReaction;
            arrowLightIndex = 0.0f;
            if (!weaponTempo)
                arrowAlpha = 1.0f;
        }
        if (warningSprite != nullptr) {
            warningSprite->size = b2Vec2(warningStartSize, warningStartSize);
            warningSprite->position = aimPoint;
        }
        if (FireOrLightningActive() || (weapon != nullptr && weapon->CanLockTarget()) ||
            (weapon != nullptr && weapon->IsThrowItem() && delegate->IsBending())) {
            // LockTargetIfNeeded now moves aimPoint after the enemy during the hold.
            lockTarget = enemy;
            lockPoint = aimPoint;
        }
        // Fits the hold to the time in the air: 88.9 is cut to 50 and 26.7 raised to 30.
        if (flyAttack)
            strikeHold = std::min(std::max(strikeHold, 30.0f), 50.0f);
        return;
    }

    if (strikeHold > 0.0f)
        return;
    b2Vec2 point = aimPoint;
    RDItem* held = delegate->GetUsingItem(attackType == ATTACK_LEFT_HAND ? BODY_LEFT_HAND_BLOCK
                                                                        : BODY_RIGHT_HAND_BLOCK);
    // An empty hand, as with a fire or lightning skill, has no firing speed, so the strike goes to
    // aimPoint itself.
    const float s = held != nullptr ? held->GetFiringSpeed() : 0.0f;
    if (s > 0.0f) {
        const b2Vec2 from = held->GetPosition();
        const b2Vec2 toAim = aimPoint - from;
        // Within 45 degrees of straight up or down the shot is aimed straight.
        if (std::fabs(toAim.x) > std::fabs(toAim.y)) {
            const PartBox box = BoxOf(enemy->GetBone());
            const float quarter = 0.25f * enemy->GetBone()->Height();
            // The band of heights that counts as a hit: a quarter of the enemy's height around the
            // aim, cut to its box.
            const float top = std::min(aimPoint.y + quarter, box.upper.y);
            const float bottom = std::max(aimPoint.y - quarter, box.lower.y);
            const float sign = toAim.x >= 0.0f ? 1.0f : -1.0f;
            const float gravity = bone->World() != nullptr ? bone->World()->GetGravity().y : -50.0f;
            // Gravity is negative, and the item's own balance is added to it, so a positive
            // balance flattens the arc.
            const float fall = gravity + held->GetGravityBallance();
            const float rad = 3.1416f / 180.0f;
            float lo = -45.0f * rad;
            float hi = 45.0f * rad;
            // Halves the span of angles until it is 3 degrees or less: 90, 45, 22.5, 11.25, 5.6,
            // 2.8, so at most five tries. If none lands in the band, the last one tried is used.
            while (hi - lo > 3.0f * rad) {
                const float a = 0.5f * (lo + hi);
                const b2Vec2 u(sign * std::cos(a), std::sin(a));
                // The shot leaves from the end of the arm, which depends on the angle, so it is
                // computed anew on each try. That point is also what AttackControl gets, in place
                // of the target.
                const b2Vec2 start = bone->GetEndAttackPoint(attackType, u, 0.4f);
                point = start;
                // Height at the target's x. At speed 100 and angle 0 over 50 units, t is 0.5, and
                // a fall of -50 lowers the shot by 6.25. The division is sound because angles stay
                // within 45 degrees, where u.x is never near 0.
                const float t = std::fabs(start.x - aimPoint.x) / std::fabs(u.x * s);
                const float y = start.y + u.y * s * t + t * t * fall * 0.5f;
                if (y > top) {
                    hi = a;
                } else {
                    lo = a;
                    if (y >= bottom)
                        break;
                }
            }
        }
    }
    if (delegate->AttackControl(attackType, point, 1.0f, true)) {
        LeaveState(AI_STATE_IDLE);
        // Keeps this strike from opening a combo: ComboUpdate arms it again only when no strike is
        // running.
        comboReady = false;
    }
}

RDItem* RDControlAI::GetNearestItem()
{
    const bool weapons = delegate->CanPickupItem();
    const bool food = delegate->CanPickupFood();
    RDItem* best = nullptr;
    float bestDistance = 0.0f;
    KeptList<RDItem> items(keptItems);
    delegate->CollectUsableItems(*items);
    for (RDItem* item : *items) {
        if (item == nullptr)
            continue;
        // Food is judged only by the food rule, even if it is a weapon too; things that are
        // neither are skipped.
        const bool wanted = item->IsEatable() ? food : (item->IsWeapon() && weapons);
        if (!wanted)
            continue;
        const float d = b2Distance(item->GetPosition(), ownPosition);
        if (best == nullptr || d < bestDistance) {
            best = item;
            bestDistance = d;
        }
    }
    return best;
}

bool RDControlAI::CanGoToPickItem(RDItem* item)
{
    if (item == nullptr || delegate->GetUsingItem(BODY_LEFT_HAND_BLOCK) != nullptr ||
        delegate->GetUsingItem(BODY_RIGHT_HAND_BLOCK) != nullptr)
        return false;
    const float reach = Reach();
    const float d = b2Distance(item->GetPosition(), ownPosition);
    // The item must still lie there on arrival: at distance 100 it needs more than 180 of
    // groundLife left.
    if (d > 3.0f * reach || d * 1.5f + 30.0f > item->groundLife)
        return false;
    if (enemy == nullptr)
        return true;
    const float e = b2Distance(enemy->GetPosition(), ownPosition);
    // Goes only if the enemy leaves room and the item is not far behind it. With a reach of 70 and
    // an enemy at 120, which is over 105, an item is worth it under 240, though the test above
    // already stops at 210.
    return e >= 1.5f * reach && d < 2.0f * e;
}

void RDControlAI::PickUpItem()
{
    RDBone* bone = Bone();
    // Looked up again on each frame, so a vanished item ends the pickup and a nearer one replaces
    // the old.
    RDItem* item = GetNearestItem();
    const bool handInUse = delegate->GetUsingItem(BODY_LEFT_HAND_BLOCK) != nullptr ||
                           delegate->GetUsingItem(BODY_RIGHT_HAND_BLOCK) != nullptr;
    if (item == nullptr || !Anchored() || handInUse ||
        b2Distance(item->GetPosition(), ownPosition) > 2.0f * bone->Height()) {
        LeaveState(AI_STATE_IDLE);
        return;
    }
    if (attackType == ATTACK_NONE) {
        const float reach = Reach();
        const b2Vec2 d = item->GetPosition() - ownPosition;
        if (d.Length() > reach) {
            if (std::fabs(d.x) > reach)
                delegate->Move(d.x);
            return;
        }
        delegate->StopMoving();
        // The pause StateControl set on entering, spent standing within reach.
        if (attackDelay > 0.0f)
            return;
        if (item->IsEatable()) {
            attackType = ATTACK_HEAD;
        } else {
            const BodyTypeEnum hand = delegate->GetFreeHandToPickUpItem();
            if (hand == BODY_LEFT_HAND_BLOCK) {
                attackType = ATTACK_LEFT_HAND;
            } else if (hand == BODY_RIGHT_HAND_BLOCK) {
                attackType = ATTACK_RIGHT_HAND;
            } else {
                LeaveState(AI_STATE_IDLE);
                return;
            }
        }
        strikingPart = AIMath::PartOfAttack(bone, attackType);
        aimPoint = item->GetPosition();
        strikeHold = 30.0f;
        return;
    }
    // Follows an item that is still moving while the hold runs.
    aimPoint = item->GetPosition();
    if (strikeHold > 0.0f)
        return;
    // Named before the strike starts, so the reaching limb has its item from the outset.
    delegate->SetPickupTarggetItem(item);
    if (delegate->AttackControl(attackType, aimPoint, 1.0f, true)) {
        // The reach for an item is no strike: it hits nobody.
        bone->BlockStrike();
        LeaveState(AI_STATE_IDLE);
        // Must follow LeaveState, which sets the full skill delay; this way a fresh weapon can be
        // used soon.
        skillDelay = 30.0f;
        comboReady = false;
    }
}

// Chains further strikes onto one that has landed. A chain starts by chance, cuts each landed
// strike short to make room for the next, and ends when a strike misses or the links are used up.
void RDControlAI::ComboUpdate()
{
    if (!comboEnabled || enemy == nullptr)
        return;
    RDBone* bone = Bone();
    if (!Attacking())
        comboReady = true;
    if (!comboActive) {
        // comboReady is cleared whatever the roll gives, so one strike gets one roll, however many
        // frames its hit lasts.
        if (comboReady && comboCooldown <= 0.0f && Attacking() && !bone->HitFighters().empty()) {
            comboActive = Random01() < comboChance;
            comboReady = false;
            // One further strike, or two in one case out of eleven.
            comboLeft = (std::rand() % 11) == 0 ? 2 : 1;
        }
        return;
    }
    // The chain stays active until its last strike is under way, since Attack skips the hold only
    // while comboActive is set. Then the cooldown begins.
    if (comboLeft < 1) {
        if (state != AI_STATE_ATTACK && Attacking()) {
            comboActive = false;
            comboCooldown = 120.0f;
        }
        return;
    }
    // Between two links of the chain no strike runs: wait for the next one.
    if (!Attacking())
        return;
    // Nobody hit so far: the chain waits until the strike's time is up and then breaks off,
    // without a cooldown.
    if (bone->HitFighters().empty()) {
        if (bone->StrikeTimer() <= 0.0f)
            comboActive = false;
        return;
    }
    // AI skips the handlers while a strike runs, so the landed one must end before Attack can
    // choose the next limb.
    bone->ForceStopAttack();
    // With this plug-in the victim keeps only 0.3 of its speed, so 10 becomes 3 and it does not
    // fly out of reach of the next link.
    if (delegate->GetPlugin(PLUGIN_STRONG_ATTACK) != nullptr && enemy->GetBone() != nullptr)
        AIMath::KeepVelocity(enemy->GetBone(), 0.3f);
    LeaveState(AI_STATE_ATTACK);
    // These follow LeaveState because leaving an attack sets attackDelay and clears reaim.
    attackDelay = attackWait = 0.0f;
    reaim = true;
    comboLeft -= 1;
}

void RDControlAI::LockTargetIfNeeded()
{
    if (lockTarget == nullptr)
        return;
    // The lock lasts as long as the warning is fully shown; DrawWarning starts to fade it once
    // attackType is cleared.
    if (warningAlpha < 0.999f || lockTarget->GetBone() == nullptr) {
        lockTarget = nullptr;
        return;
    }
    const PartBox box = BoxOf(lockTarget->GetBone());
    // A new point is drawn only when the enemy has left both the aim and the old goal. Drawing one
    // on each frame would make the aim wander.
    if (!box.Contains(aimPoint) && !box.Contains(lockPoint)) {
        const bool partInside = strikingPart != nullptr && box.Contains(strikingPart->GetPosition());
        lockPoint = partInside ? box.Centre() : box.RandomPoint();
    }
    const b2Vec2 goal = lockPoint;
    const float step = FrameFactor() * 0.4f * speedFactor;
    const b2Vec2 d = goal - aimPoint;
    // Moves 0.4 per unit of time and rests within three steps of the goal, so the aim neither
    // overshoots nor trembles around it.
    if (d.Length() > 3.0f * step)
        aimPoint += step * Unit(d);
}

// --- drawing ---

void RDControlAI::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    // Paired with PopColor below: the marks change the colour, and the caller's must come back.
    graphic->PushColor();
    DrawAiming(graphic);
    DrawWarning(graphic);
    DrawBlast(graphic);
    for (auto& effect : teleportEffects)
        effect->Draw(graphic);
    graphic->PopColor();
}

void RDControlAI::DrawAiming(GameGraphic* graphic)
{
    if (arrowAlpha <= 0.0f)
        return;
    const float ff = FrameFactor();
    // Once the strike is over the arrow fades by 0.05 per unit, 20 units in all. This stands
    // before the sprite test, so it fades without pictures too. A slowed bot still fades at normal
    // pace.
    if (attackType == ATTACK_NONE)
        arrowAlpha -= ff * 0.05f * std::max(speedFactor, 1.0f);
    if (strikingPart == nullptr || arrowSprite == nullptr || arrowLightSprite == nullptr || Bone() == nullptr)
        return;
    graphic->SetColor(GameColor(aimColour.r, aimColour.g, aimColour.b, arrowAlpha * 0.5f * aimColour.a));
    const b2Vec2 from = strikingPart->GetPosition();
    const b2Vec2 toAim = aimPoint - from;
    // During the strike the row follows the blow's real direction instead of the aim.
    const b2Vec2 dir = Attacking() ? Unit(Bone()->AttackDirection()) : Unit(toAim);
    const float w = arrowSprite->size.x > 0.0f ? arrowSprite->size.x : 1.0f;
    const int n = ArrowDots(toAim.Length(), w);
    const float angle = std::atan2(dir.y, dir.x);
    const int lit = static_cast<int>(std::floor(arrowLightIndex));
    for (int i = 0; i < n; ++i) {
        GameSprite* sprite = i == lit ? arrowLightSprite.get() : arrowSprite.get();
        // Dots touch end to end: with a width of 2 their centres lie 1, 3, 5 and so on from the
        // limb.
        sprite->position = from + (0.5f * w + static_cast<float>(i) * w) * dir;
        sprite->angle = angle;
        sprite->Draw(graphic);
    }
    // The light moves on one dot every 4 units. At an index of exactly n no dot is lit, which
    // leaves a short gap before it starts over.
    arrowLightIndex += ff * 0.25f;
    if (arrowLightIndex > static_cast<float>(n))
        arrowLightIndex = 0.0f;
}

// Always 4 to 7 dots: at width 2 a length of 3 gives 4, 11 gives 5 and 100 gives 7. The negated
// test also sends a width that is not a number to 4.
int RDControlAI::ArrowDots(float length, float dotWidth)
{
    if (!(dotWidth > 0.0f) || !std::isfinite(length))
        return 4;
    // Capped as a float: a count past the int range is no int to clamp.
    const float dots = std::floor(std::max(length, 0.0f) / dotWidth);
    return dots >= 7.0f ? 7 : std::max(static_cast<int>(dots), 4);
}

void RDControlAI::DrawWarning(GameGraphic* graphic)
{
    if (warningAlpha <= 0.0f)
        return;
    const float ff = FrameFactor();
    if (attackType == ATTACK_NONE)
        warningAlpha -= ff * 0.05f * std::max(speedFactor, 1.0f);
    if (warningSprite == nullptr)
        return;
    warningSprite->position = aimPoint;
    float k = 1.0f;
    // Shrinks by 1.5 per unit until the end size is reached, so its pace depends on being drawn
    // each frame.
    if (warningSprite->size.x > warningEndSize) {
        const float s = warningSprite->size.x - ff * 1.5f;
        warningSprite->size = b2Vec2(s, s);
        // The mark grows stronger as it shrinks: size 33 gives 0, 19.25 gives 0.5 and 5.5 gives 1.
        // Both sizes are written out here, so a change of warningStartSize or warningEndSize has
        // to be matched in this line.
        k = 1.0f - (s - 5.5f) / (33.0f - 5.5f);
    }
    graphic->SetColor(GameColor(1.0f, 0.0f, 0.0f, k * warningAlpha * 0.5f));
    if (arrowSprite != nullptr && strikingPart != nullptr) {
        const b2Vec2 part = strikingPart->GetPosition();
        const b2Vec2 toPart = Unit(part - aimPoint);
        // The arrow sprite is shared with DrawAiming, so its place and angle are put back
        // afterwards.
        const b2Vec2 saved = arrowSprite->position;
        const float savedAngle = arrowSprite->angle;
        // Sits on the warning's rim on the side of the striking limb. Adding half a turn to the
        // limb-to-aim angle makes it point back at the limb.
        arrowSprite->position = aimPoint + 0.5f * warningSprite->size.x * toPart;
        arrowSprite->angle = std::atan2(aimPoint.y - part.y, aimPoint.x - part.x) + 3.1416f;
        arrowSprite->Draw(graphic);
        arrowSprite->position = saved;
        arrowSprite->angle = savedAngle;
    }
    warningSprite->Draw(graphic);
}
