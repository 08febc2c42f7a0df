/*
 * Cuts limbs off fighters hit by cutting items and looks after what comes off. RagdollBeAttacked
 * filters the hits, then either cuts at once through BrokeBone or leaves a BoneBrokenWatcher to
 * collect the parts the item touches and offer them to BrokeBone a little later. BrokeBone picks
 * the cut and settles the held weapon; DoBroken changes the body and makes the flying piece.
 * Update runs watchers, pieces, clouds and blood in that order, since each stage can feed the
 * next. A collision mask without bit 0x0002 is the only record that a part is already cut.
 */
#include "world_plugins/dismemberment/RDWPBoneBrokenEffect.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/RDWPDelegate.h"
#include "fighters/body/CoverClothes.h"
#include "fighters/body/RDSkill.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/RagdollDelegate.h"
#include "fighters/physics/FrameClock.h"
#include "fighters/physics/PhysicWorld.h"
#include "world_plugins/BodyParts.h"
#include "world_plugins/dismemberment/RDDisapearEffect.h"
#include "world_plugins/dismemberment/SkinBrokenPart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr float kEpsilon = 1.1920929e-7f;
// A dead enemy can be cut until its dying time falls below this.
constexpr float kMinDyingTime = 30.0f;
constexpr float kPieceBleeding = 200.0f;
constexpr float kDroppedWeaponLife = 300.0f;

// An Arm cut parts the elbow from the neck and a Forearm cut the hand from the elbow; a Leg cut
// parts the knee from the hip and a Shin cut the foot from the knee.
enum class Cut { None, LeftArm, LeftForearm, RightArm, RightForearm, LeftLeg, LeftShin, RightLeg, RightShin };

bool LeftArmWhole(RDBone* b) { return body_parts::Intact(b, BODY_LEFT_ELBOW) && body_parts::Intact(b, BODY_LEFT_HAND); }
bool RightArmWhole(RDBone* b)
{
    return body_parts::Intact(b, BODY_RIGHT_ELBOW) && body_parts::Intact(b, BODY_RIGHT_HAND);
}
bool LeftShinWhole(RDBone* b)
{
    // The masks are combined first, so the bit survives only if both parts still have it.
    return ((body_parts::Mask(b, BODY_LEFT_KNEE) & body_parts::Mask(b, BODY_LEFT_FOOT)) & 0x0002) != 0;
}
bool RightShinWhole(RDBone* b)
{
    return ((body_parts::Mask(b, BODY_RIGHT_KNEE) & body_parts::Mask(b, BODY_RIGHT_FOOT)) & 0x0002) != 0;
}
bool LeftSide() { return std::rand() % 2 == 0; }

