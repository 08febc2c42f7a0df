/*
 * Carries a small box in the hand and turns that same body into a long beam at the cast. After
 * that the opacity is both the brightness and the life of the beam: Update lowers it and the item
 * dies at zero. The cast flag is tested before the owner, so holding and lying no longer matter
 * once the beam stands.
 */
#include "items/magic/RDItemLazer.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "fighters/skills/MagicEffects.h"
#include "items/magic/LazerBeam.h"

#include <cmath>
#include <memory>

RDItemLazer::RDItemLazer(PhysicWorld* physics, b2Vec2 position)
    : RDItemMagic(ITEM_LAZER, physics, nullptr), beam(std::make_unique<LazerBeam>())
{
    // A rectangle gives the body a polygon shape, which Cast needs in order to resize it.
    if (physics != nullptr && physics->world != nullptr)
        SetLyingBody(CorePhysicUtility::CreateRectBody(physics->world, 1.0f, 1.0f, position, 0.0f, physics->NextGroup()));
}

RDItemLazer::~RDItemLazer() = default;

bool RDItemLazer::IsInstantFire() { return true; }

bool RDItemLazer::IsCutItem() { return true; }

bool RDItemLazer::IsMultiCutItem() { return true; }

void RDItemLazer::Update(GameContext* context)
{
    if (!alive)
        return;
    const float ff = MagicEffects::FrameFactor(context);
    if (cast) {
        // The beam ends on its own time: an orphaned beam must not stand for the lying
        // item's ground life, cutting everyone who crosses it.
        opacity -= ff * WORLD_SPEED_RATIO * 0.04f;
        if (opacity <= 0.0f)
            alive = false;
    } else if (owner != nullptr) {
        // Held at full, so the countdown starts from 1: steps of 0.04 last 25 updates at a frame
        // factor and world ratio of 1.
        opacity = 1.0f;
        FollowHoldingHand();
        if (CastReady())
            Cast();
    } else {
        LyingUpdate(context);
        if (!alive)
            return;
    }
    // Not an else branch: the update that casts checks for hits as well, and so does the one in
    // which the opacity reaches zero.
    if (cast)
        CheckHitTarget();
}

void RDItemLazer::Cast()
{
    RDBone* holder = owner->bone;
    // Aim and start are read before CastOut, so nothing that call does to the hold can change
    // them.
    const b2Vec2 aim = holder->AttackDirection();
    b2Body* hand = holder->Striker() != nullptr ? holder->Striker() : HandBody();
    const b2Vec2 start = hand != nullptr ? hand->GetPosition() : GetPosition();
    CastOut();
    if (body == nullptr)
        return;
    b2Fixture* fixture = body->GetFixtureList();
    // SetAsBox takes half sizes, so this makes the box 500 by 2.
    if (fixture != nullptr && fixture->GetShape()->GetType() == b2Shape::e_polygon)
        static_cast<b2PolygonShape*>(fixture->GetShape())->SetAsBox(250.0f, 1.0f);
    // Box2D does not recompute the mass when a shape is changed in place.
    body->ResetMassData();
    // Moving the body also refreshes the beam's extent in the broad phase.
    body->SetTransform(start + 250.0f * aim, std::atan2(aim.y, aim.x));
    beam->Fire(500.0f, body->GetPosition(), body->GetAngle());
    Play("throw_laser");
    Word(SOUND_TEXT_LASER, start);
}

void RDItemLazer::CheckHitTarget()
{
    for (const auto& [part, victim] : TouchingFighters()) {
        if (AlreadyHit(victim))
            continue;
        // Both states are read before the hit, which may change them; the freeze depends on how
        // the fighter stood when struck.
        const bool standing = victim->IsAnchored();
        auto* fighter = dynamic_cast<Ragdoll*>(victim->Delegate());
        const bool controlled = fighter != nullptr && fighter->controlEnabled;
        HitVictim(part, victim, b2Vec2(0.0f, 0.0f), 300.0f);
        if (standing && controlled) {
            victim->DisableAllAction();
            for (b2Body* b : victim->Bodies()) {
                // A zero velocity does not wake a sleeping body.
                if (b != nullptr && b->GetType() != b2_staticBody)
                    b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            }
            Freeze(victim, 15.0f);
        }
    }
}

void RDItemLazer::Draw(GameGraphic* graphic)
{
    if (!alive || graphic == nullptr || body == nullptr)
        return;
    graphic->PushColor();
    const float a = cast ? 0.5f * opacity : opacity;
    graphic->SetColor(GameColor(1.0f, 0.5f, 1.0f, a));
    if (beam->beamSprite != nullptr)
        beam->beamSprite->Draw(graphic);
    if (beam->tailSprite != nullptr)
        beam->tailSprite->Draw(graphic);
    if (beam->glow != nullptr) {
        // A new side between 4 and 5 at each draw makes the glow flicker.
        const float side = 4.0f + MagicEffects::Random01();
        beam->glow->position = body->GetPosition();
        beam->glow->size.Set(side, side);
        beam->glow->Draw(graphic);
    }
    graphic->PopColor();
}
