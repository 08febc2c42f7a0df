#pragma once

#include <box2d/box2d.h>

#include <vector>

// Static helpers over Box2D that the game uses instead of filling definitions by hand.
// Positions are world units, angles radians.
class CorePhysicUtility {
public:
    // Density given to the fixtures of the two body builders; 1 unless a caller changes
    // it for the time it builds something (and restores it after).
    static float GetDefaultDensity();
    static void SetDefaultDensity(float density);

    // A dynamic box of the given half extents with the standard material (friction 0.3,
    // restitution 0, category 0x0001, mask 0xFFFF) and the caller's group index.
    static b2Body* CreateRectBody(b2World* world, float halfWidth, float halfHeight, b2Vec2 position,
                                  float angle, int group);
    // A dynamic convex polygon from 3 to 8 body-space vertices with the standard material.
    // Returns null, creating nothing, when the points do not make a polygon (fewer than 3
    // distinct points, too many, or no area).
    static b2Body* CreatePolygonBody(b2World* world, const std::vector<b2Vec2>& vertices, b2Vec2 position,
                                     float angle, int group);
    // Whether Box2D can build a polygon from these points: 3 to 8 points that stay distinct
    // after welding and enclose a positive area.
    static bool IsValidPolygon(const std::vector<b2Vec2>& vertices);

    // Reorders the points of a convex polygon counter-clockwise, in place: from the leftmost
    // point along the lower side to the rightmost and back along the upper side.
    static void ArrangeCouterClockwise(std::vector<b2Vec2>& points);

    // The polyline (shape-space vertices) of connected edges of the edge's body that
    // contains `edge`; empty when the fixture is not an edge.
    static std::vector<b2Vec2> FindFixturePath(b2Fixture* edge);

    // Appends every body reachable from `body` through joints, depth first, never entering
    // `stopBody` and never visiting a body twice.
    static void GetAllBodyRelate(b2Body* body, std::vector<b2Body*>& bodies, b2Body* stopBody);
    // Sets the group index of every fixture of the bodies GetAllBodyRelate finds, keeping
    // category and mask.
    static void SetGroupForAllBodyRelate(int group, b2Body* body, b2Body* stopBody);

    // Applies one step's damped spring force between two local anchors. Each body takes its
    // force at the other body's anchor; static and kinematic bodies are left untouched.
    static void AddSpringForce(b2Body* bodyA, b2Vec2 localAnchorA, b2Body* bodyB, b2Vec2 localAnchorB,
                               float stiffness, float damping, float restLength);
};
