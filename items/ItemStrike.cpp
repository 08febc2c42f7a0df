/*
 * Implements the steps of a throw as helpers without state of their own, working on the fields of
 * the item, the fighter and the body passed in. An item is taken with TakeKeepingFlight, leaves
 * through LeaveHand once ThrowReady holds, and flies until Stops accepts a contact or FlightOver
 * gives up. Land turns a contact into a sound and, through Hit, into damage that includes the
 * strength LeaveHand stored. The order of these steps is left to the caller.
 */
#include "items/ItemStrike.h"

#include "app/GameContext.h"
#include "app/data/GameSoundManager.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDBoneDelegate.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/RagdollDelegate.h"
#include "fighters/held/RDItem.h"
#include "fighters/physics/FrameClock.h"
#include "fighters/physics/PhysicWorld.h"
#include "items/RDItemCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

b2Body* ItemStrike::MakeBall(PhysicWorld* physics, b2Vec2 const& position, float radius)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = position;
    b2Body* made = physics->world->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
    fixture.friction = 0.3f;
    fixture.restitution = 0.0f;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0xFFFF;
    // Box2D lets a shared non-zero group overrule category and mask, so a number of its own leaves
    // the open mask above in charge.
    fixture.filter.groupIndex = static_cast<int16_t>(physics->NextGroup());
    made->CreateFixture(&fixture);
    // Box2D wakes the body for any spin but none.
    made->SetAngularVelocity(Uniform(-1.0f, 1.0f));
    return made;
}

void ItemStrike::TakeKeepingFlight(RDItemCommon* item, Ragdoll* fighter)
{
    b2Body* body = item->body;
    // Both velocities are read before SetOwner, which zeroes them and turns gravity off. Only
    // those three are put back; the sensor flag, filter and no-sleep setting made there stay.
    const b2Vec2 velocity = body != nullptr ? body->GetLinearVelocity() : b2Vec2_zero;
    const float spin = body != nullptr ? body->GetAngularVelocity() : 0.0f;
    item->RDItemCommon::SetOwner(fighter);
    if (body == nullptr)
        return;
    body->SetGravityScale(1.0f);
    body->SetLinearVelocity(velocity);
    body->SetAngularVelocity(spin);
}

bool ItemStrike::ThrowReady(RDItemCommon* item)
{
    Ragdoll* holder = item->owner;
    if (holder == nullptr || holder->bone == nullptr)
        return false;
    RDBone* b = holder->bone;
    const BodyTypeEnum hand = holder->GetRDPartHoldingItem(item);
    const bool striking = (hand == BODY_LEFT_HAND_BLOCK && b->AttackType() == ATTACK_LEFT_HAND) ||
                          (hand == BODY_RIGHT_HAND_BLOCK && b->AttackType() == ATTACK_RIGHT_HAND);
    // The item goes when a striker's timer has reached 0, or at once when a fighter was hit,
    // whatever the timer says. A timer of 3 with nobody hit keeps it in the hand.
    return striking && ((b->Striker() != nullptr && b->StrikeTimer() <= 0.0f) || !b->HitFighters().empty());
}

void ItemStrike::LeaveHand(RDItemCommon* item)
{
    Ragdoll* holder = item->owner;
    if (holder == nullptr)
        return;
    // Copied while the holder is at hand, because Land adds it to the item's power at the end of
    // the flight.
    if (holder->bone != nullptr)
        item->throwerStrength = holder->bone->Strength();
    // The hand no longer owns the item: the world's list does, or the holder outside a world.
    holder->LetGoOfItem(item);
}

void ItemStrike::StandAgain(RDItemCommon* item)
{
    b2Body* body = item->body;
    PhysicWorld* world = item->world;
    if (item->owner != nullptr || item->orphaned || body == nullptr || world == nullptr)
        return;
    b2Fixture* first = body->GetFixtureList();
    if (first == nullptr)
        return;
    // Kept from before the loop clears the flag. Box2D reports sensor overlaps as touching too, so
    // a contact left from the rise could otherwise pin the item in mid-air in the same call.
    const bool wasSensor = first->IsSensor();
    if (wasSensor && body->GetLinearVelocity().y < 0.0f) {
        for (b2Fixture* f = first; f != nullptr; f = f->GetNext())
            f->SetSensor(false);
    }
    b2ContactEdge* contact = body->GetContactList();
    if (!wasSensor && item->slideJoint == nullptr && contact != nullptr && contact->contact->IsTouching()) {
        // A prismatic joint along y locks sideways movement and rotation relative to the anchor
        // body, which keeps the item upright while it can still slide up and down.
        b2PrismaticJointDef def;
        def.Initialize(world->anchorBody, body, body->GetPosition(), b2Vec2(0.0f, 1.0f));
        item->slideJoint = world->world->CreateJoint(&def);
    }
}

