/*
 * Carries an item with one physics body through its lying, held and tossed phases by switching the
 * body's filter, sensor flag, gravity and sleep settings. SetLyingBody hangs it on a vertical
 * slide joint, SetOwner removes that joint and makes it a weightless sensor for FollowHand to
 * place, and Toss throws it up again. UnownedUpdate and HeldUpdate wear down its life and opacity
 * until alive turns false. HitTouchingFighters gathers contacts and passes new victims to
 * HitFighter, using hitList to skip fighters already struck until Toss clears the list.
 */
#include "items/RDItemCommon.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDBoneDelegate.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/FrameClock.h"
#include "fighters/physics/PhysicWorld.h"
#include "items/ItemStrike.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

float FrameFactorOf(GameContext* context)
{
    return context != nullptr ? context->frameFactor : FrameClock::FrameFactor();
}

float Uniform(float lo, float hi)
{
    return lo + (hi - lo) * GameRandom();
}

}  // namespace

RDItemCommon::RDItemCommon(RDItemTypeEnum type, PhysicWorld* physics, char const* image)
    : RDItem(type), world(physics)
{
    // Without a game context soundManager is not set here; HitFighter tests it for null before
    // playing anything.
    if (GAME_CONTEXT != nullptr)
        soundManager = GAME_CONTEXT->soundManager;
    const std::string name = std::string("game_images/rdworld/") + (image != nullptr ? image : "");
    sprite = RDClothes::MakeSprite(name.c_str());
}

RDItemCommon::~RDItemCommon()
{
    if (body != nullptr && world != nullptr && world->world != nullptr)
        world->world->DestroyBody(body);
    body = nullptr;
    // Only cleared, because Box2D destroys the joints attached to a body together with that body.
    slideJoint = nullptr;
}

void RDItemCommon::GoodbyeRagdoll(Ragdoll* fighter)
{
    RDItem::GoodbyeRagdoll(fighter);
    // A fighter made later at the same address must not count as already hit.
    if (fighter != nullptr && fighter->bone != nullptr)
        hitList.erase(std::remove(hitList.begin(), hitList.end(), fighter->bone), hitList.end());
}

void RDItemCommon::SetGameSoundText(SoundText* words) { soundText = words; }

b2Body* RDItemCommon::GetBody() { return body; }

b2Vec2 RDItemCommon::GetPosition() { return body != nullptr ? body->GetPosition() : b2Vec2_zero; }

bool RDItemCommon::IsBodyBelongToItem(b2Body* other) { return other != nullptr && other == body; }

bool RDItemCommon::QueryAABB(b2Vec2 const& centre, b2Vec2 const& halfExtents)
{
    const b2Vec2 p = GetPosition();
    // The item counts as a box of half size 1 whatever its real shape. With half extents of 2 it
    // is found while less than 3 away on both axes; exactly 3 is outside.
    return std::fabs(p.x - centre.x) < halfExtents.x + 1.0f && std::fabs(p.y - centre.y) < halfExtents.y + 1.0f;
}

// Needs a body, which SetOwner checks before calling. All three filter fields of each fixture are
// replaced, and SetFilterData makes Box2D judge existing contacts again.
void RDItemCommon::SetFilter(uint16_t category, uint16_t mask, int16_t group, bool sensor)
{
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter;
        filter.categoryBits = category;
        filter.maskBits = mask;
        filter.groupIndex = group;
        f->SetFilterData(filter);
        f->SetSensor(sensor);
    }
}

void RDItemCommon::SetLyingBody(b2Body* lying)
{
    body = lying;
    if (body == nullptr || world == nullptr)
        return;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        // Category and group stay as the body's maker set them. Box2D asks both fixtures, so the
        // item can now meet only those with category bit 0x0010, unless a shared non-zero group
        // decides instead.
        filter.maskBits = 0x0010;
        f->SetFilterData(filter);
    }
    b2PrismaticJointDef def;
    def.Initialize(world->anchorBody, body, body->GetPosition(), b2Vec2(0.0f, 1.0f));
    // With neither limit nor motor, the item moves freely along the vertical line through its
    // present position.
    def.enableLimit = false;
    def.enableMotor = false;
    slideJoint = world->world->CreateJoint(&def);
}

