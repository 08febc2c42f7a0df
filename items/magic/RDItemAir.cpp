/*
 * Turns a carried ball into a flying blade. CastFromHand records the start and calls StartFire,
 * which swaps both the aura and the physics body; from then on Update hits, moves and ages the
 * blade until its flight runs out. The position is kept in bladePosition rather than read back
 * from the body, so collisions can't push the blade off its line.
 */
#include "items/magic/RDItemAir.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "fighters/skills/MagicEffects.h"
#include "items/magic/AirFireAura.h"
#include "items/magic/AirItemAura.h"

#include <cmath>
#include <memory>

RDItemAir::RDItemAir(PhysicWorld* physics, b2Vec2 position)
    : RDItemMagic(ITEM_AIR, physics, nullptr), aura(std::make_unique<AirItemAura>())
{
    MakeBall(position, true);
}

RDItemAir::~RDItemAir() = default;

void RDItemAir::Update(GameContext* context)
{
    if (!alive)
        return;
    const float ff = MagicEffects::FrameFactor(context);
    if (!HeldOrLyingUpdate(context))
        return;
    if (cast && body != nullptr) {
        // Hits are taken where the blade stands now, before this update's move.
        CheckHitTarget();
        bladePosition += (1.65f * WORLD_SPEED_RATIO * ff) * direction;
        body->SetTransform(bladePosition, body->GetAngle());
        // With both factors at 1 the flight of 70 lasts 78 updates and covers about 129 units.
        flightLeft -= 0.9f * WORLD_SPEED_RATIO * ff;
        if (flightLeft <= 0.0f)
            alive = false;
    }
}

void RDItemAir::CastFromHand()
{
    if (body == nullptr)
        return;
    // StartFire builds the aura and the new body from this point, so it must be set first.
    bladePosition = body->GetPosition();
    StartFire(owner->bone->AttackDirection());
}

void RDItemAir::StartFire(b2Vec2 v)
{
    if (cast)
        return;
    CastOut();
    flightLeft = flightTime;
    direction = v;
    aura.reset();
    bladeAura = std::make_unique<AirFireAura>(bladeLength, bladeWidth, bladePosition, v);
    if (body == nullptr || world == nullptr || world->world == nullptr)
        return;
    // Destroying the body frees its fixtures, so the collision group is saved beforehand for the
    // blade.
    const int16_t group = body->GetFixtureList() != nullptr ? body->GetFixtureList()->GetFilterData().groupIndex : 0;
    // The ball's joints, if any, go with it.
    world->world->DestroyBody(body);
    // Box2D destroys attached joints along with a body, so the old pointer would dangle.
    slideJoint = nullptr;
    // With length 15 and width 10 the tip lies at 6 and the rear corners at -6, 3 to either side.
    const std::vector<b2Vec2> blade = {b2Vec2(0.4f * bladeLength, 0.0f), b2Vec2(-0.4f * bladeLength, 0.3f * bladeWidth),
                                       b2Vec2(-0.4f * bladeLength, -0.3f * bladeWidth)};
    body = CorePhysicUtility::CreatePolygonBody(world->world, blade, bladePosition, std::atan2(v.y, v.x), 0);
    if (body != nullptr) {
        body->SetGravityScale(0.0f);
        body->SetLinearVelocity(b2Vec2_zero);
        body->SetAngularVelocity(0.0f);
        body->SetSleepingAllowed(false);
        SetFilter(0x0002, 0xFFFF, group, true);
    }
    Play("throw_air");
}

void RDItemAir::CheckHitTarget()
{
    for (const auto& [part, victim] : TouchingFighters()) {
        if (part->GetType() != b2_staticBody) {
            part->SetAwake(true);
            part->SetLinearVelocity(70.0f * direction);
        }
        // A fighter stays in contact for many updates: the first contact deals the damage, later
        // ones only stun.
        if (AlreadyHit(victim)) {
            Stun(victim, 30.0f);
        } else {
            HitVictim(part, victim, direction, 30.0f);
            Word(SOUND_TEXT_WIND, body->GetPosition());
        }
    }
}

void RDItemAir::Draw(GameGraphic* graphic)
{
    if (!alive || graphic == nullptr || body == nullptr)
        return;
    graphic->PushColor();
    if (cast) {
        if (bladeAura != nullptr) {
            MagicEffects::FollowStream(bladeAura->particles, bladeAura->lastPosition, body->GetPosition());
            // The stream fades with the flight left: 0.2 at the cast, 0.1 at half way.
            graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, 0.2f * flightLeft / flightTime));
            MagicEffects::DrawPuffs(graphic, bladeAura->sprite.get(), bladeAura->particles);
        }
    } else if (aura != nullptr) {
        // Before the cast the glow advances here, once per draw, and not in Update.
        aura->Update(body->GetPosition());
        graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, opacity));
        aura->Draw(graphic);
    }
    graphic->PopColor();
}
