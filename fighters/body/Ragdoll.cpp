/*
 * Turns the wishes of a fighter's control into actions of its body and keeps the items in its two
 * hands. Steering arrives in MovingControl and strikes in AttackControl; both test the locks, the
 * health and the state of the body before they pass a command to bone. Each Update runs the
 * control first, then the body, the skill, the plug-ins and the held items, so a later stage sees
 * what the earlier ones did in the same frame. A pick-up spans these stages: a target is set, a
 * strike reaches for it, and ItemUpdate moves the item from the world into the hand. Many calls
 * tolerate a missing body, world or sound manager, since each can be null.
 */
#include "fighters/body/Ragdoll.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDControl.h"
#include "fighters/body/RagdollDelegate.h"
#include "fighters/body/SoundText.h"
#include "fighters/held/RDItem.h"
#include "fighters/physics/FrameClock.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Offsets shorter than this are not normalised, which keeps 1 / dist in MovingControl finite.
constexpr float kEpsilon = 1.1920929e-7f;

// The ground bit of a part's mask; dismemberment clears it on a severed part.
bool Attached(const b2Body* body)
{
    // Only the first fixture in the body's list is tested, and a body without fixtures counts as
    // cut off.
    const b2Fixture* f = body != nullptr ? body->GetFixtureList() : nullptr;
    return f != nullptr && (f->GetFilterData().maskBits & 0x0002) != 0;
}

}  // namespace

Ragdoll::Ragdoll(std::unique_ptr<RDBone> body)
{
    if (GAME_CONTEXT != nullptr)
        soundManager = GAME_CONTEXT->soundManager;
    SetBone(std::move(body));
}

Ragdoll::Ragdoll() : Ragdoll(nullptr) {}

Ragdoll::~Ragdoll()
{
    // The plug-ins and the skill give back what they changed on the body (its strength, the ki
    // aura) through this fighter as they go, so they go first, and the look and the control
    // follow while the body is still whole; the held items go before the body their joints
    // hang on.
    plugins.clear();
    skill.reset();
    skin.reset();
    control.reset();
    // The resets are written out because members are otherwise destroyed in reverse order of
    // declaration, which would delete the held items before the plug-ins and the skill.
    leftItem.reset();
    rightItem.reset();
    letGoWithoutWorld.clear();
    // Cleared before the body is deleted, so a call back into this fighter from the body's
    // destructor finds no body instead of a half-destroyed one. A borrowed body is merely
    // forgotten here.
    bone = nullptr;
    ownBone.reset();
}

// Also ends any borrowing, since bone is pointed at the new own body whatever it was before. Null
// leaves the fighter without a body, which IsAlive then reports as not alive.
void Ragdoll::SetBone(std::unique_ptr<RDBone> body)
{
    ownBone = std::move(body);
    bone = ownBone.get();
    if (bone != nullptr)
        bone->SetDelegate(this);
}

RDSkin* Ragdoll::SetSkin(std::unique_ptr<RDSkin> look)
{
    skin = std::move(look);
    if (skin != nullptr)
        skin->delegate = this;
    return skin.get();
}

RDControl* Ragdoll::SetControl(std::unique_ptr<RDControl> driver)
{
    control = std::move(driver);
    if (control != nullptr)
        control->SetDelegate(this);
    return control.get();
}

// True implies that bone is not null, so callers may use bone after this test without another
// check.
bool Ragdoll::IsAlive() const
{
    return bone != nullptr && bone->Health() > 0.0f;
}

// Any value other than the left hand selects the right slot, BODY_NONE included, so callers must
// pass a real hand. The reference lets them fill or empty the slot in place.
std::unique_ptr<RDItem>& Ragdoll::Slot(BodyTypeEnum hand)
{
    return hand == BODY_LEFT_HAND_BLOCK ? leftItem : rightItem;
}

void Ragdoll::ShowWord(int kind, b2Vec2 const& position)
{
    if (soundText != nullptr)
        soundText->AddSoundText(static_cast<SoundTextEnum>(kind), position);
}

// --- queries ---