void RDItemCommon::SetOwner(Ragdoll* fighter)
{
    owner = fighter;
    orphaned = false;
    if (body == nullptr)
        return;
    // The joint has to go before the item is carried, or it would hold the body to its vertical
    // line against FollowHand.
    if (slideJoint != nullptr && world != nullptr)
        world->DestroyJoint(slideJoint);
    slideJoint = nullptr;
    // The item joins its holder's group; if that number is negative, Box2D never lets the two
    // touch. Group 0 leaves the decision to category and mask.
    const int group = fighter != nullptr && fighter->bone != nullptr ? fighter->bone->Group() : 0;
    // The mask is the complement of the category, so two held items of different groups ignore
    // each other. A sensor still reports the contacts HitTouchingFighters reads, but nothing
    // pushes it.
    SetFilter(0x000A, 0xFFF5, static_cast<int16_t>(group), true);
    body->SetGravityScale(0.0f);
    body->SetLinearVelocity(b2Vec2_zero);
    body->SetAngularVelocity(0.0f);
    // Box2D skips a contact whose bodies both sleep, and the SetTransform in FollowHand wakes
    // nothing, so a held item is kept awake to go on noticing fighters.
    body->SetSleepingAllowed(false);
    body->SetAwake(true);
}

void RDItemCommon::UnownedUpdate(GameContext* context)
{
    const float ff = FrameFactorOf(context);
    // The sensor flag comes from SetOwner and survives Toss, so a tossed item rises through
    // obstacles and is solid only on the way down.
    if (!orphaned && body != nullptr) {
        b2Fixture* first = body->GetFixtureList();
        // A toss turns solid once it starts to fall.
        if (first != nullptr && first->IsSensor() && body->GetLinearVelocity().y < 0.0f) {
            for (b2Fixture* f = first; f != nullptr; f = f->GetNext())
                f->SetSensor(false);
        }
    }
    groundLife -= ff * WORLD_SPEED_RATIO;
    if (groundLife <= 0.0f) {
        // Fading follows real time, not the game speed.
        opacity -= 0.01f * ff;
        // At a frame factor of 1, a full opacity lasts about 100 updates after groundLife has run
        // out. Clearing alive only marks the item; nothing is deleted here.
        if (opacity <= 0.0f)
            alive = false;
    }
}

bool RDItemCommon::HeldUpdate(GameContext* context)
{
    if (usesLeft >= 1) {
        // Undoes any fading that had begun while the item lay on the ground.
        opacity = 1.0f;
        return true;
    }
    // A used-up item fades in about 10 updates at a frame factor of 1, ten times as fast as one on
    // the ground.
    opacity -= 0.1f * FrameFactorOf(context);
    if (opacity <= 0.0f)
        alive = false;
    return false;
}

b2Body* RDItemCommon::HandBody() const
{
    if (owner == nullptr || owner->bone == nullptr)
        return nullptr;
    switch (owner->GetRDPartHoldingItem(const_cast<RDItemCommon*>(this))) {
    case BODY_LEFT_HAND_BLOCK:
        return owner->bone->LeftHandBlock();
    case BODY_RIGHT_HAND_BLOCK:
        return owner->bone->RightHandBlock();
    default:
        return nullptr;
    }
}

float RDItemCommon::HandAngleOffset() const
{
    return owner != nullptr && owner->GetRDPartHoldingItem(const_cast<RDItemCommon*>(this)) == BODY_LEFT_HAND_BLOCK
               ? 3.1416f
               : 0.0f;
}

bool RDItemCommon::HandStrikes() const
{
    // Unlike ItemStrike::ThrowReady, this needs a striker in every case and looks at neither the
    // strike timer nor the fighters already hit.
    if (owner == nullptr || owner->bone == nullptr || owner->bone->Striker() == nullptr)
        return false;
    const BodyTypeEnum hand = owner->GetRDPartHoldingItem(const_cast<RDItemCommon*>(this));
    return (hand == BODY_LEFT_HAND_BLOCK && owner->bone->AttackType() == ATTACK_LEFT_HAND) ||
           (hand == BODY_RIGHT_HAND_BLOCK && owner->bone->AttackType() == ATTACK_RIGHT_HAND);
}

