/*
 * Counts what a map builds and refuses what would pass its limits. For each layer BeginLayer comes
 * first, or the counts of the layer before would still weigh on it; TrimGrounds then shortens the
 * list of ground shapes, and Admit judges the bodies each mask has made. Ground shapes and masks
 * draw on the same fixture counts, so a layer rich in ground leaves less for its masks.
 */
#include "scene/maps/MapBudget.h"

#include "fighters/physics/Geometry.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

// The fixtures CreateLayerBone makes of one ground shape (at most).
int GroundFixtures(const Geometry& g)
{
    if (g.type == GEOMETRY_BOX || g.type == GEOMETRY_CIRCLE || g.type == GEOMETRY_POLYGON)
        return 1;
    // A line of n vertices has n - 1 edges, each counted as one fixture: 5 vertices cost 4. A
    // single vertex costs nothing.
    if (g.type == GEOMETRY_DROP_CHAIN || g.type == GEOMETRY_GROUND_LINE || g.type == GEOMETRY_ONE_WAY_CHAIN)
        return g.vertices.size() > 1 ? static_cast<int>(g.vertices.size()) - 1 : 0;
    return 0;
}

b2AABB BoxOf(b2Body* body)
{
    b2AABB box;
    // A new b2AABB has no set bounds, so the first part must replace the box; combining with it
    // would read garbage.
    bool first = true;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2AABB part;
        f->GetShape()->ComputeAABB(&part, body->GetTransform(), 0);
        if (first)
            box = part;
        else
            box.Combine(part);
        first = false;
    }
    if (first) {
        // A body without fixtures gets a box of no size at its position.
        box.lowerBound = box.upperBound = body->GetPosition();
    }
    return box;
}

// The width of a convex polygon: the least, over its edge directions, of its extent across
// the edge. A thin sliver stays thin whichever way it is turned.
float NarrowestWidth(b2Fixture* fixture)
{
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    const int n = polygon->m_count;
    float narrowest = b2_maxFloat;
    for (int i = 0; i < n; ++i) {
        // The normal points outward, so `edge` is the polygon's furthest reach along it and
        // `deepest` its least. A box of 3 by 0.1 gives extents 3 and 0.1, and 0.1 is kept.
        const b2Vec2 normal = polygon->m_normals[i];
        const float edge = b2Dot(normal, polygon->m_vertices[i]);
        float deepest = edge;
        for (int j = 0; j < n; ++j)
            deepest = std::fmin(deepest, b2Dot(normal, polygon->m_vertices[j]));
        narrowest = std::fmin(narrowest, edge - deepest);
    }
    // The skin Box2D keeps around every polygon belongs to its width.
    return narrowest + 2.0f * polygon->m_radius;
}

bool Holds(const b2AABB& box, b2Vec2 p)
{
    return p.x >= box.lowerBound.x && p.x <= box.upperBound.x && p.y >= box.lowerBound.y && p.y <= box.upperBound.y;
}

}  // namespace

void MapBudget::BeginLayer()
{
    layerBodies = 0;
    layerFixtures = 0;
    layerLinks = 0;
    // Stacking is judged within one layer, so the boxes of the previous one are dropped.
    moving.clear();
}

void MapBudget::TrimGrounds(std::vector<Geometry>& grounds)
{
    for (size_t i = 0; i < grounds.size(); ++i) {
        const int fixtures = GroundFixtures(grounds[i]);
        // A total equal to the limit still passes. With 250 fixtures counted in the layer, a line
        // of 9 vertices adds 8 and makes 258, over 256: it is cut together with every shape after
        // it, even those that would fit.
        if (layerFixtures + fixtures > kMaxFixturesPerLayer || mapFixtures + fixtures > kMaxFixturesPerMap) {
            Refuse("the ground shapes from the " + std::to_string(i + 1) + "th on",
                   "more than " + std::to_string(kMaxFixturesPerLayer) + " fixtures in a layer or " +
                       std::to_string(kMaxFixturesPerMap) + " in the map");
            grounds.resize(i);
            return;
        }
        layerFixtures += fixtures;
        mapFixtures += fixtures;
    }
}