// Which cut a hit on `part` makes; a living fighter never loses its last shin or leg through
// a hit on the hip or a foot.
Cut ChooseCut(RDBone* bone, BodyTypeEnum part, bool alive)
{
    const bool leftElbow = body_parts::Intact(bone, BODY_LEFT_ELBOW);
    const bool rightElbow = body_parts::Intact(bone, BODY_RIGHT_ELBOW);
    const bool leftKnee = body_parts::Intact(bone, BODY_LEFT_KNEE);
    const bool rightKnee = body_parts::Intact(bone, BODY_RIGHT_KNEE);
    const bool leftShin = LeftShinWhole(bone);
    const bool rightShin = RightShinWhole(bone);
    switch (part) {
    // A neck hit costs an arm, picked at random while both elbows are intact.
    case BODY_NECK:
        if (leftElbow && rightElbow)
            return LeftSide() ? Cut::LeftArm : Cut::RightArm;
        if (leftElbow)
            return Cut::LeftArm;
        return rightElbow ? Cut::RightArm : Cut::None;
    case BODY_LEFT_HAND: return LeftArmWhole(bone) ? Cut::LeftForearm : Cut::None;
    case BODY_RIGHT_HAND: return RightArmWhole(bone) ? Cut::RightForearm : Cut::None;
    case BODY_LEFT_ELBOW:
        if (!leftElbow)
            return Cut::None;
        // The limb goes in two stages: a first hit takes the forearm, and a later one, with the
        // hand already gone, takes what is left of the arm.
        return LeftArmWhole(bone) ? Cut::LeftForearm : Cut::LeftArm;
    case BODY_RIGHT_ELBOW:
        if (!rightElbow)
            return Cut::None;
        return RightArmWhole(bone) ? Cut::RightForearm : Cut::RightArm;
    case BODY_HIP:
        if (!leftKnee && !rightKnee)
            return Cut::None;
        if (!rightKnee)
            return alive ? Cut::None : Cut::LeftLeg;
        if (!leftKnee)
            return alive ? Cut::None : Cut::RightLeg;
        if (!alive || (leftShin && rightShin))
            return LeftSide() ? Cut::LeftLeg : Cut::RightLeg;
        // Here a living fighter lacks at least one whole shin, so the leg already cut short goes
        // and the good one stays: with the left shin whole and the right foot cut off, the answer
        // is RightLeg.
        return leftShin ? Cut::RightLeg : Cut::LeftLeg;
    case BODY_LEFT_FOOT:
        if (!leftShin)
            return Cut::None;
        return !alive || rightShin ? Cut::LeftShin : Cut::None;
    case BODY_RIGHT_FOOT:
        if (!rightShin)
            return Cut::None;
        return !alive || leftShin ? Cut::RightShin : Cut::None;
    case BODY_LEFT_KNEE:
        if (!leftKnee)
            return Cut::None;
        // A stump without its shin can go even from a living fighter; only the whole shin below
        // depends on the other one.
        if (!leftShin)
            return Cut::LeftLeg;
        return !alive || rightShin ? Cut::LeftShin : Cut::None;
    case BODY_RIGHT_KNEE:
        if (!rightKnee)
            return Cut::None;
        if (!rightShin)
            return Cut::RightLeg;
        return !alive || leftShin ? Cut::RightShin : Cut::None;
    default: return Cut::None;
    }
}

// The cut list (pivot first, then the parts cut off outward) and its end part.
std::pair<std::vector<BodyTypeEnum>, BodyTypeEnum> CutList(RDBone* bone, Cut cut)
{
    switch (cut) {
    case Cut::LeftArm:
        // A hand lost earlier must not be listed again. With the arm whole the list is neck,
        // elbow, hand and the hand block is the end part; with the hand gone it is neck, elbow and
        // no end part.
        if (LeftArmWhole(bone))
            return {{BODY_NECK, BODY_LEFT_ELBOW, BODY_LEFT_HAND}, BODY_LEFT_HAND_BLOCK};
        return {{BODY_NECK, BODY_LEFT_ELBOW}, BODY_NONE};
    case Cut::LeftForearm: return {{BODY_LEFT_ELBOW, BODY_LEFT_HAND}, BODY_LEFT_HAND_BLOCK};
    case Cut::RightArm:
        if (RightArmWhole(bone))
            return {{BODY_NECK, BODY_RIGHT_ELBOW, BODY_RIGHT_HAND}, BODY_RIGHT_HAND_BLOCK};
        return {{BODY_NECK, BODY_RIGHT_ELBOW}, BODY_NONE};
    case Cut::RightForearm: return {{BODY_RIGHT_ELBOW, BODY_RIGHT_HAND}, BODY_RIGHT_HAND_BLOCK};
    case Cut::LeftLeg:
        if (LeftShinWhole(bone))
            return {{BODY_HIP, BODY_LEFT_KNEE, BODY_LEFT_FOOT}, BODY_LEFT_FOOT_BLOCK};
        return {{BODY_HIP, BODY_LEFT_KNEE}, BODY_NONE};
    case Cut::LeftShin: return {{BODY_LEFT_KNEE, BODY_LEFT_FOOT}, BODY_LEFT_FOOT_BLOCK};
    case Cut::RightLeg:
        if (RightShinWhole(bone))
            return {{BODY_HIP, BODY_RIGHT_KNEE, BODY_RIGHT_FOOT}, BODY_RIGHT_FOOT_BLOCK};
        return {{BODY_HIP, BODY_RIGHT_KNEE}, BODY_NONE};
    case Cut::RightShin: return {{BODY_RIGHT_KNEE, BODY_RIGHT_FOOT}, BODY_RIGHT_FOOT_BLOCK};
    default: return {{}, BODY_NONE};
    }
}

