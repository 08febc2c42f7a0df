/*
 * Turns a frequency in hertz and a damping ratio into the stiffness and damping that Box2D joints
 * store, and keeps a pointer in a body's integer user-data slot. The builders take world positions
 * and return joints that the world owns. CreateSpring finishes through SetSpringFrequency, which
 * also sets the length limits. No state is held here, and stiffness comes from the body masses at
 * the time of the call, so a later mass change needs the frequency set again.
 */
#include "fighters/physics/PhysicBridge.h"

#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>

void PhysicBridge::SetBodyTag(b2BodyDef& def, void* tag)
{
    def.userData.pointer = reinterpret_cast<uintptr_t>(tag);
}

void PhysicBridge::SetBodyTag(b2Body* body, void* tag)
{
    // b2Body::SetUserData is declared but not exported by the system library.
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(tag);
}

void* PhysicBridge::GetBodyTag(const b2Body* body)
{
    if (body == nullptr)
        return nullptr;
    // The cast only reaches the non-const accessor; nothing is written.
    return reinterpret_cast<void*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

b2DistanceJoint* PhysicBridge::CreateRope(b2World* world, b2Body* a, b2Body* b, const b2Vec2& anchorA,
                                          const b2Vec2& anchorB, float maxLength, bool collideConnected)
{
    AssertFinite(anchorA);
    AssertFinite(anchorB);
    AssertFinite(maxLength);
    b2DistanceJointDef def;
    def.Initialize(a, b, anchorA, anchorB);
    // Stiffness 0 with a range makes the joint slack inside it: a rope.
    def.minLength = 0.0f;
    // Initialize set both limits to the present anchor distance, so both must be replaced or the
    // rope would be a rod.
    def.maxLength = maxLength;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    def.collideConnected = collideConnected;
    return static_cast<b2DistanceJoint*>(world->CreateJoint(&def));
}

b2DistanceJoint* PhysicBridge::CreateSpring(b2World* world, b2Body* a, b2Body* b, const b2Vec2& anchorA,
                                            const b2Vec2& anchorB, float length, float frequency,
                                            float dampingRatio)
{
    AssertFinite(anchorA);
    AssertFinite(anchorB);
    AssertFinite(length);
    b2DistanceJointDef def;
    def.Initialize(a, b, anchorA, anchorB);
    def.length = length;
    auto* spring = static_cast<b2DistanceJoint*>(world->CreateJoint(&def));
    // The limits still equal the anchor distance from Initialize, so the joint ignores `length`
    // until this call opens or moves them.
    SetSpringFrequency(spring, frequency, dampingRatio);
    return spring;
}

void PhysicBridge::SetSpringFrequency(b2DistanceJoint* spring, float frequency, float dampingRatio)
{
    AssertFinite(frequency);
    // A distance joint of frequency 0 is a rigid rod; a spring needs room between its limits,
    // since min == max holds the length whatever the stiffness.
    if (frequency <= 0.0f) {
        spring->SetStiffness(0.0f);
        spring->SetDamping(0.0f);
        // Widen first: each limit setter clamps against the other limit.
        const float length = spring->GetLength();
        spring->SetMinLength(0.0f);
        // With limits 3 to 3 and length 5, setting the minimum to 5 at once would be cut back to
        // 3; raising the maximum first lets both reach 5.
        spring->SetMaxLength(length);
        spring->SetMinLength(length);
        return;
    }
    float stiffness = 0.0f;
    float damping = 0.0f;
    // Stiffness is mass * (2 * pi * frequency)^2 with the reduced mass of the pair: masses 2 and 2
    // at 1 Hz give 1 * 39.5.
    b2LinearStiffness(stiffness, damping, frequency, dampingRatio, spring->GetBodyA(), spring->GetBodyB());
    spring->SetMinLength(0.0f);
    spring->SetMaxLength(FLT_MAX);
    spring->SetStiffness(stiffness);
    spring->SetDamping(damping);
}

b2MouseJoint* PhysicBridge::CreateMouseJoint(b2World* world, b2Body* ground, b2Body* body,
                                             const b2Vec2& target, float maxForce, float frequency,
                                             float dampingRatio)
{
    AssertFinite(target);
    b2MouseJointDef def;
    def.bodyA = ground;
    def.bodyB = body;
    // Box2D grips the body at the point lying under this target on creation, so the pull starts
    // once the target moves away.
    def.target = target;
    def.maxForce = maxForce;
    // Both default to 0 here, which would be no spring at all.
    b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, ground, body);
    return static_cast<b2MouseJoint*>(world->CreateJoint(&def));
}

void PhysicBridge::SetMouseFrequency(b2MouseJoint* joint, float frequency, float dampingRatio)
{
    float stiffness = 0.0f;
    float damping = 0.0f;
    // A static body has mass 0, so the other body's mass alone counts.
    b2LinearStiffness(stiffness, damping, frequency, dampingRatio, joint->GetBodyA(), joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
}

void PhysicBridge::SetEdge(b2EdgeShape& edge, const b2Vec2& v1, const b2Vec2& v2)
{
    edge.SetTwoSided(v1, v2);
}

void PhysicBridge::AssertFinite(const b2Vec2& v)
{
    assert(std::isfinite(v.x) && std::isfinite(v.y));
    (void)v;
}

void PhysicBridge::AssertFinite(float v)
{
    assert(std::isfinite(v));
    (void)v;
}
