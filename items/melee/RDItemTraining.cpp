/*
 * Runs a stick that lies loose until owned, then follows the hand and hits with it. Update
 * compares this frame's strike with swinging and lastStrikeTimer from the frame before to find
 * where swings begin and end, while swingHit carries a hit forward to the end of its swing.
 */
#include "items/melee/RDItemTraining.h"

#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"

RDItemTraining::RDItemTraining(PhysicWorld* physics, b2Vec2 const& position)
    : RDItemCommon(ITEM_NONE, physics, "training_stick")
{
    tint = GameColor(0.45f, 0.28f, 0.12f, 1.0f);
    drawSize.Set(2.0f * kHalfLength, 2.0f * kHalfThickness);
    hitSound = "hit1";
    if (physics != nullptr) {
        // The centre is raised by half the thickness, so the lower edge lies at position.
        b2Body* stick = CorePhysicUtility::CreateRectBody(physics->world, kHalfLength, kHalfThickness,
                                                          position + b2Vec2(0.0f, kHalfThickness), 0.0f,
                                                          physics->NextGroup());
        SetLyingBody(stick);
    }
}

bool RDItemTraining::Respaw()
{
    swinging = false;
    swingHit = false;
    Toss();
    return true;
}

float RDItemTraining::GetMeleeDistance()
{
    // The grip is at -1.5 and the tip at 2.0, which gives 3.5.
    return 2.0f * kHalfLength - 0.5f;
}

void RDItemTraining::Update(GameContext* context)
{
    if (owner == nullptr) {
        UnownedUpdate(context);
        return;
    }
    const bool usable = HeldUpdate(context);
    // Held by the near end.
    FollowHand(b2Vec2(-kHalfLength + 0.5f, 0.0f), 0.0f);
    if (!usable || owner->bone == nullptr)
        return;
    RDBone* holder = owner->bone;
    const bool striking = HandStrikes();
    // A timer that rises during a strike marks a second swing without a pause between.
    if (striking && (!swinging || holder->StrikeTimer() > lastStrikeTimer)) {
        // A new swing: everybody may be hit once again.
        hitList.clear();
        swingHit = false;
    }
    if (striking && HitTouchingFighters(holder->AttackDirection(), holder->Strength()) > 0)
        swingHit = true;
    // Paid at the end of the swing, so hitting three fighters in one swing costs one use.
    if (swinging && !striking && swingHit) {
        usesLeft -= 1;
        swingHit = false;
    }
    swinging = striking;
    lastStrikeTimer = striking ? holder->StrikeTimer() : 0.0f;
}