bool Contains(std::vector<BodyTypeEnum> const& list, BodyTypeEnum part)
{
    return std::find(list.begin(), list.end(), part) != list.end();
}

// Whether a record describes a cut this fighter's body can make.
bool ValidCut(Ragdoll* victim, BodyTypeEnum endPart, std::vector<BodyTypeEnum> const& list, b2Vec2 const& impulse)
{
    // DoBroken uses the listed bodies without testing them for null, so this check has to come
    // before any change to the fighter.
    if (victim == nullptr || victim->bone == nullptr || victim->bone->World() == nullptr || victim->skin == nullptr)
        return false;
    // A pivot and one or two severed parts, the only lengths CutList makes for a real cut.
    if (list.size() < 2 || list.size() > 3)
        return false;
    for (BodyTypeEnum part : list) {
        if (part < BODY_HEAD || part > BODY_RIGHT_FOOT_BLOCK || body_parts::Body(victim->bone, part) == nullptr)
            return false;
    }
    if (endPart != BODY_NONE && (endPart < BODY_LEFT_HAND_BLOCK || endPart > BODY_RIGHT_FOOT_BLOCK))
        return false;
    if (endPart != BODY_NONE && body_parts::Body(victim->bone, endPart) == nullptr)
        return false;
    return std::isfinite(impulse.x) && std::isfinite(impulse.y);
}

void ZeroFriction(b2Body* body)
{
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
        f->SetFriction(0.0f);
}

}  // namespace

CutItem::CutItem() : RDItem(ITEM_NONE)
{
    groundLife = 0.0f;
    power = 0.0f;
    usesLeft = 1;
}

// Whether the item stabs or cuts many times is copied now, because the item may be gone when the
// cut is made. The wait is 1 to 6 frame units.
BoneBrokenWatcher::BoneBrokenWatcher(Ragdoll* victim, BoneBrokenWatcherDelegate* owner, RDItem* item,
                                     b2Vec2 const& at)
    : delegate(owner), ragdoll(victim), itemBody(item->GetBody()), point(at), stab(item->IsStabItem()),
      multiCut(item->IsMultiCutItem()), timer(static_cast<float>(std::rand() % 6 + 1))
{
    physicWorld = victim->bone != nullptr ? victim->bone->Physics() : nullptr;
    // The observer tells the watcher when the item's body is destroyed, so the pointer is not used
    // after that.
    if (physicWorld != nullptr && itemBody != nullptr)
        physicWorld->AddDestructionObserver(itemBody, this);
    // Parts the item is touching at this moment count too, even if contact ends before the first
    // update.
    CheckHit();
}

BoneBrokenWatcher::~BoneBrokenWatcher()
{
    if (physicWorld != nullptr && itemBody != nullptr)
        physicWorld->RemoveDestructionObserver(itemBody, this);
}

void BoneBrokenWatcher::BodyDestruction(b2Body* body)
{
    // With the body gone nothing more can be collected, so the next Update makes the cut from what
    // was touched so far.
    if (body == itemBody)
        itemBody = nullptr;
}

void BoneBrokenWatcher::CheckHit()
{
    if (itemBody == nullptr)
        return;
    for (b2ContactEdge* edge = itemBody->GetContactList(); edge != nullptr; edge = edge->next) {
        // Box2D lists a contact as soon as the bounding boxes overlap, so real touching has to be
        // asked for.
        if (!edge->contact->IsTouching())
            continue;
        b2Body* other = edge->other;
        if (body_parts::PartOf(ragdoll->bone, other) == BODY_NONE)
            continue;
        if (std::find(touched.begin(), touched.end(), other) == touched.end())
            touched.push_back(other);
    }
}

// A null itemBody after this call means the watcher is finished, and its owner then erases it. The
// wait follows the frame factor alone, so slow motion does not lengthen it.
void BoneBrokenWatcher::Update()
{
    if (itemBody == nullptr) {
        DoCut();
        return;
    }
    CheckHit();
    timer -= FrameClock::FrameFactor();
    if (timer > 0.0f)
        return;
    DoCut();
    if (physicWorld != nullptr)
        physicWorld->RemoveDestructionObserver(itemBody, this);
    // Cleared after the observer is removed, so that the destructor does not remove it a second
    // time.
    itemBody = nullptr;
}

