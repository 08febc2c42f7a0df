/*
 * Carries a blade through lying, held, flying and stuck, with `owner`, `thrown` and `stuckBody`
 * choosing the branch that Update runs. HeldStep keeps it at the hand and calls Throw when the
 * strike is ready; FlightStep then steers it and scans its contacts until something stops it.
 * After that it only fades, and `alive` turning false ends it. The kind record supplies every
 * difference between blades and is held by reference, so it must outlive the item.
 */
#include "items/thrown/RDItemThrownBlade.h"

#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/RagdollDelegate.h"
#include "fighters/body/SoundText.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "items/ItemStrike.h"

#include <cmath>

RDItemThrownBlade::RDItemThrownBlade(ThrownBladeKind const& bladeKind, PhysicWorld* physics, b2Vec2 const& position)
    : RDItemCommon(bladeKind.type, physics, bladeKind.image), kind(bladeKind)
{
    painMinimum = kPainMinimum;
    tint = GameColor(0.0f, 0.0f, 0.0f, 1.0f);
    float height = kind.width;
    // The height follows the picture's proportions: a width of 5 with a 200 by 40 picture gives 1.
    // Without a sprite or with a zero picture width the division is skipped and the height stays
    // equal to the width.
    if (!kind.round && sprite != nullptr && sprite->naturalSize.x > 0.0f)
        height = kind.width * sprite->naturalSize.y / sprite->naturalSize.x;
    drawSize.Set(kind.width, height);
    // Without a world the item keeps its size and picture but gets no body, which is why the later
    // steps test `body`.
    if (physics == nullptr)
        return;
    b2Body* made = nullptr;
    if (kind.round) {
        made = ItemStrike::MakeBall(physics, position, 0.35f * kind.width);
    } else {
        // Its point within 0.2 of straight down, the grip 1.5 from its back end.
        gripOffset.Set(1.5f - kind.width / 2.0f, 0.0f);
        // The box stands nearly on end, so its centre goes half a length above `position`: a width
        // of 5 puts it 2.5 up and leaves the lower end close to the given point.
        made = CorePhysicUtility::CreateRectBody(physics->world, kind.width / 2.0f, 0.4f * height,
                                                 position + b2Vec2(0.0f, kind.width / 2.0f),
                                                 ItemStrike::Uniform(-1.7708f, -1.3708f), physics->NextGroup());
    }
    SetLyingBody(made);
}

bool RDItemThrownBlade::IsThrowItem() { return true; }
bool RDItemThrownBlade::IsStabItem() { return true; }
bool RDItemThrownBlade::IsCutItem() { return kind.cuts; }
bool RDItemThrownBlade::IsInstantCutItem() { return kind.cuts; }
// Grows with the square of the distance: a factor of 0.0024 gives 6 at distance 50 and 24 at 100.
float RDItemThrownBlade::GetGravityOffset(float distance) { return kind.gravityOffset * distance * distance; }
float RDItemThrownBlade::GetGravityBallance() { return kind.gravityBallance; }
float RDItemThrownBlade::GetFiringSpeed() { return kFiringSpeed; }
int32_t RDItemThrownBlade::GetDropQuantity() { return kind.toss == ThrownBladeKind::TOSS_NEVER ? 0 : 1; }

bool RDItemThrownBlade::Respaw()
{
    if (kind.toss == ThrownBladeKind::TOSS_NEVER)
        return false;
    Toss();
    return true;
}

bool RDItemThrownBlade::IsUsable() { return owner == nullptr && !thrown; }

void RDItemThrownBlade::SetOwner(Ragdoll* fighter) { ItemStrike::TakeKeepingFlight(this, fighter); }

void RDItemThrownBlade::RespawUpdate() { ItemStrike::StandAgain(this); }

