#pragma once

#include <box2d/box2d.h>

#include <cstdint>

#include <vector>

struct Geometry;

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
    // `type` other than dynamic makes a body that never moves, so from its creation.
    static b2Body* CreateRectBody(b2World* world, float halfWidth, float halfHeight, b2Vec2 position,
                                  float angle, int group, b2BodyType type = b2_dynamicBody);
    // A dynamic convex polygon from 3 to 8 body-space vertices with the standard material.
    // Returns null, creating nothing, when the points do not make a polygon (fewer than 3
    // distinct points, too many, or no area).
    static b2Body* CreatePolygonBody(b2World* world, const std::vector<b2Vec2>& vertices, b2Vec2 position,
                                     float angle, int group);
    // Whether Box2D can build a polygon from these points, in this order: 3 to 8 points that
    // stay distinct after welding and whose hull has 3 corners or more, edges longer than the
    // weld distance and an area above the square of the linear slop.
    static bool IsValidPolygon(const std::vector<b2Vec2>& vertices);
    // Whether a moving body made of these parts (mass data about the body's origin, in the
    // order the fixtures are added) keeps a positive inertia about its centre of mass after
    // each part, with room for float rounding; Box2D stops the program otherwise.
    static bool KeepsInertia(const std::vector<b2MassData>& parts);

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

    // Map builders. Degenerate shapes (boxes or circles of no size, polygons that are not 3
    // to 8 distinct points enclosing an area, edges shorter than Box2D's slop, values that
    // are not finite) are skipped before they reach Box2D.

    // The one static body of a map layer at the origin, holding a fixture per ground shape:
    // solid boxes, circles and polygons (category 0x0012), droppable one-way edges (type 3,
    // 0x0036), two-sided ground lines (type 4, 0x0012) and one-way ground (type 5, 0x0016).
    static b2Body* CreateLayerBone(b2World* world, const std::vector<Geometry>& geometries);
    // A copy of `source` in `world`: type, damping, fixtures with their material, filter and
    // sensor flag, the same transform; no user data, no velocity.
    static void CopyBody(b2Body* source, b2World* world);
    // A prop from body-space shapes (boxes, circles, polygons), each moved by -offset and
    // scaled by `scale`; category 0x0001 and the given group. Dynamic unless `type` says
    // otherwise. A moving prop whose shapes lie too far from its origin for its inertia
    // (KeepsInertia) gets no fixture.
    static b2Body* CreateCustomBody(b2World* world, b2Vec2 position, float angle, float scale,
                                    const std::vector<Geometry>& geometries, b2Vec2 offset, int group,
                                    b2BodyType type = b2_dynamicBody);
    // A dynamic bent plank: one box of the given thickness per segment of the body-space
    // polyline, each `extra` longer so that neighbours overlap. No fixture when the line lies
    // too far from the body's origin for its inertia (KeepsInertia).
    static b2Body* CreateBodyForMagicPenBody(b2World* world, b2Vec2 position, const std::vector<b2Vec2>& points,
                                             float thickness, float extra, int group);
    // A chain of dynamic links along the polyline, `linkLength` apart, each box
    // linkLength + overlap long and `thickness` thick (density 100), joined by free revolute
    // joints at the link points. Appends to `bodies` and `joints`; at most kMaxChainLinks
    // links are made (none when the line is longer).
    static void CreateChainBody(b2World* world, b2Vec2 position, const std::vector<b2Vec2>& points,
                                std::vector<b2Body*>& bodies, std::vector<b2Joint*>& joints, float thickness,
                                float linkLength, float overlap, int group);
    // The most links one chain may have: a longer line makes no chain.
    static constexpr int kMaxChainLinks = 2000;
    // The link points CreateChainBody places along the polyline (body space).
    static std::vector<b2Vec2> ChainLinkPoints(const std::vector<b2Vec2>& points, float linkLength);
    // Gives every fixture of `body` the filter (category, mask 0xFFFF, group 0).
    static void SetCategory(b2Body* body, uint16_t category);

    // Applies one step's damped spring force between two local anchors. Each body takes its
    // force at the other body's anchor; static and kinematic bodies are left untouched.
    static void AddSpringForce(b2Body* bodyA, b2Vec2 localAnchorA, b2Body* bodyB, b2Vec2 localAnchorB,
                               float stiffness, float damping, float restLength);
};