void BoneBrokenWatcher::DoCut()
{
    if (touched.empty())
        return;
    const bool dead = ragdoll->bone == nullptr || ragdoll->bone->Health() <= 0.0f;
    // A multi-cut item or a dead fighter allows 2 or 3 cuts, otherwise one. This is settled before
    // the first cut and not changed by what the cuts do.
    int allowance = multiCut || dead ? std::rand() % 2 + 2 : 1;
    // A shuffle from the end: with three parts, the last swaps with one of indices 0 to 2, then
    // the second with 0 or 1. Otherwise the parts touched first would be cut first.
    for (size_t k = touched.size(); k >= 1; --k)
        std::swap(touched[k - 1], touched[static_cast<size_t>(std::rand()) % k]);
    // Taken out first: a cut reports a hit, and nothing may change the list under the loop.
    const std::vector<b2Body*> offered = std::move(touched);
    touched.clear();
    for (b2Body* body : offered) {
        if (allowance <= 0)
            break;
        // Only a cut that was made uses up the allowance; a refused part just passes the turn to
        // the next.
        if (delegate->DidBroken(ragdoll, body, point, stab))
            --allowance;
    }
}

RDWPBoneBrokenEffect::RDWPBoneBrokenEffect()
    : particle(RDClothes::MakeSprite("game_images/rdworld/particle")),
      smoke(RDClothes::MakeSprite("game_images/rdworld/smoke"))
{
}

RDWPBoneBrokenEffect::~RDWPBoneBrokenEffect()
{
    // The pieces go last first, then the clouds and the watchers: the pieces' bodies leave the
    // physics world in the order they always have.
    while (!brokenParts.empty())
        brokenParts.pop_back();
    clouds.clear();
    watchers.clear();
}

void RDWPBoneBrokenEffect::RagdollBeAttacked(Ragdoll* victim, b2Body* body, float /*damage*/, b2Vec2 const& point,
                                             HitType type, void* source)
{
    auto* item = static_cast<RDItem*>(source);
    if (type != HIT_ITEM || item == nullptr || !item->IsCutItem())
        return;
    if (victim == nullptr || victim->bone == nullptr || victim->skin == nullptr || victim->GetType() == 1)
        return;
    if (victim->GetDyingTime() < kMinDyingTime)
        return;
    // DoBroken can make a piece for these two kinds of clothes only. The cast of a null pointer
    // gives null, so a fighter without clothes is turned away as well.
    RDClothes* clothes = victim->skin->clothes.get();
    if (dynamic_cast<BlankClothes*>(clothes) == nullptr && dynamic_cast<CoverClothes*>(clothes) == nullptr)
        return;
    // Unless armed fighters may be broken, a living one with a plug-in, a skill or an item in
    // either hand is spared. Dead ones skip this test.
    if (!breakArmedRagdolls && victim->bone->Health() > 0.0f) {
        const bool skilled = victim->skill != nullptr && victim->skill->skillType != SKILL_NONE;
        if (!victim->plugins.empty() || skilled || victim->LeftItem() != nullptr || victim->RightItem() != nullptr)
            return;
    }
    // An instant item cuts within this call. Any other needs a body, because the watcher works
    // from that body's contacts.
    if (item->IsInstantCutItem())
        BrokeBone(victim, body, point, item->IsStabItem());
    else if (item->GetBody() != nullptr)
        watchers.push_back(std::make_unique<BoneBrokenWatcher>(victim, this, item, point));
}