float ItemStrike::Hit(RDItem* source, RDBone* victim, b2Body* part, float power, float strength,
                      float painMinimum, b2Vec2 const& direction)
{
    if (victim == nullptr)
        return 0.0f;
    return victim->TakeHit(part, power + strength, painMinimum, direction, HIT_ITEM, source);
}

void ItemStrike::Land(RDItemCommon* item, b2Body* part, b2Vec2 const& velocity, char const* fleshSound,
                      char const* hardSound)
{
    RDBone* victim = RDBone::FromBody(part);
    if (victim != nullptr)
        Hit(item, victim, part, item->power, item->throwerStrength, item->painMinimum, Unit(velocity));
    if (item->soundManager != nullptr)
        item->soundManager->PlaySound(victim != nullptr ? fleshSound : hardSound, 1.0f, false);
}

void ItemStrike::Push(RDBone* victim, b2Vec2 const& from, b2Vec2 const& direction, float strength)
{
    // Height is the divisor of the fall-off below, so a fighter without a positive height gets no
    // push.
    if (victim == nullptr || victim->Height() <= 0.0f)
        return;
    for (auto it = victim->Bodies().rbegin(); it != victim->Bodies().rend(); ++it) {
        b2Body* part = *it;
        if (part == nullptr || part->GetType() != b2_dynamicBody)
            continue;
        // With height 4, a body 1 away gets f = 0.75; strength 8 and mass 2 then add 3 times
        // direction to its velocity. At a distance of 4 or more f is 0 and the body is only woken.
        const float f = std::clamp(1.0f - (part->GetPosition() - from).Length() / victim->Height(), 0.0f, 1.0f);
        const float mass = part->GetMass();
        if (mass <= 0.0f)
            continue;
        part->SetAwake(true);
        part->SetLinearVelocity(part->GetLinearVelocity() + (strength * f / mass) * direction);
    }
}

bool ItemStrike::Stops(b2Contact* contact, b2Vec2 const& velocity)
{
    // Box2D lists a contact as soon as the bounding boxes overlap, so the shapes themselves may
    // not have met yet.
    if (contact == nullptr || !contact->IsTouching())
        return false;
    b2Fixture* edge = nullptr;
    if (contact->GetFixtureA()->GetType() == b2Shape::e_edge)
        edge = contact->GetFixtureA();
    else if (contact->GetFixtureB()->GetType() == b2Shape::e_edge)
        edge = contact->GetFixtureB();
    if (edge != nullptr) {
        if ((edge->GetFilterData().categoryBits & 0x0020) != 0)
            return false;
        const auto* shape = static_cast<const b2EdgeShape*>(edge->GetShape());
        // An edge catches a throw from one side only, so items fly up through platforms.
        const b2Vec2 d = shape->m_vertex2 - shape->m_vertex1;
        // The sign of the cross product tells the side. For an edge from (0,0) to (2,0), rising at
        // (0,5) gives 10 and passes, while falling at (0,-5) gives -10 and may stop. Swapping the
        // two vertices swaps the catching side.
        if (d.x * velocity.y - d.y * velocity.x > 0.0f)
            return false;
    }
    // The thrown item may be either fixture of the contact, so both bodies are looked up.
    for (b2Fixture* f : {contact->GetFixtureA(), contact->GetFixtureB()}) {
        RDBone* fighter = RDBone::FromBody(f->GetBody());
        if (fighter != nullptr && fighter->Defending())
            return false;
    }
    return true;
}

b2Vec2 ItemStrike::Unit(b2Vec2 const& v)
{
    const float length = v.Length();
    // Short vectors come back unscaled to avoid dividing by zero, so callers may get a zero
    // direction instead of one of length 1.
    return length < 1.1920929e-7f ? v : (1.0f / length) * v;
}

float ItemStrike::Uniform(float lo, float hi)
{
    return lo + (hi - lo) * GameRandom();
}

float ItemStrike::FrameFactor(GameContext* context)
{
    return context != nullptr ? context->frameFactor : FrameClock::FrameFactor();
}

bool ItemStrike::FlightOver(b2Body* body, PhysicWorld* world, float& flightTime, float step)
{
    // Time is counted before the null tests, so a throw without a body or world still ends: from 0
    // with a step of 1, the 600th call returns true. The caller keeps flightTime and must reset it
    // for a new throw.
    flightTime += step;
    if (flightTime >= kMaxFlightTime)
        return true;
    if (body == nullptr || world == nullptr || world->anchorBody == nullptr)
        return false;
    // With the anchor at y = -50, the throw ends below y = -150.
    return body->GetPosition().y < world->anchorBody->GetPosition().y - kFallDepth;
}
