/*
 * Takes a stone from lying to held, thrown, broken and gone; Update picks the stage by testing
 * brokenEffect, thrown and owner in that order. Throw gives the body its speed, and ScanContacts
 * then looks each frame for a contact that stops it. On the first one BreakRock moves the sprite
 * into the shards, and from then on a set brokenEffect blocks a second break, switches Draw to the
 * shards and drives the fade. The body goes on the following frame, and alive is cleared once
 * opacity runs out.
 */
#include "items/thrown/RDItemRockBase.h"

#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/RagdollDelegate.h"
#include "fighters/body/SoundText.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "items/BrokenEffect.h"
#include "items/ItemStrike.h"

#include <memory>
#include <utility>
#include <vector>

RDItemRockBase::RDItemRockBase(RockKind const& rockKind, PhysicWorld* physics, b2Vec2 const& position)
    : RDItemCommon(rockKind.type, physics, rockKind.image), kind(rockKind)
{
    painMinimum = kind.painMinimum;
    tint = GameColor(1.0f, 1.0f, 1.0f, 1.0f);
    drawSize.Set(kind.drawSize, kind.drawSize);
    if (sprite != nullptr) {
        sprite->position = position;
        sprite->size = drawSize;
    }
    if (physics == nullptr)
        return;
    // For a drawSize of 3.5 the radius is 1.575, a little inside the picture's edge.
    b2Body* made = ItemStrike::MakeBall(physics, position, 0.45f * kind.drawSize);
    SetLyingBody(made);
}

RDItemRockBase::~RDItemRockBase()
{
    // The base destroys the body and frees the sprite (null once the shards own it).
}

bool RDItemRockBase::IsThrowItem() { return true; }
bool RDItemRockBase::IsStabItem() { return true; }
// The offset grows with the square of the distance: 50 gives 6, 100 gives 24.
float RDItemRockBase::GetGravityOffset(float distance) { return 0.0024f * distance * distance; }
float RDItemRockBase::GetFiringSpeed() { return kFiringSpeed; }

bool RDItemRockBase::Respaw()
{
    Toss();
    return true;
}

bool RDItemRockBase::IsUsable() { return owner == nullptr && !thrown; }

b2Vec2 RDItemRockBase::GetPosition() { return body != nullptr ? body->GetPosition() : b2Vec2(1e9f, 1e9f); }

void RDItemRockBase::SetOwner(Ragdoll* fighter) { ItemStrike::TakeKeepingFlight(this, fighter); }

void RDItemRockBase::RespawUpdate() { ItemStrike::StandAgain(this); }

void RDItemRockBase::Update(GameContext* context)
{
    if (!alive)
        return;
    const float ff = ItemStrike::FrameFactor(context);
    RespawUpdate();
    if (brokenEffect != nullptr) {
        // The stone's own body goes the frame after the break; the shards carry on.
        if (body != nullptr && world != nullptr) {
            // Box2D destroys a body's joints along with it, so slideJoint is cleared too and not
            // left dangling.
            world->world->DestroyBody(body);
            body = nullptr;
            slideJoint = nullptr;
        }
        // With ff * WORLD_SPEED_RATIO at 1, a full fade takes about 40 frames.
        opacity -= 0.025f * ff * WORLD_SPEED_RATIO;
        if (opacity <= 0.0f)
            alive = false;
        return;
    }
    if (thrown) {
        opacity = 1.0f;
        ScanContacts();
        // Tested again because ScanContacts may just have broken the stone; the fade then starts
        // in this same frame.
        if (brokenEffect != nullptr) {
            opacity -= 0.025f * ff * WORLD_SPEED_RATIO;
            if (opacity <= 0.0f)
                alive = false;
        } else if (ItemStrike::FlightOver(body, world, flightTime, ff * WORLD_SPEED_RATIO)) {
            alive = false;
        }
        return;
    }
    if (owner == nullptr) {
        UnownedUpdate(context);
        return;
    }
    opacity = 1.0f;
    b2Body* hand = HandBody();
    if (hand == nullptr || body == nullptr)
        return;
    // Only the position follows the hand; the stone keeps its own angle.
    body->SetTransform(hand->GetPosition(), body->GetAngle());
    if (ItemStrike::ThrowReady(this)) {
        Throw();
        ScanContacts();
        // A stone thrown point-blank may break at once; it fades from the break on.
        if (brokenEffect != nullptr)
            opacity -= 0.025f * ff * WORLD_SPEED_RATIO;
    }
}