// The bodies already exist when they are judged. On a refusal they are left in the world for the
// caller to deal with, and no count has changed, because the totals are only raised after the last
// check.
bool MapBudget::Admit(const std::vector<b2Body*>& made, bool chain, const std::string& what)
{
    const int bodies = static_cast<int>(made.size());
    int fixtures = 0;
    for (b2Body* body : made) {
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
            ++fixtures;
    }
    const int links = chain ? bodies : 0;
    if (layerBodies + bodies > kMaxBodiesPerLayer || mapBodies + bodies > kMaxBodiesPerMap) {
        Refuse(what, "more than " + std::to_string(kMaxBodiesPerLayer) + " bodies in a layer or " +
                         std::to_string(kMaxBodiesPerMap) + " in the map");
        return false;
    }
    if (layerFixtures + fixtures > kMaxFixturesPerLayer || mapFixtures + fixtures > kMaxFixturesPerMap) {
        Refuse(what, "more than " + std::to_string(kMaxFixturesPerLayer) + " fixtures in a layer or " +
                         std::to_string(kMaxFixturesPerMap) + " in the map");
        return false;
    }
    if (layerLinks + links > kMaxChainLinksPerLayer || mapLinks + links > kMaxChainLinksPerMap) {
        Refuse(what, "more than " + std::to_string(kMaxChainLinksPerLayer) + " chain links in a layer or " +
                         std::to_string(kMaxChainLinksPerMap) + " in the map");
        return false;
    }
    int movingFixtures = 0;
    for (b2Body* body : made) {
        // Only dynamic bodies have to meet the width, moving-fixture and stacking limits; others
        // cost just bodies and fixtures.
        if (body->GetType() != b2_dynamicBody)
            continue;
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            ++movingFixtures;
            b2AABB part;
            // The identity transform measures the shape in its body's own frame, so the body's
            // present angle has no influence. For a circle both sides of this box are the
            // diameter.
            f->GetShape()->ComputeAABB(&part, b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f)), 0);
            const b2Vec2 extent = part.upperBound - part.lowerBound;
            // The narrower side of the shape unrotated; a rotated box only looks wider.
            const float narrowest = f->GetType() == b2Shape::e_polygon ? NarrowestWidth(f) : std::fmin(extent.x, extent.y);
            if (narrowest < kMinMovingExtent) {
                Refuse(what, "a moving shape " + std::to_string(narrowest) + " wide (at least " +
                                 std::to_string(kMinMovingExtent) + ")");
                return false;
            }
        }
    }
    if (mapMovingFixtures + movingFixtures > kMaxMovingFixturesPerMap) {
        Refuse(what, "more than " + std::to_string(kMaxMovingFixturesPerMap) + " moving fixtures in the map");
        return false;
    }
    // Moving bodies on one spot: the solver and the continuous collision pass then take every
    // pair of them, step after step.
    std::vector<b2AABB> boxes;
    for (b2Body* body : made) {
        if (body->GetType() != b2_dynamicBody)
            continue;
        // The test asks whether the centre of the new body's box lies inside the others' boxes,
        // not whether the boxes touch. Neighbouring links that overlap only at their ends
        // therefore don't count as stacked.
        const b2AABB box = BoxOf(body);
        const b2Vec2 centre = box.GetCenter();
        int under = 0;
        for (const b2AABB& other : moving)
            under += Holds(other, centre) ? 1 : 0;
        // Bodies of the same mask count against each other as well. Of five links on one otherwise
        // empty spot the fourth finds 3 under it and passes; the fifth finds 4 and the whole chain
        // is refused.
        for (const b2AABB& other : boxes)
            under += Holds(other, centre) ? 1 : 0;
        if (under > kMaxStacked) {
            Refuse(what, "it would lie on " + std::to_string(under) + " moving bodies (at most " +
                             std::to_string(kMaxStacked) + ")");
            return false;
        }
        boxes.push_back(box);
    }
    moving.insert(moving.end(), boxes.begin(), boxes.end());
    layerBodies += bodies;
    mapBodies += bodies;
    layerFixtures += fixtures;
    mapFixtures += fixtures;
    layerLinks += links;
    mapLinks += links;
    mapMovingFixtures += movingFixtures;
    return true;
}

void MapBudget::Refuse(const std::string& what, const std::string& reason)
{
    // Without a message list the refusal still holds, it just goes unreported.
    if (messages != nullptr)
        messages->push_back(what + " not built: " + reason);
}