RDBone* Ragdoll::GetBone() { return bone; }
float Ragdoll::GetDyingTime() { return dyingTime; }
RDControl* Ragdoll::GetControl() { return control.get(); }
b2Vec2 Ragdoll::GetPosition() { return bone != nullptr && bone->Hip() != nullptr ? bone->Hip()->GetPosition() : b2Vec2_zero; }
int Ragdoll::GetType() { return type; }
int Ragdoll::GetGen() { return gen; }
// The list is a fresh vector of borrowed pointers; the fighter keeps ownership, so they are valid
// only as long as the plug-ins stay in place.
std::vector<RDPlugin*> Ragdoll::GetPluginList()
{
    std::vector<RDPlugin*> list;
    list.reserve(plugins.size());
    for (const std::unique_ptr<RDPlugin>& plugin : plugins)
        list.push_back(plugin.get());
    return list;
}

RDPlugin* Ragdoll::GetPlugin(RDPluginTypeEnum pluginType)
{
    // Searches from the back, so of two plug-ins with the same type the one added later to the
    // list is returned.
    for (size_t i = plugins.size(); i-- > 0;) {
        if (plugins[i]->GetType() == pluginType)
            return plugins[i].get();
    }
    return nullptr;
}

SkillTypeEnum Ragdoll::GetBendingType() { return skill != nullptr ? skill->GetType() : SKILL_NONE; }
bool Ragdoll::IsBending() { return skill != nullptr && skill->IsActive(); }
bool Ragdoll::CanBending() { return skill != nullptr; }
bool Ragdoll::CanPickupItem() { return (canPickLeft && leftItem == nullptr) || (canPickRight && rightItem == nullptr); }
bool Ragdoll::CanPickupFood() { return canPickFood; }

// Applies no test of side or health: allies and the dead are included if the world lists them. It
// returns the body each fighter acts through now, which may be a borrowed one.
std::vector<RDBone*> Ragdoll::FindOtherRagdollBone()
{
    std::vector<RDBone*> others;
    if (world == nullptr)
        return others;
    for (Ragdoll* fighter : world->GetRagdollList()) {
        if (fighter != this && fighter->bone != nullptr)
            others.push_back(fighter->bone);
    }
    return others;
}

Ragdoll* Ragdoll::GetTargetRagdoll() { return world != nullptr ? world->GetTargetRagdoll(this) : nullptr; }

std::vector<Ragdoll*> Ragdoll::GetTargetRagdolls()
{
    return world != nullptr ? world->GetTargetRagdolls(this) : std::vector<Ragdoll*>();
}

std::vector<RDItem*> Ragdoll::GetUsableItems()
{
    return world != nullptr ? world->GetUsableItems() : std::vector<RDItem*>();
}

void Ragdoll::CollectTargetRagdolls(std::vector<Ragdoll*>& into)
{
    // Emptied even without a world, so that a vector the caller reuses cannot keep pointers from
    // an earlier call.
    into.clear();
    if (world != nullptr)
        world->CollectTargetRagdolls(this, into);
}

void Ragdoll::CollectUsableItems(std::vector<RDItem*>& into)
{
    into.clear();
    if (world != nullptr)
        world->CollectUsableItems(into);
}

std::vector<RDItem*> Ragdoll::GetItemList() { return world != nullptr ? world->GetItemList() : std::vector<RDItem*>(); }

RDItem* Ragdoll::GetHittestItem(b2Vec2 const& lower, b2Vec2 const& upper)
{
    return world != nullptr ? world->GetHittestItem(lower, upper) : nullptr;
}

// --- hands ---

void Ragdoll::SetPickupItemAbility(bool left, bool right, bool food)
{
    canPickLeft = left;
    canPickRight = right;
    canPickFood = food;
}

// The target lasts only as long as a strike: ItemUpdate drops it when the body has no striker, so
// it must be set together with the attack that reaches for it.
void Ragdoll::SetPickupTarggetItem(RDItem* item) { pickupTarget = item; }

// A hand is free when picking up is allowed for it and it is empty. With both free a coin toss
// decides; with neither the result is BODY_NONE.
BodyTypeEnum Ragdoll::GetFreeHandToPickUpItem()
{
    const bool rightFree = canPickRight && rightItem == nullptr;
    const bool leftFree = canPickLeft && leftItem == nullptr;
    if (rightFree) {
        if (leftFree)
            return (std::rand() & 1) != 0 ? BODY_RIGHT_HAND_BLOCK : BODY_LEFT_HAND_BLOCK;
        return BODY_RIGHT_HAND_BLOCK;
    }
    return leftFree ? BODY_LEFT_HAND_BLOCK : BODY_NONE;
}

