/*
 * Flies a fireball that bursts on the first fighter it touches. CastFromHand sets the direction
 * and flight time; Update then checks for hits, moves the ball and steps its aura. A hit starts
 * the explosion and stops the flight, and the item stays alive until the explosion has finished.
 * The flight time also drives the aura's fade, both in the air and after the burst.
 */
#include "items/magic/RDItemFire.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/skills/MagicEffects.h"
#include "items/ItemStrike.h"
#include "items/RDExploreEffect.h"
#include "items/magic/FireItemAura.h"

#include <algorithm>
#include <memory>

RDItemFire::RDItemFire(PhysicWorld* physics, b2Vec2 position)
    : RDItemMagic(ITEM_FIRE, physics, nullptr),
      explosion(std::make_unique<RDExploreEffect>()),
      aura(std::make_unique<FireItemAura>())
{
    MakeBall(position, false);
}

RDItemFire::~RDItemFire() = default;

void RDItemFire::Update(GameContext* context)
{
    if (!alive)
        return;
    const float ff = MagicEffects::FrameFactor(context);
    if (!HeldOrLyingUpdate(context))
        return;
    if (cast && body != nullptr) {
        // Runs before the move, so a ball that bursts now stays where it hit.
        CheckHitTarget();
        if (!burst) {
            // CheckHitTarget takes the push direction from this point to the body's place on the
            // next update.
            previousPosition = body->GetPosition();
            body->SetTransform(previousPosition + (1.6f * WORLD_SPEED_RATIO * ff) * direction, 0.0f);
            flightLeft -= ff * WORLD_SPEED_RATIO;
        } else {
            // A burst burns out fast, even in slow motion.
            flightLeft -= ff * (5.0f * WORLD_SPEED_RATIO + 5.0f);
        }
        // The flight time may run out while the explosion still plays; the item must wait for it.
        if (flightLeft <= 0.0f && !explosion->active)
            Expire();
        // Tested again because Expire may just have run.
        if (alive && cast) {
            aura->Pulse();
            aura->UpdateAura(body->GetPosition());
            // Set after UpdateAura, which needs the previous point to lay flames along the path.
            aura->centre = body->GetPosition();
        }
    }
    if (burst) {
        explosion->Update();
        if (!explosion->active)
            alive = false;
    }
}

void RDItemFire::CastFromHand()
{
    const b2Vec2 aim = owner->bone->AttackDirection();
    CastOut();
    aura->flameSize = 3.0f;
    aura->fired = true;
    burst = false;
    flightLeft = flightTime;
    direction = aim;
    // A cast by a strike that touched a fighter may hit in this very update, before any
    // flight step: the push then goes along the flight, not from the world's origin.
    if (body != nullptr)
        previousPosition = body->GetPosition() - direction;
    Play("throw_fire");
}

void RDItemFire::CheckHitTarget()
{
    for (const auto& [part, victim] : TouchingFighters()) {
        // Several parts of one fighter may touch at once; only the first brings the blast and
        // damage.
        if (!AlreadyHit(victim)) {
            const b2Vec2 d = ItemStrike::Unit(body->GetPosition() - previousPosition);
            MagicEffects::BlastPush(victim, body->GetPosition(), d, 200.0f);
            HitVictim(part, victim, d, 120.0f);
        }
        // One explosion per cast, however many fighters are touched; later contacts during the
        // burst can still hurt new victims.
        if (!burst) {
            burst = true;
            explosion->centre = body->GetPosition();
            explosion->active = true;
            explosion->InitParticles(1.0f);
            Play("explosion");
            Word(SOUND_TEXT_BURST, body->GetPosition());
        }
    }
}

void RDItemFire::Draw(GameGraphic* graphic)
{
    if (!alive || graphic == nullptr || body == nullptr)
        return;
    graphic->PushColor();
    // Once cast, Update steps the aura instead, so it is not advanced twice.
    if (!cast) {
        aura->Pulse();
        aura->UpdateAura(body->GetPosition());
        aura->centre = body->GetPosition();
    }
    explosion->Draw(graphic);
    // The clamp matters during a burst, when the flight time can fall below zero while the
    // explosion is still drawn.
    const float a = cast ? std::max(0.0f, flightLeft / flightTime) : opacity;
    graphic->SetColor(GameColor(1.0f, 0.5f, 0.0f, a));
    aura->Draw(graphic);
    graphic->PopColor();
}
