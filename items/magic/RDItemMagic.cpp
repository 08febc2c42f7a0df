/*
 * Takes a magic item from the ground, through a hand, to its cast and its end. HeldOrLyingUpdate
 * picks the stage from owner and cast: unowned and uncast, the item ages on the ground; held and
 * uncast, it rides on the hand until CastReady lets CastFromHand run. The base cast does nothing,
 * so a subclass supplies it, with CastOut to leave the hand, TouchingFighters, AlreadyHit and
 * HitVictim to strike, and Expire to finish.
 */
#include "items/magic/RDItemMagic.h"

#include "app/data/GameSoundManager.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/RagdollDelegate.h"
#include "fighters/body/SoundText.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "fighters/skills/MagicEffects.h"
#include "items/ItemStrike.h"

#include <algorithm>

RDItemMagic::RDItemMagic(RDItemTypeEnum type, PhysicWorld* physics, char const* image)
    : RDItemCommon(type, physics, image != nullptr ? image : "particle")
{
}

bool RDItemMagic::IsThrowItem() { return true; }

int32_t RDItemMagic::GetDropQuantity() { return 0; }

bool RDItemMagic::IsUsable() { return owner == nullptr && !cast; }

void RDItemMagic::MakeBall(b2Vec2 const& position, bool steady)
{
    if (world == nullptr || world->world == nullptr)
        return;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = position;
    def.fixedRotation = steady;
    b2Body* ball = world->world->CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = 1.0f;
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1.0f;
    fixture.friction = 0.3f;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.groupIndex = static_cast<int16_t>(world->NextGroup());
    b2Fixture* made = ball->CreateFixture(&fixture);
    // Replaces the 0.3 given above. It is set before the world steps again, so the contacts Box2D
    // makes for this ball already mix in the value 10.
    if (steady)
        made->SetFriction(10.0f);
    SetLyingBody(ball);
}

void RDItemMagic::LyingUpdate(GameContext* context) { UnownedUpdate(context); }

bool RDItemMagic::HeldOrLyingUpdate(GameContext* context)
{
    if (owner != nullptr) {
        opacity = 1.0f;
        if (!cast) {
            FollowHoldingHand();
            if (CastReady())
                CastFromHand();
        }
    } else if (!cast) {
        LyingUpdate(context);
        // LyingUpdate can end the item, and the false result tells the caller to skip its own
        // flight code for this frame.
        if (!alive)
            return false;
    } else {
        opacity = 1.0f;
    }
    return true;
}

void RDItemMagic::CastFromHand() {}

void RDItemMagic::Expire()
{
    hitList.clear();
    cast = false;
    // alive is what marks a finished item, since cast is back to false by now.
    alive = false;
}

void RDItemMagic::FollowHoldingHand()
{
    b2Body* hand = HandBody();
    if (hand != nullptr && body != nullptr)
        body->SetTransform(hand->GetPosition(), body->GetAngle());
}

bool RDItemMagic::CastReady() const
{
    if (owner == nullptr || owner->bone == nullptr)
        return false;
    const RDBone* holder = owner->bone;
    const BodyTypeEnum hand = owner->GetRDPartHoldingItem(const_cast<RDItemMagic*>(this));
    const bool holdingHandStrikes = (hand == BODY_LEFT_HAND_BLOCK && holder->AttackType() == ATTACK_LEFT_HAND) ||
                                    (hand == BODY_RIGHT_HAND_BLOCK && holder->AttackType() == ATTACK_RIGHT_HAND);
    if (!holdingHandStrikes)
        return false;
    // A strike counts as ready in two ways: a striker is still set but its timer has run down to
    // zero, or the strike has already hit someone, even with time left.
    return (holder->Striker() != nullptr && holder->StrikeTimer() <= 0.0f) || !holder->HitFighters().empty();
}

void RDItemMagic::CastOut()
{
    cast = true;
    if (owner == nullptr)
        return;
    // Copied before the item leaves the hand, because HitVictim later uses throwerStrength instead
    // of asking the caster. Without a bone the earlier value stays.
    if (owner->bone != nullptr)
        throwerStrength = owner->bone->Strength();
    // The owner stays the caster: the body keeps the caster's group and never touches its side.
    owner->LetGoOfItem(this);
}

std::vector<std::pair<b2Body*, RDBone*>> RDItemMagic::TouchingFighters() const
{
    return MagicEffects::TouchingFighters(body);
}

bool RDItemMagic::AlreadyHit(RDBone* victim) const
{
    return std::find(hitList.begin(), hitList.end(), victim) != hitList.end();
}

// Does not consult AlreadyHit itself. The caller must filter first, or a second call strikes the
// same fighter again and lists it twice.
void RDItemMagic::HitVictim(b2Body* part, RDBone* victim, b2Vec2 const& direction, float pain)
{
    ItemStrike::Hit(this, victim, part, power, throwerStrength, pain, direction);
    hitList.push_back(victim);
}

void RDItemMagic::Stun(RDBone* victim, float pain)
{
    victim->Stun(pain);
}

void RDItemMagic::Freeze(RDBone* victim, float time)
{
    victim->Freeze(time);
}

void RDItemMagic::Play(char const* sound)
{
    if (soundManager != nullptr)
        soundManager->PlaySound(sound, 1.0f, false);
}

void RDItemMagic::Word(SoundTextEnum kind, b2Vec2 const& at)
{
    if (soundText != nullptr)
        soundText->AddSoundText(kind, at);
}

void RDItemMagic::SetBallRadius(float radius)
{
    if (body == nullptr || body->GetFixtureList() == nullptr)
        return;
    b2Shape* shape = body->GetFixtureList()->GetShape();
    // Only a circle is resized; another shape keeps its size. The mass follows the area: at
    // MakeBall's density of 1, going from radius 1 to 2 raises it from about 3.14 to 12.57.
    if (shape->GetType() == b2Shape::e_circle)
        shape->m_radius = radius;
    body->ResetMassData();
}