RDItem* Ragdoll::GetUsingItem(BodyTypeEnum hand)
{
    if (hand == BODY_LEFT_HAND_BLOCK)
        return leftItem.get();
    if (hand == BODY_RIGHT_HAND_BLOCK)
        return rightItem.get();
    // Reached when no particular hand is asked for: a random one of two held items, else the one
    // held, else null.
    if (leftItem != nullptr && rightItem != nullptr)
        return (std::rand() & 1) != 0 ? rightItem.get() : leftItem.get();
    return leftItem != nullptr ? leftItem.get() : rightItem.get();
}

BodyTypeEnum Ragdoll::GetRDPartHoldingItem(RDItem* item)
{
    // Without this test null would equal the pointer of an empty left slot, and the left hand
    // would be reported as holding it.
    if (item == nullptr)
        return BODY_NONE;
    if (item == leftItem.get())
        return BODY_LEFT_HAND_BLOCK;
    if (item == rightItem.get())
        return BODY_RIGHT_HAND_BLOCK;
    return BODY_NONE;
}

std::unique_ptr<RDItem> Ragdoll::ReleaseItem(RDItem* item)
{
    if (item == nullptr)
        return nullptr;
    if (item == leftItem.get())
        return std::move(leftItem);
    if (item == rightItem.get())
        return std::move(rightItem);
    return nullptr;
}

void Ragdoll::LetGoOfItem(RDItem* item)
{
    std::unique_ptr<RDItem> released = ReleaseItem(item);
    if (released == nullptr)
        return;
    if (world != nullptr)
        world->ReturnItemToWorld(std::move(released));
    else
        letGoWithoutWorld.push_back(std::move(released));
}

void Ragdoll::TakeItem(std::unique_ptr<RDItem> given, BodyTypeEnum hand)
{
    std::unique_ptr<RDItem>& slot = Slot(hand);
    // The old item goes first: while it is deleted the hand holds nothing.
    slot.reset();
    // The slot is filled before the calls below, so an item that asks during SetOwner or Update
    // which hand holds it gets the right answer.
    slot = std::move(given);
    RDItem* item = slot.get();
    if (item == nullptr)
        return;
    // Multiplies the item's own power in place, so power 10 with a multiplier of 1.5 becomes 15,
    // and handing the same item over again would scale it again.
    item->power *= damageMultiplier;
    if (world != nullptr)
        world->AddWorldDelegateForItem(item);
    item->SetOwner(this);
    item->Update(GAME_CONTEXT);
}

// --- actions ---

void Ragdoll::Move(float dx)
{
    // Walking is ignored while a strike is running.
    if (!IsAlive() || bone->Striker() != nullptr)
        return;
    bone->Walk(dx);
}

void Ragdoll::Jump(JumpTypeEnum jumpType, b2Vec2 const& velocity)
{
    if (jumpLocked || !IsAlive())
        return;
    // A fallen fighter gets up only after lying still.
    if (!bone->IsAnchored() &&
        (!bone->IsResting() || bone->FreezeTimer() > 0.0f || bone->PainTimer() > 0.0f))
        return;
    bone->ForceStopMoving();
    bone->DoJump(jumpType, velocity);
    // The body updates later this frame, before it has moved: still counted at rest and no
    // longer anchored, it would stop "trying" and clear the drop fixtures of this very drop.
    if (jumpType == JUMP_DOWN && !bone->IsAnchored())
        bone->LeaveRest();
}

// The y axis points up, so the negative value drives the body downwards.
void Ragdoll::JumpDown() { Jump(JUMP_DOWN, b2Vec2(0.0f, -50.0f)); }

void Ragdoll::StopMoving()
{
    if (bone != nullptr)
        bone->StopMoving();
}

