/*
 * Holds a lightning in the hand and, at the cast, sends its body to the target as a strike zone
 * while the bolt is still drawn from the hand. Two places are therefore kept apart: handPosition
 * for the aura and the start of the bolt, and the body for the contacts. StartFire swaps the aura
 * for the bolt, and Update then counts the strike down until it expires.
 */
#include "items/magic/RDItemLightning.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/skills/MagicEffects.h"
#include "items/magic/LightningFireAura.h"
#include "items/magic/LightningItemAura.h"

RDItemLightning::RDItemLightning(PhysicWorld* physics, b2Vec2 position)
    : RDItemMagic(ITEM_LIGHTNING, physics, nullptr),
      aura(std::make_unique<LightningItemAura>(position)),
      handPosition(position)
{
    MakeBall(position, true);
}

RDItemLightning::~RDItemLightning() = default;

bool RDItemLightning::IsInstantFire() { return true; }

bool RDItemLightning::CanLockTarget() { return true; }

void RDItemLightning::SetOwner(Ragdoll* fighter)
{
    RDItemMagic::SetOwner(fighter);
    // Noted once here, so that Update can look up the hand's block directly; 0 without an owner.
    holdingHand = fighter != nullptr ? fighter->GetRDPartHoldingItem(this) : 0;
}

void RDItemLightning::Update(GameContext* context)
{
    if (!alive)
        return;
    const float ff = MagicEffects::FrameFactor(context);
    if (owner != nullptr) {
        opacity = 1.0f;
        b2Body* hand = nullptr;
        if (owner->bone != nullptr)
            hand = holdingHand == BODY_LEFT_HAND_BLOCK ? owner->bone->LeftHandBlock()
                   : holdingHand == BODY_RIGHT_HAND_BLOCK ? owner->bone->RightHandBlock()
                                                         : nullptr;
        // With no matching hand block the last known position stays in use. After the cast this
        // still follows the hand, but the body is left at the target.
        if (hand != nullptr)
            handPosition = hand->GetPosition();
        if (!cast) {
            if (body != nullptr)
                body->SetTransform(handPosition, body->GetAngle());
            if (CastReady())
                StartFire(owner->bone->AttackTarget());
        }
    } else {
        LyingUpdate(context);
        if (!alive)
            return;
        if (body != nullptr)
            handPosition = body->GetPosition();
    }
    // Stands outside the owner test, so a cast strike runs on with or without an owner.
    if (cast) {
        CheckHitTarget();
        flightLeft -= ff * WORLD_SPEED_RATIO;
        if (flightLeft <= 0.0f)
            Expire();
    }
    if (aura != nullptr) {
        aura->centre = handPosition;
        aura->Countdown();
    }
    if (bolt != nullptr) {
        bolt->from = handPosition;
        bolt->Countdown();
    }
}

void RDItemLightning::StartFire(b2Vec2 t)
{
    if (cast)
        return;
    CastOut();
    skipFirstCheck = true;
    flightLeft = flightTime;
    target = t;
    // Update and Draw test both pointers for null, as the aura ends here and the bolt does not
    // exist before.
    aura.reset();
    bolt = std::make_unique<LightningFireAura>(handPosition, target);
    if (body != nullptr) {
        SetBallRadius(strikeRadius);
        body->SetTransform(target, 0.0f);
        // Re-entering the broad phase finds the zone's contacts at the next step.
        body->SetEnabled(false);
        body->SetEnabled(true);
    }
    Play("throw_lightning");
    Word(SOUND_TEXT_LIGHTNING, body != nullptr ? body->GetPosition() : target);
}

void RDItemLightning::CheckHitTarget()
{
    // When Update casts, it gets here in the same call, so the check skipped is the one of the
    // cast itself; the next update is the first to look for contacts.
    if (skipFirstCheck) {
        skipFirstCheck = false;
        return;
    }
    for (const auto& [part, victim] : TouchingFighters()) {
        // Damage falls once, but the stun is renewed at each check while the fighter stays in the
        // zone.
        if (AlreadyHit(victim))
            Stun(victim, 150.0f);
        else
            HitVictim(part, victim, b2Vec2(0.0f, 0.0f), 150.0f);
    }
}

void RDItemLightning::Draw(GameGraphic* graphic)
{
    if (!alive || graphic == nullptr)
        return;
    graphic->PushColor();
    if (cast) {
        if (bolt != nullptr) {
            // Fades from 1 towards 0.1: with 35 of 70 left it is 0.1 + 0.45 = 0.55, so the bolt
            // stays faintly visible until it expires.
            graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.1f + 0.9f * flightLeft / flightTime));
            bolt->Draw(graphic);
        }
    } else if (aura != nullptr) {
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.8f * opacity));
        aura->Draw(graphic);
    }
    graphic->PopColor();
}