void RDWPBoneBrokenEffect::GoodbyeRagdoll(Ragdoll* fighter)
{
    // Watchers read their fighter through a plain pointer, so they must go before the fighter
    // does.
    for (size_t i = watchers.size(); i-- > 0;) {
        if (watchers[i]->ragdoll == fighter) {
            watchers.erase(watchers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // A fighter created later at the same address would otherwise count as already disarmed.
    disarmed.erase(std::remove(disarmed.begin(), disarmed.end(), fighter), disarmed.end());
}

bool RDWPBoneBrokenEffect::DidBroken(Ragdoll* victim, b2Body* body, b2Vec2 const& point, bool stab)
{
    return BrokeBone(victim, body, point, stab);
}

// Returns true when a cut was chosen and no held weapon forbade it; the watcher counts that
// against its allowance. Refusals come before DoBroken, so a refused cut leaves the limbs as they
// were.
bool RDWPBoneBrokenEffect::BrokeBone(Ragdoll* victim, b2Body* body, b2Vec2 const& /*point*/, bool stab)
{
    RDBone* bone = victim != nullptr ? victim->bone : nullptr;
    const BodyTypeEnum part = body_parts::PartOf(bone, body);
    if (part == BODY_NONE)
        return false;
    const Cut cut = ChooseCut(bone, part, bone->Health() > 0.0f);
    if (cut == Cut::None)
        return false;
    const auto [list, endPart] = CutList(bone, cut);
    // Only a cut that takes the hand along raises the question of its weapon, and -1 calls off the
    // whole cut. No list holds both hands, so at most one of these two calls is made.
    if (Contains(list, BODY_LEFT_HAND) && TakeWeaponIfPossible(victim, BODY_LEFT_HAND_BLOCK) == -1)
        return false;
    if (Contains(list, BODY_RIGHT_HAND) && TakeWeaponIfPossible(victim, BODY_RIGHT_HAND_BLOCK) == -1)
        return false;
    // The pivot gets a hit of its own only if the stab landed elsewhere. A hit on the left hand
    // pivots at the elbow, so this is true; a hit on the elbow that takes the forearm already
    // struck the pivot.
    const bool hitPivot = stab && body != body_parts::Body(bone, list.front());
    // The piece is thrown at 45 to 135 degrees with a strength of 60 to 80. With both random
    // numbers at 0.5 the angle is 90 degrees and the impulse about (0, 70).
    const float angle = GameRandom() * 1.5708001f + 0.7854f;
    const float speed = GameRandom() * 20.0f + 60.0f;
    const b2Vec2 impulse(speed * std::cos(angle), speed * std::sin(angle));
    DoBroken(victim, endPart, list, impulse, hitPivot, stab);
    // The listener gets the very values used above, random impulse included, and only after the
    // cut is done.
    if (brokenDelegate != nullptr)
        brokenDelegate->DidBroken(victim, endPart, list, impulse, hitPivot, stab);
    return true;
}

// Gives -1 when the hand must stay on, 0 when it holds nothing and 1 when its item was dropped. A
// fighter that has dropped one weapon this way gets -1 from then on, for either hand, until it
// leaves.
int RDWPBoneBrokenEffect::TakeWeaponIfPossible(Ragdoll* victim, BodyTypeEnum slot)
{
    if (std::find(disarmed.begin(), disarmed.end(), victim) != disarmed.end())
        return -1;
    RDItem* item = victim->GetUsingItem(slot);
    if (item == nullptr)
        return 0;
    // Respaw acts on the item, so it is asked last.
    if (!dropCutWeapons || item->GetDropQuantity() < 1 || !item->Respaw())
        return -1;
    item->groundLife = kDroppedWeaponLife;
    item->usesLeft = item->GetDropQuantity();
    victim->LetGoOfItem(item);
    disarmed.push_back(victim);
    return 1;
}

void RDWPBoneBrokenEffect::DoBroken(Ragdoll* victim, BodyTypeEnum endPart, std::vector<BodyTypeEnum> const& list,
                                    b2Vec2 const& impulse, bool hitPivot, bool bleed)
{
    if (!ValidCut(victim, endPart, list, impulse))
        return;
    RDBone* bone = victim->bone;
    // Runs down to index 1 only: the pivot at index 0 stays on the fighter and keeps its mask.
    for (size_t i = list.size(); i-- > 1;) {
        b2Body* body = body_parts::Body(bone, list[i]);
        b2Fixture* first = body->GetFixtureList();
        if (first == nullptr)
            continue;
        b2Filter filter = first->GetFilterData();
        // Severed feet still rest on the ground; every other severed part touches nothing.
        filter.maskBits = list[i] == BODY_LEFT_FOOT || list[i] == BODY_RIGHT_FOOT ? 0x0010 : 0x8000;
        for (b2Fixture* f = first; f != nullptr; f = f->GetNext())
            f->SetFilterData(filter);
        ZeroFriction(body);
    }
    // The end part loses its friction but keeps its mask, since it is not in the list.
    if (endPart != BODY_NONE)
        ZeroFriction(body_parts::Body(bone, endPart));
    const float length = impulse.Length();
    // An impulse of almost no length is passed on as it is, to avoid dividing by zero.
    const b2Vec2 direction = length < kEpsilon ? impulse : (1.0f / length) * impulse;
    // The hit carries no damage. Receivers of HIT_ITEM, this class among them, cast the source to
    // an item, so cutItem is handed over for that.
    if (hitPivot && delegate != nullptr)
        delegate->RagdollBeAttacked(victim, body_parts::Body(bone, list.front()), 0.0f, direction, HIT_ITEM,
                                    &cutItem);
    // The pivot hit may have reached anything; the fighter's body is looked up again.
    if (victim->bone == nullptr || victim->skin == nullptr)
        return;
    std::unique_ptr<SkinBrokenPart> made;
    if (dynamic_cast<CoverClothes*>(victim->skin->clothes.get()) != nullptr)
        made = std::make_unique<MeshSkinBrokenPart>(victim, list, endPart);
    else
        made = std::make_unique<StickSkinBrokenPart>(victim, list, endPart);
    // Taken before the move below, which empties made but leaves the piece at the same address.
    SkinBrokenPart* piece = made.get();
    piece->ApplyLinearImpulse(impulse);
    brokenParts.push_back(std::move(made));
    if (bleed && piece->GetBleedingBody() != nullptr)
        bleeding.emiters.push_back(
            std::make_unique<RDBrokenBloodEmiter>(&bleeding, piece->GetBleedingBody(), kPieceBleeding));
}

void RDWPBoneBrokenEffect::Update(GameContext* /*context*/)
{
    // By index, last first: a cut reports a hit to every plug-in while this loop runs.
    for (size_t i = watchers.size(); i-- > 0;) {
        // A cut may have shortened the list, leaving this index past its end.
        if (i >= watchers.size())
            continue;
        BoneBrokenWatcher* watcher = watchers[i].get();
        watcher->Update();
        // Addresses are compared before the watcher is read, because it may have been deleted
        // during its own update. If another one has moved into the slot, it is left alone.
        if (i < watchers.size() && watchers[i].get() == watcher && watcher->itemBody == nullptr)
            watchers.erase(watchers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t i = brokenParts.size(); i-- > 0;) {
        SkinBrokenPart* piece = brokenParts[i].get();
        piece->Update();
        if (piece->IsActive())
            continue;
        // Erasing the piece below would leave these emitters with a dead body pointer. A life of
        // -1 makes them return before they use it when bleeding is updated at the end.
        for (std::unique_ptr<RDBrokenBloodEmiter> const& emiter : bleeding.emiters) {
            if (emiter->body == piece->GetBleedingBody())
                emiter->life = -1.0f;
        }
        auto cloud = std::make_unique<RDDisapearEffect>(particle.get(), smoke.get());
        cloud->StartEffect(piece->GetPosition());
        clouds.push_back(std::move(cloud));
        brokenParts.erase(brokenParts.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Comes after the pieces, so a cloud started above takes its first step in this same update.
    for (size_t i = clouds.size(); i-- > 0;) {
        clouds[i]->Update();
        if (!clouds[i]->active)
            clouds.erase(clouds.begin() + static_cast<std::ptrdiff_t>(i));
    }
    bleeding.Update();
}

void RDWPBoneBrokenEffect::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    for (std::unique_ptr<SkinBrokenPart> const& piece : brokenParts)
        piece->Draw(graphic);
    graphic->PushColor();
    // Clouds scale their own alpha by this one: a fresh particle is drawn at 0.5 x 1.0 x 0.6 = 0.3
    // and fresh smoke at 0.5 x 0.8 x 0.5 = 0.2.
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.5f));
    for (std::unique_ptr<RDDisapearEffect> const& cloud : clouds)
        cloud->Draw(graphic);
    graphic->PopColor();
    // Drawn last, so the blood lies over pieces and clouds.
    bleeding.Draw(graphic);
}