// On success it also plays one of four shouts and shows a word at the head. A refusal sets
// attackRefused, except when the attack is locked or there is no body. Update clears the flag
// before the control runs, so it speaks for the current frame.
bool Ragdoll::Attack(AttackTypeEnum attackType, b2Vec2 const& target, float power, bool onlyWhenIdle)
{
    if (attackLocked || bone == nullptr)
        return false;
    // The body's own Attack stands last because it starts the strike; it must not run once an
    // earlier test has refused.
    if (!IsAlive() || (onlyWhenIdle && bone->Striker() != nullptr) || !bone->Attack(attackType, target, power)) {
        attackRefused = true;
        return false;
    }
    static const char* const kShouts[4] = {"attack1", "attack2", "attack3", "attack4"};
    const int r = std::rand() % 4;
    // The fourth shout, and any shout under the ki aura, plays at full volume; the others play at
    // 0.75.
    const float volume = (r == 3 || bone->KiAura()) ? 1.0f : 0.75f;
    if (soundManager != nullptr)
        soundManager->PlaySound(kShouts[r], volume, false);
    ShowWord(SOUND_TEXT_ATTACK, bone->Head()->GetPosition());
    return true;
}

// Does not test bone; its callers have already used the body.
void Ragdoll::JumpToAirTarget()
{
    bone->JumpToAim();
}

void Ragdoll::MovingControl(b2Vec2 point)
{
    controlPoint = point;
    if (bone == nullptr)
        return;
    const b2Vec2 hip = bone->Hip()->GetPosition();
    b2Vec2 d = point - hip;
    float dist = d.Length();
    b2Vec2 u = d;
    // A point on the hip leaves u without unit length, which does no harm on the ground: a
    // distance of 0 falls in the lying branch for any positive height, and u is not used there.
    if (dist < kEpsilon)
        dist = 0.0f;
    else
        u = (1.0f / dist) * d;
    const float lowestFoot = std::min(bone->LeftFoot()->GetPosition().y, bone->RightFoot()->GetPosition().y);
    const bool alive = IsAlive();
    // Cleared on each call and set again only by the lying branch, so the fighter stays down only
    // while the point stays near it.
    if (alive)
        bone->KeepLying(false);

    // Neither standing nor at rest means in the air: steering then only aims the jump, and the
    // choices below do not apply.
    if (!bone->IsAnchored() && !bone->IsResting()) {
        if (alive) {
            bone->AimJump(point, 50.0f);
            if (bone->Striker() != nullptr)
                bone->JumpAfterStrike();
        }
        if (rejumpTicks > 0.0f)
            JumpToAirTarget();
        return;
    }
    const float H = bone->Height();
    const float t = 1.1f * H;
    // With lying locked, a near point does nothing at all; it does not fall through to a walk or a
    // jump.
    if (dist < 0.55f * H) {
        // The fighter lies down and stays down.
        if (!lieLocked && alive) {
            if (bone->IsAnchored())
                bone->DoLying();
            bone->KeepLying(true);
        }
    } else if (point.y >= lowestFoot + t) {
        Jump(JUMP_DIRECTED, 60.0f * u);
    } else if (point.y < lowestFoot && hip.x - t < point.x && point.x < hip.x + t) {
        JumpDown();
    } else {
        Move(d.x);
    }
}

bool Ragdoll::AttackControl(AttackTypeEnum attackType, b2Vec2 const& point, float power, bool onlyWhenIdle)
{
    controlPoint = point;
    bool throwOrShot = false;
    if (attackType == ATTACK_LEFT_HAND || attackType == ATTACK_RIGHT_HAND) {
        RDItem* held = attackType == ATTACK_LEFT_HAND ? leftItem.get() : rightItem.get();
        throwOrShot = (held != nullptr && held->IsThrowItem()) ||
                      (skill != nullptr && skill->IsActive() && skill->IsShotSkill());
    }
    // A throw or a shot takes 0.4 of the given power, so 50 becomes 20. Power of 0 or less ends
    // here, before Attack, and so leaves attackRefused as it was. Kicks and ordinary punches keep
    // their full power.
    if (throwOrShot) {
        power *= 0.4f;
        if (power <= 0.0f)
            return false;
    }
    const bool ok = Attack(attackType, point, power, onlyWhenIdle);
    if (ok && IsAlive())
        bone->KeepLying(false);
    // The strike exists only after Attack has succeeded, so it can be marked as a throw only now.
    if (ok && throwOrShot && bone->Striker() != nullptr) {
        bone->MakeThrowStrike(true);
    }
    return ok;
}

// A skill that is already active is left to run; it is not restarted.
void Ragdoll::BendingControl()
{
    if (skillLocked || !IsAlive() || skill == nullptr || skill->IsActive())
        return;
    skill->StartSkill();
}

