/*
 * Takes an ice shot from the hand through its flight to a frost burst. StartFire sets the
 * direction and the time left, and Update then looks for contacts before each step of the flight.
 * CheckHitTarget turns the flight into a burst; from then on the body stands still, and the item
 * lives until the frost effect is no longer active.
 */
#include "items/magic/RDItemIce.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/skills/MagicEffects.h"
#include "items/magic/IceFireAura.h"
#include "items/magic/IceFrozenEffect.h"
#include "items/magic/IceItemAura.h"

#include <algorithm>
#include <cmath>
#include <memory>

RDItemIce::RDItemIce(PhysicWorld* physics, b2Vec2 position)
    : RDItemMagic(ITEM_ICE, physics, nullptr),
      frost(std::make_unique<IceFrozenEffect>()),
      aura(std::make_unique<IceItemAura>())
{
    MakeBall(position, false);
}

RDItemIce::~RDItemIce() = default;

void RDItemIce::Update(GameContext* context)
{
    if (!alive)
        return;
    const float ff = MagicEffects::FrameFactor(context);
    if (!HeldOrLyingUpdate(context))
        return;
    if (cast && body != nullptr) {
        // Tested before the move, so a shot that bursts now stays where it made contact.
        if (!burst)
            CheckHitTarget();
        if (burst) {
            // The time runs out ten times as fast after a burst: 50 left is gone in 5 frame units
            // at a world ratio of 1. Draw takes its fading from it.
            flightLeft -= 10.0f * WORLD_SPEED_RATIO * ff;
        } else {
            previousPosition = body->GetPosition();
            body->SetTransform(previousPosition + (1.2f * WORLD_SPEED_RATIO * ff) * direction, body->GetAngle());
            flightLeft -= ff * WORLD_SPEED_RATIO;
        }
        if (flightLeft <= 0.0f && !frost->active)
            Expire();
        if (alive && cast) {
            aura->UpdateAura(body->GetPosition());
            aura->centre = body->GetPosition();
        }
    }
    if (burst) {
        frost->Update();
        if (!frost->active)
            alive = false;
    }
}

// Needs an owner with a bone; neither is checked here.
void RDItemIce::CastFromHand() { StartFire(owner->bone->AttackDirection()); }

void RDItemIce::StartFire(b2Vec2 v)
{
    if (cast)
        return;
    CastOut();
    aura->flameSize = 3.0f;
    aura->fired = true;
    const b2Vec2 at = body != nullptr ? body->GetPosition() : b2Vec2(0.0f, 0.0f);
    stream = std::make_unique<IceFireAura>(8.0f, 4.0f, at, v);
    burst = false;
    flightLeft = flightTime;
    direction = v;
    if (body != nullptr)
        body->SetTransform(at, std::atan2(v.y, v.x));
    Play("ice_shot");
}

void RDItemIce::CheckHitTarget()
{
    for (const auto& [part, victim] : TouchingFighters()) {
        if (!AlreadyHit(victim)) {
            HitVictim(part, victim, b2Vec2(0.0f, 0.0f), 30.0f);
            Freeze(victim, 300.0f);
        }
        // The burst starts at the first contact but the loop goes on, so others touched in this
        // same update are hit and frozen too.
        if (!burst) {
            burst = true;
            frost->centre = body->GetPosition();
            frost->active = true;
            frost->InitParticles();
            Play("frozen");
        }
    }
}

void RDItemIce::Draw(GameGraphic* graphic)
{
    if (!alive || graphic == nullptr || body == nullptr)
        return;
    graphic->PushColor();
    if (!cast) {
        // Update moves the aura only after the cast; until then it is brought to the body here.
        aura->UpdateAura(body->GetPosition());
        aura->centre = body->GetPosition();
    }
    graphic->SetColor(GameColor(0.0f, 1.0f, 1.0f, 0.4f));
    frost->Draw(graphic);
    float a = opacity;
    if (cast) {
        // With 25 of 100 left this is 0.25. The time can fall below zero while the frost still
        // plays, hence the lower bound.
        a = std::max(0.0f, flightLeft / flightTime);
        if (stream != nullptr) {
            MagicEffects::FollowStream(stream->particles, stream->lastPosition, body->GetPosition());
            graphic->SetColor(GameColor(0.5f, 1.0f, 1.0f, 0.5f * a));
            MagicEffects::DrawPuffs(graphic, stream->sprite.get(), stream->particles);
        }
    }
    graphic->SetColor(GameColor(0.5f, 1.0f, 1.0f, a));
    aura->Draw(graphic);
    graphic->PopColor();
}