void RDItemRockBase::Throw()
{
    // Fetched before LeaveHand, because the attack direction is still needed after the stone has
    // left its owner.
    RDBone* holder = owner->bone;
    thrown = true;
    ItemStrike::LeaveHand(this);
    const b2Vec2 velocity = kFiringSpeed * holder->AttackDirection();
    body->SetLinearVelocity(velocity);
    // The added 4 takes the sign of u, so 1.5 becomes 5.5 and -1.5 becomes -5.5; the spin is never
    // slow.
    const float u = ItemStrike::Uniform(-4.0f, 4.0f);
    // A spin of 4 to 8 either way.
    body->SetAngularVelocity(u + 4.0f * (u > 0.0f ? 1.0f : -1.0f));
    body->SetAwake(true);
    if (soundManager != nullptr)
        soundManager->PlaySound("throw_rock", 1.0f, false);
    if (soundText != nullptr)
        soundText->AddSoundText(SOUND_TEXT_THROW, body->GetPosition());
}

void RDItemRockBase::ScanContacts()
{
    if (body == nullptr || brokenEffect != nullptr)
        return;
    // Read once up front, so the contact test, the knock and the landing all work from the same
    // speed.
    const b2Vec2 velocity = body->GetLinearVelocity();
    for (b2ContactEdge* ce = body->GetContactList(); ce != nullptr; ce = ce->next) {
        if (!ItemStrike::Stops(ce->contact, velocity))
            continue;
        stuckBody = ce->other;
        BreakRock();
        if (RDBone::FromBody(stuckBody) != nullptr && stuckBody->GetType() != b2_staticBody) {
            // Replaces the part's velocity instead of adding to it: a stone flying at 100 leaves
            // the part moving at 30.
            const b2Vec2 knock = 0.3f * velocity;
            stuckBody->SetLinearVelocity(knock);
            if (knock.LengthSquared() > 0.0f)
                stuckBody->SetAwake(true);
        }
        ItemStrike::Land(this, stuckBody, velocity, "rock_hit", "rock_hit_metal");
        // Only the first stopping contact counts, so one throw hits one body.
        return;
    }
}

void RDItemRockBase::BreakRock()
{
    // The sprite is null once the shards own it, so this also guards the dereferences below.
    if (brokenEffect != nullptr || sprite == nullptr || world == nullptr)
        return;
    // Scales picture pixels to the drawn size. The outline is centred on 50, 50 and its y is
    // turned upwards, so 20, 22 becomes -30 s, 28 s.
    const float s = sprite->naturalSize.x > 0.0f ? WORLD_RATIO * sprite->size.x / sprite->naturalSize.x : 0.0f;
    std::vector<b2Vec2> outline;
    for (auto const& p : kOutline)
        outline.emplace_back((p[0] - 50.0f) * s, (50.0f - p[1]) * s);
    b2Body* shell = CorePhysicUtility::CreatePolygonBody(world->world, outline, sprite->position, 0.0f, 0);
    if (shell == nullptr)
        return;
    for (b2Fixture* f = shell->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        // As sensors that accept only category 0x8000, the shell's fixtures push nothing.
        filter.maskBits = 0x8000;
        f->SetFilterData(filter);
        f->SetSensor(true);
    }
    brokenEffect = std::make_unique<BrokenEffect>(std::move(sprite), shell, world);
    // The member sprite is empty after the move, so the picture is reached through its new owner.
    GameSprite* whole = brokenEffect->sprite.get();
    brokenEffect->pieceSprites.push_back(std::make_unique<GameSprite>(whole));
    brokenEffect->BreakBody(whole->position);
}

void RDItemRockBase::Draw(GameGraphic* graphic)
{
    if (!alive)
        return;
    graphic->PushColor();
    // One opacity serves both the whole stone and the shards, so the fade needs no separate
    // handling.
    graphic->SetColor(GameColor(tint.r, tint.g, tint.b, opacity));
    if (brokenEffect != nullptr) {
        brokenEffect->Draw(graphic);
    } else if (sprite != nullptr && body != nullptr) {
        // BreakRock later reads this size and position to shape and place the shards.
        sprite->size = drawSize;
        sprite->position = body->GetPosition();
        sprite->angle = body->GetAngle();
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}