void Ragdoll::SpecialControl(ControlTypeEnum /*controlType*/) { BendingControl(); }

// --- hits ---

void Ragdoll::BeAttacked(b2Body* part, float damage, b2Vec2 const& direction, HitType hitType, void* source)
{
    if (world != nullptr)
        world->RagdollBeAttacked(this, part, damage, direction, hitType, source);
    if (control != nullptr)
        control->BeAttacked(part, damage, direction, hitType, source);
    // The count is taken before the loop, so a plug-in added by one of these calls does not hear
    // of this hit; the second test covers a list that shrinks meanwhile. Indexing stays valid if
    // the vector reallocates, where an iterator would not.
    for (size_t i = 0, n = plugins.size(); i < n && i < plugins.size(); ++i)
        plugins[i]->BeAttacked(part, damage, direction, hitType, source);

    const b2Vec2 partAt = part != nullptr ? part->GetPosition() : GetPosition();
    switch (hitType) {
    case HIT_NORMAL: {
        static const char* const kHits[3] = {"hit1", "hit2", "hit3"};
        if (soundManager != nullptr)
            soundManager->PlaySound(kHits[std::rand() % 3], 0.85f, false);
        ShowWord(SOUND_TEXT_HIT, partAt);
        break;
    }
    case HIT_STRONG:
    case HIT_STUN:
        if (soundManager != nullptr)
            soundManager->PlaySound("hit_strong", 1.0f, false);
        ShowWord(SOUND_TEXT_STRONG, partAt);
        break;
    case HIT_ITEM:
        // For HIT_ITEM the source is cast back from void*, so the caller must pass exactly an
        // RDItem pointer. Other kinds of hit never look at it here.
        if (source != nullptr) {
            RDItem* item = static_cast<RDItem*>(source);
            if (item->IsStabItem())
                ShowWord(SOUND_TEXT_STAB, bone->Head()->GetPosition());
            else if (item->itemType == 25 || item->itemType == 11)
                ShowWord(SOUND_TEXT_LASER_HIT, partAt);
        }
        break;
    default:
        break;
    }
}

// The other body's delegate need not be a fighter; the cast then yields null and the world is told
// of a block without an attacker.
void Ragdoll::BeBlocked(RDBone* other, b2Vec2 const& point)
{
    if (world != nullptr) {
        Ragdoll* attacker = other != nullptr ? dynamic_cast<Ragdoll*>(other->Delegate()) : nullptr;
        world->RagdollBeBlocked(this, attacker, point);
    }
    if (soundManager != nullptr)
        soundManager->PlaySound("attack_block", 1.0f, false);
    ShowWord(SOUND_TEXT_HIT, point);
}

// --- frame ---

void Ragdoll::Update(GameContext* context)
{
    if (!active || bone == nullptr)
        return;
    const float ff = context != nullptr ? context->frameFactor : FrameClock::FrameFactor();
    attackRefused = false;
    // Runs before the body's update, so orders given now take effect in this frame.
    if (control != nullptr && controlEnabled)
        control->Update(context);
    bone->Update();
    if (skill != nullptr) {
        skill->Update(context);
        // Tested after the body and the skill have updated, so a fighter whose health ran out this
        // frame loses its skill at once.
        if (bone->Health() <= 0.0f)
            skill->StopSkill();
    }
    // The size is read anew on each pass, so a plug-in added during the loop is updated in the
    // same frame.
    for (size_t i = 0; i < plugins.size(); ++i)
        plugins[i]->Update(context);
    ItemUpdate(context);
    // At a world speed of 0.2, time above 10 falls by 0.2 of the frame factor, and from 10
    // downwards by 0.4 * 0.2 + 0.6 = 0.68 of it.
    if (bone->Health() <= 0.0f && dyingTime > 0.0f && dyingCountdown) {
        // The last 10 units run at least at 0.6 of real time, even in slow motion.
        dyingTime -= ff * (dyingTime > 10.0f ? WORLD_SPEED_RATIO : 0.4f * WORLD_SPEED_RATIO + 0.6f);
    }
    // Counts calls, not frame units. A pick-up sets 10 in ItemUpdate just above, and this line
    // makes it 9 in the same call, so the window covers the next nine updates.
    if (rejumpTicks > 0.0f)
        rejumpTicks -= 1.0f;
}

