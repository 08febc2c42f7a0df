/*
 * Replaces the timed swing with a free spin. StartAttack sets the turning rate,
 * UpdateAttackBodyTransform applies it while the hand strikes, and RestOnHand lets it run down
 * before handing over to the base. No hits are tested during the run-down, since the base Update
 * returns right after RestOnHand.
 */
#include "items/melee/RDItemHammer.h"

#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/SoundTextEnum.h"

#include <cmath>

namespace {

// From 0.4 the spin takes about 20 updates to stop.
constexpr float kSpinDecay = 0.02f;   // per update, whatever the frame factor
constexpr float kKnock = 300.0f;

}  // namespace

RDItemHammer::RDItemHammer(PhysicWorld* physics, b2Vec2 const& position) : RDItemMelee(ITEM_HAMMER, physics, position)
{
}

void RDItemHammer::StartAttack()
{
    if (owner == nullptr || owner->bone == nullptr)
        return;
    swingStep = owner->bone->AttackDirection().x < 0.0f ? -def.spinSpeed : def.spinSpeed;
    AnnounceSwing();
}

void RDItemHammer::UpdateAttackBodyTransform()
{
    if (body == nullptr || owner == nullptr || owner->bone == nullptr)
        return;
    FlipOnHand();
    const float k = frameFactor * owner->bone->WorldSpeed();
    const float angle = body->GetAngle() + k * swingStep;
    PlaceAt(angle);
    // Saved on every turn so that the hammer rests at the angle where its spin ended instead of
    // jumping back.
    holdAngle = angle - HandFrameAngle();
}

void RDItemHammer::RestOnHand()
{
    if (swingStep != 0.0f) {
        // A step that would reach or cross zero stops the spin.
        swingStep = std::fabs(swingStep) <= kSpinDecay ? 0.0f : swingStep - std::copysign(kSpinDecay, swingStep);
    }
    if (swingStep != 0.0f)
        UpdateAttackBodyTransform();
    else
        RDItemMelee::RestOnHand();
}

void RDItemHammer::HitPart(b2Body* part, RDBone* victim)
{
    RDBone* holder = owner->bone;
    // A random value of 0.5 gives about 0.96 radians, or 55 degrees; for an attack to the left the
    // flipped x makes that 125 degrees.
    const float theta = 0.5236f + Random01() * 0.8726666f;
    b2Vec2 d(std::cos(theta), std::sin(theta));
    if (holder->AttackDirection().x < 0.0f)
        d.x = -d.x;
    const b2Vec2 at = part->GetPosition();
    // Distances are measured from the struck part itself, so that part gets the full knock.
    PushWholeBody(victim, at, (kKnock * SpeedRatio(victim)) * d);
    HitFighter(part, victim, d, holder->Strength());
    ShowWord(SOUND_TEXT_STRONG, at);
}
