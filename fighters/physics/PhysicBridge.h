#pragma once

#include <box2d/box2d.h>

// The one place that knows how this Box2D release differs from the interface the game was
// designed against: user data is an integer slot, there is no rope joint, distance joints
// are rigid unless given a min/max range and a stiffness, and mouse joints have no spring
// unless one is set. Everything else in the game calls these helpers instead.
class PhysicBridge {
public:
    // Stores a pointer as the body's user data (through the definition, before creation).
    static void SetBodyTag(b2BodyDef& def, void* tag);
    // Stores a pointer as the user data of an existing body.
    static void SetBodyTag(b2Body* body, void* tag);
    // The pointer stored as the body's user data, or null (also for a null body).
    static void* GetBodyTag(const b2Body* body);

    // A rope: the bodies may come as close as they like but never farther apart than
    // maxLength between the two world anchors.
    static b2DistanceJoint* CreateRope(b2World* world, b2Body* a, b2Body* b, const b2Vec2& anchorA,
                                       const b2Vec2& anchorB, float maxLength, bool collideConnected);
    // A soft spring of rest length `length` between two world anchors, oscillating at
    // `frequency` Hz with the damping ratio; no length limits.
    static b2DistanceJoint* CreateSpring(b2World* world, b2Body* a, b2Body* b, const b2Vec2& anchorA,
                                         const b2Vec2& anchorB, float length, float frequency,
                                         float dampingRatio);
    // Changes a spring's frequency and damping ratio (its stiffness follows the masses).
    static void SetSpringFrequency(b2DistanceJoint* spring, float frequency, float dampingRatio);

    // A mouse joint pulling `body` toward `target`, with body A the static `ground`.
    static b2MouseJoint* CreateMouseJoint(b2World* world, b2Body* ground, b2Body* body,
                                          const b2Vec2& target, float maxForce, float frequency,
                                          float dampingRatio);
    // Changes a mouse joint's spring frequency and damping ratio.
    static void SetMouseFrequency(b2MouseJoint* joint, float frequency, float dampingRatio);

    // Makes `edge` a plain segment from v1 to v2 that collides on both sides.
    static void SetEdge(b2EdgeShape& edge, const b2Vec2& v1, const b2Vec2& v2);

    // Debug builds stop here when a vector handed to Box2D is not finite: one NaN poisons
    // a whole island of bodies. Release builds do nothing.
    static void AssertFinite(const b2Vec2& v);
    static void AssertFinite(float v);
};
