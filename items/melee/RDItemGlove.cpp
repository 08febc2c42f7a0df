/*
 * Changes the common melee weapon in three places: reach, contact and landing. During a strike the
 * base HitTest calls TouchPart, which shortens the strike before the base decides whether HitPart
 * may run. After the base update, an unowned glove that has landed is put on a new vertical slide.
 */
#include "items/melee/RDItemGlove.h"

#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/SoundTextEnum.h"
#include "fighters/physics/PhysicWorld.h"

namespace {

constexpr float kStrikeCut = 1.9f;  // frame units the strike may still run after a contact

}  // namespace

RDItemGlove::RDItemGlove(PhysicWorld* physics, b2Vec2 const& position) : RDItemMelee(ITEM_GLOVE, physics, position) {}

// The common formula would give 3.2 / 2 - 1.0 = 0.6 for this row.
float RDItemGlove::GetMeleeDistance()
{
    return 0.0f;
}

void RDItemGlove::Update(GameContext* context)
{
    RDItemMelee::Update(context);
    if (!alive || owner != nullptr || orphaned || body == nullptr || world == nullptr || slideJoint != nullptr)
        return;
    b2Fixture* first = body->GetFixtureList();
    b2ContactEdge* contact = body->GetContactList();
    // Solid again (the toss has begun to fall) and resting on something: upright once more.
    if (first == nullptr || first->IsSensor() || contact == nullptr || !contact->contact->IsTouching())
        return;
    b2PrismaticJointDef slide;
    // A prismatic joint on the vertical axis leaves the glove free to move up and down but blocks
    // sideways movement and turning.
    slide.Initialize(world->anchorBody, body, body->GetPosition(), b2Vec2(0.0f, 1.0f));
    slide.enableLimit = false;
    slide.enableMotor = false;
    slideKeeper.Keep(world, world->world->CreateJoint(&slide));
}

void RDItemGlove::TouchPart(b2Body* part, RDBone* victim)
{
    RDBone* holder = owner->bone;
    holder->CutStrike(kStrikeCut);
    RDItemMelee::TouchPart(part, victim);
}

void RDItemGlove::HitPart(b2Body* part, RDBone* victim)
{
    RDBone* holder = owner->bone;
    // Copied before the hit, because the word is shown after HitFighter and a hit may sever parts.
    const b2Vec2 at = part->GetPosition();
    PushWholeBody(victim, body->GetPosition(), (def.push * SpeedRatio(victim)) * holder->AttackDirection());
    HitFighter(part, victim, holder->AttackDirection(), holder->Strength());
    ShowWord(SOUND_TEXT_STRONG, at);
}