void RDItemThrownBlade::Update(GameContext* context)
{
    if (!alive)
        return;
    const float ff = ItemStrike::FrameFactor(context);
    // Tested before `owner`, so a thrown blade can never fall back into the held or lying steps.
    if (thrown) {
        if (stuckBody == nullptr) {
            FlightStep();
            // FlightStep may just have set `stuckBody`; testing it again keeps a blade that has
            // landed from being ended by the flight limit instead of fading.
            if (stuckBody == nullptr && ItemStrike::FlightOver(body, world, flightTime, ff * WORLD_SPEED_RATIO))
                alive = false;
        } else {
            // A stuck blade fades in real time, whatever the game speed.
            opacity -= 0.1f * ff;
            if (opacity <= 0.0f)
                alive = false;
        }
        return;
    }
    if (owner != nullptr) {
        HeldStep();
        return;
    }
    if (kind.toss == ThrownBladeKind::TOSS_STANDS)
        RespawUpdate();
    UnownedUpdate(context);
}

void RDItemThrownBlade::HeldStep()
{
    opacity = 1.0f;
    b2Body* hand = HandBody();
    if (hand == nullptr || body == nullptr)
        return;
    // A round blade takes only the hand's position and keeps its own angle; a long one is placed
    // by its grip.
    if (kind.round)
        body->SetTransform(hand->GetPosition(), body->GetAngle());
    else
        FollowHand(gripOffset, 0.0f);
    if (ItemStrike::ThrowReady(this)) {
        Throw();
        // The flight, and with it the contact scan, starts in the frame of the throw.
        FlightStep();
    }
}

// Relies on HeldStep and Update having checked `body` and `owner`. The holder's bone is fetched
// before the blade leaves the hand, so the aim does not depend on `owner` afterwards.
void RDItemThrownBlade::Throw()
{
    RDBone* holder = owner->bone;
    thrown = true;
    ItemStrike::LeaveHand(this);
    const b2Vec2 velocity = GetFiringSpeed() * holder->AttackDirection();
    body->SetLinearVelocity(velocity);
    if (velocity.LengthSquared() > 0.0f)
        body->SetAwake(true);
    if (kind.spinAtThrow) {
        const float spin = ItemStrike::Uniform(-5.0f, 5.0f);
        body->SetAngularVelocity(spin);
        if (spin != 0.0f)
            body->SetAwake(true);
    }
    if (soundManager != nullptr)
        soundManager->PlaySound(kind.throwSound, 1.0f, false);
    if (soundText != nullptr)
        soundText->AddSoundText(SOUND_TEXT_THROW, body->GetPosition());
}

void RDItemThrownBlade::FlightStep()
{
    opacity = 1.0f;
    if (body == nullptr)
        return;
    // At zero both the steering and the lift are skipped, which lets a spinning blade keep its
    // spin.
    if (kind.gravityBallance != 0.0f) {
        const b2Vec2 v = body->GetLinearVelocity();
        body->SetTransform(body->GetPosition(), std::atan2(v.y, v.x));
        // Multiplying by the mass makes the value an acceleration: 20 lifts a light and a heavy
        // blade alike.
        if (body->GetType() == b2_dynamicBody)
            body->ApplyForceToCenter(b2Vec2(0.0f, kind.gravityBallance * body->GetMass()), true);
    }
    ScanContacts();
}

void RDItemThrownBlade::ScanContacts()
{
    const b2Vec2 velocity = body->GetLinearVelocity();
    for (b2ContactEdge* ce = body->GetContactList(); ce != nullptr; ce = ce->next) {
        if (!ItemStrike::Stops(ce->contact, velocity))
            continue;
        stuckBody = ce->other;
        // A sensor holds nothing: the blade stays marked and fades where it flies, unless a
        // later contact of this scan takes it.
        b2Fixture* first = stuckBody->GetFixtureList();
        if (first == nullptr || first->IsSensor())
            continue;
        b2RevoluteJointDef weld;
        weld.Initialize(stuckBody, body, body->GetPosition());
        // Initialize takes the present angle between the bodies as zero, so limits of 0 to 0
        // freeze the blade at the angle it struck and turn the hinge into a weld.
        weld.enableLimit = true;
        weld.lowerAngle = 0.0f;
        weld.upperAngle = 0.0f;
        weld.enableMotor = false;
        weld.collideConnected = false;
        // Box2D frees the weld with either body; nothing keeps a pointer to it.
        world->world->CreateJoint(&weld);
        // Uses the velocity read before the scan, and returning here keeps a blade that touches
        // several bodies to a single weld.
        ItemStrike::Land(this, stuckBody, velocity, "take_slash", "hit_wood");
        return;
    }
}