void RDItemCommon::FollowHand(b2Vec2 gripOffset, float holdAngle)
{
    b2Body* hand = HandBody();
    if (hand == nullptr || body == nullptr)
        return;
    // The left hand adds half a turn: at a hand angle of 0.5 and a holdAngle of 0.2 the item
    // stands at 3.8416, in the right hand at 0.7.
    const float angle = HandAngleOffset() + hand->GetAngle() + holdAngle;
    const b2Rot r(angle);
    // gripOffset is the gripped point in the item's own frame, and subtracting it rotated puts
    // that point on the hand. With angle 0, the hand at (5,2) and an offset of (1,0), the body
    // goes to (4,2).
    body->SetTransform(hand->GetPosition() - b2Mul(r, gripOffset), angle);
}

int RDItemCommon::HitTouchingFighters(b2Vec2 const& direction, float strength)
{
    if (body == nullptr)
        return 0;
    // Collected first: a hit reaction may change the contact lists.
    std::vector<std::pair<b2Body*, RDBone*>> touched;
    for (b2ContactEdge* ce = body->GetContactList(); ce != nullptr; ce = ce->next) {
        if (!ce->contact->IsTouching())
            continue;
        RDBone* victim = RDBone::FromBody(ce->other);
        if (victim != nullptr)
            touched.emplace_back(ce->other, victim);
    }
    int hits = 0;
    for (const auto& [part, victim] : touched) {
        // A fighter touched with several parts is in the list several times; the first hit enters
        // it in hitList and the rest are skipped. A defending fighter is not entered, so it can
        // still be hit once it stops defending.
        if (victim->Defending() || std::find(hitList.begin(), hitList.end(), victim) != hitList.end())
            continue;
        HitFighter(part, victim, direction, strength);
        ++hits;
    }
    return hits;
}

void RDItemCommon::HitFighter(b2Body* part, RDBone* victim, b2Vec2 const& direction, float strength)
{
    // Listed before the hit is reported, so a reaction that sends the item round again cannot
    // hit the same body twice.
    hitList.push_back(victim);
    ItemStrike::Hit(this, victim, part, power, strength, painMinimum, direction);
    if (hitSound != nullptr && soundManager != nullptr)
        soundManager->PlaySound(hitSound, 1.0f, false);
}

void RDItemCommon::Toss()
{
    owner = nullptr;
    orphaned = false;
    // Lets the next throw or swing strike fighters that the last one already hit.
    hitList.clear();
    if (body == nullptr)
        return;
    b2Fixture* first = body->GetFixtureList();
    if (first != nullptr) {
        // The category and group of the first fixture are given to all of them; after SetOwner
        // they are equal anyway.
        b2Filter filter = first->GetFilterData();
        filter.maskBits = 0x0010;
        for (b2Fixture* f = first; f != nullptr; f = f->GetNext())
            f->SetFilterData(filter);
    }
    body->SetGravityScale(1.0f);
    body->SetLinearVelocity(b2Vec2(0.0f, 30.0f));
    const float u = Uniform(-5.0f, 5.0f);
    // Moves the spin away from zero: -5..5 becomes -10..-5 or 5..10, so 2 gives 7 and -1 gives -6.
    body->SetAngularVelocity(u > 0.0f ? u + 5.0f : u - 5.0f);
    body->SetSleepingAllowed(true);
    body->SetAwake(true);
}

void RDItemCommon::Draw(GameGraphic* graphic)
{
    if (!alive || sprite == nullptr || body == nullptr)
        return;
    // Paired with PopColor so that the item's tint and opacity do not carry over to whatever is
    // drawn next.
    graphic->PushColor();
    graphic->SetColor(GameColor(tint.r, tint.g, tint.b, opacity));
    sprite->size = drawSize;
    sprite->position = body->GetPosition();
    sprite->angle = body->GetAngle();
    sprite->Draw(graphic);
    graphic->PopColor();
}