void Ragdoll::ItemUpdate(GameContext* context)
{
    for (BodyTypeEnum hand : {BODY_LEFT_HAND_BLOCK, BODY_RIGHT_HAND_BLOCK}) {
        std::unique_ptr<RDItem>& slot = Slot(hand);
        b2Body* handBody = hand == BODY_LEFT_HAND_BLOCK ? bone->LeftHand() : bone->RightHand();
        if (Attached(handBody)) {
            if (slot != nullptr) {
                slot->Update(context);
            } else {
                // The item taken gets its first update in the next frame, unlike one handed over
                // through TakeItem.
                slot = TryTakeItem(hand);
                if (RDItem* taken = slot.get()) {
                    // A picked-up item talks to the world as a handed one does.
                    if (world != nullptr)
                        world->AddWorldDelegateForItem(taken);
                    taken->SetOwner(this);
                }
            }
        } else if (slot != nullptr) {
            // The hand was cut off.
            slot.reset();
        }
        // A reach ends with its strike. A target kept longer could be grabbed by a later,
        // unrelated strike, or outlive the item it points to.
        if (bone->Striker() == nullptr)
            pickupTarget = nullptr;
        // Dead items are deleted here, after their own Update has returned. The slot is tested
        // again because that update may have let the item go.
        if (slot != nullptr && !slot->alive)
            slot.reset();
    }
}

// Succeeds only while this hand's own strike is running and its box touches the target. The caller
// has checked that the hand is attached, so handBody is not null.
std::unique_ptr<RDItem> Ragdoll::TryTakeItem(BodyTypeEnum hand)
{
    const bool may = hand == BODY_LEFT_HAND_BLOCK ? canPickLeft : canPickRight;
    const int reach = hand == BODY_LEFT_HAND_BLOCK ? ATTACK_LEFT_HAND : ATTACK_RIGHT_HAND;
    if (pickupTarget == nullptr || !may || world == nullptr || bone->Striker() == nullptr || bone->AttackType() != reach)
        return nullptr;
    b2Body* handBody = hand == BODY_LEFT_HAND_BLOCK ? bone->LeftHand() : bone->RightHand();
    const b2Vec2 at = handBody->GetPosition();
    const b2Vec2 half(bone->Radius(), bone->Radius());
    RDItem* item = pickupTarget;
    // The box reaches one body radius to each side of the hand: a hand at (3, 4) with radius 0.5
    // tests (2.5, 3.5) to (3.5, 4.5).
    if (!world->CanTakeItem(item, at - half, at + half))
        return nullptr;
    pickupTarget = nullptr;
    std::unique_ptr<RDItem> taken = world->TakeItemOutWorld(item);
    // A jump that was waiting on the strike starts now. Otherwise the strike is cut short, and a
    // short window opens in which MovingControl may jump again in the air.
    if (bone->JumpPending()) {
        JumpToAirTarget();
    } else {
        bone->ForceStopAttack();
        rejumpTicks = 10.0f;
    }
    return taken;
}

void Ragdoll::Draw(GameGraphic* graphic)
{
    if (!active)
        return;
    // Paired with PopColor at the end, so colours set by the parts do not leak into later drawing;
    // an early return between the two would unbalance the stack. The held items come last and lie
    // over the figure.
    graphic->PushColor();
    if (skin != nullptr)
        skin->Draw(graphic);
    if (skill != nullptr)
        skill->Draw(graphic);
    if (control != nullptr && controlEnabled)
        control->Draw(graphic);
    for (size_t i = 0; i < plugins.size(); ++i)
        plugins[i]->Draw(graphic);
    if (leftItem != nullptr)
        leftItem->Draw(graphic);
    if (rightItem != nullptr)
        rightItem->Draw(graphic);
    graphic->PopColor();
}

// The flag is stored even without a body. Current actions are dropped in both directions, so a
// fighter does not resume an old strike when it comes back.
void Ragdoll::SetActive(bool flag)
{
    active = flag;
    if (bone == nullptr)
        return;
    bone->DisableAllAction();
    if (!flag)
        bone->DisableAllAction();
    // A disabled Box2D body neither moves nor collides but keeps its position and velocity.
    // SetEnabled must not be called during a world step, so this cannot run from a contact
    // callback.
    for (b2Body* body : bone->Bodies())
        body->SetEnabled(flag);
}
