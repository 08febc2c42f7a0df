// The map body builders: ground shapes, copies, props, planks and chains in a Box2D world.

#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/Geometry.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test hands Geometry records to a CorePhysicUtility builder and reads the result back from
// Box2D: fixture count and order, filters, bounds, positions. Box and Chain make the input, and
// Fixtures lists what was built. The world is a member, so each test starts with an empty one, and
// destroying it frees the bodies that the tests leave in it.
class MapBodies : public ::testing::Test {
protected:
    static Geometry Box(float w, float h, b2Vec2 c, float angle = 0.0f)
    {
        Geometry g;
        g.type = GEOMETRY_BOX;
        g.width = w;
        g.height = h;
        g.position = c;
        g.angle = angle;
        return g;
    }
    static Geometry Chain(int type, std::vector<b2Vec2> points)
    {
        Geometry g;
        g.type = type;
        g.vertices = std::move(points);
        return g;
    }
    static std::vector<b2Fixture*> Fixtures(b2Body* body)
    {
        // Box2D puts a new fixture at the head of the body's list, so inserting at the front here
        // undoes that. Tests that match fixtures to shapes by index depend on it.
        std::vector<b2Fixture*> list;
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
            list.insert(list.begin(), f);  // creation order
        return list;
    }

    b2World world{b2Vec2(0.0f, -50.0f)};
};

TEST_F(MapBodies, LayerShapesGetTheirGroundCategories)
{
    Geometry circle;
    circle.type = GEOMETRY_CIRCLE;
    // A circle's width is its diameter, so 4 has to give the radius 2 checked below.
    circle.width = 4.0f;
    b2Body* body = CorePhysicUtility::CreateLayerBone(
        &world, {Box(10, 2, b2Vec2(5, 0)), circle, Chain(GEOMETRY_DROP_CHAIN, {{-50, -30}, {50, -30}}),
                 Chain(GEOMETRY_GROUND_LINE, {{0, 0}, {1, 0}, {2, 1}}), Chain(GEOMETRY_ONE_WAY_CHAIN, {{0, 5}, {3, 5}})});
    EXPECT_EQ(body->GetType(), b2_staticBody);
    const std::vector<b2Fixture*> f = Fixtures(body);
    // Five shapes give six fixtures because the three-point ground line makes two edges. The fatal
    // check also keeps the indexing below within the list.
    ASSERT_EQ(f.size(), 6u);
    b2AABB box;
    // A 10 x 2 box centred on (5, 0) spans 0 to 10 and -1 to 1. The tolerance leaves room for the
    // thin skin Box2D adds around polygons in ComputeAABB.
    f[0]->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
    EXPECT_NEAR(box.lowerBound.x, 0.0f, 0.02f);
    EXPECT_NEAR(box.upperBound.x, 10.0f, 0.02f);
    EXPECT_NEAR(box.lowerBound.y, -1.0f, 0.02f);
    EXPECT_NEAR(box.upperBound.y, 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(f[1]->GetShape()->m_radius, 2.0f);
    // One entry per fixture in creation order: box, circle, drop chain, the ground line's two
    // edges, one-way chain.
    const uint16_t categories[] = {0x0012, 0x0012, 0x0036, 0x0012, 0x0012, 0x0016};
    for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i]->GetFilterData().categoryBits, categories[i]) << i;
        EXPECT_EQ(f[i]->GetFilterData().maskBits, 0xFFFF);
        EXPECT_FLOAT_EQ(f[i]->GetFriction(), 0.3f);
    }
}

TEST_F(MapBodies, DegenerateShapesAreSkipped)
{
    Geometry flatCircle;
    flatCircle.type = GEOMETRY_CIRCLE;
    // Three points on one line enclose no area.
    Geometry line = Chain(GEOMETRY_POLYGON, {{0, 0}, {1, 1}, {2, 2}});
    Geometry nine = Chain(GEOMETRY_POLYGON, {});
    // Steps of 0.7 radians on a circle of radius 3 end at 5.6, short of a full turn, so all nine
    // corners differ. Box2D polygons hold at most eight by default.
    for (int i = 0; i < 9; ++i)
        nine.vertices.emplace_back(std::cos(i * 0.7f) * 3, std::sin(i * 0.7f) * 3);
    // The repeated corner leaves two distinct points, too few for a polygon.
    Geometry twice = Chain(GEOMETRY_POLYGON, {{0, 0}, {0, 0}, {1, 0}});
    // NaN compares false with everything, so a check of the form width <= 0 alone would let this
    // box through.
    Geometry nan = Box(std::nanf(""), 1, b2Vec2(0, 0));
    // The ground line repeats its first point: the zero-length piece goes and (0, 0) to (4, 0)
    // stays. A one-point drop chain has no segment at all, and type 7 adds nothing either.
    b2Body* body = CorePhysicUtility::CreateLayerBone(
        &world, {Box(0, 2, b2Vec2(0, 0)), Box(3, -1, b2Vec2(0, 0)), flatCircle, line, nine, twice, nan,
                 Chain(GEOMETRY_GROUND_LINE, {{0, 0}, {0, 0}, {4, 0}}), Chain(GEOMETRY_DROP_CHAIN, {{1, 1}}),
                 Chain(7, {{0, 0}, {1, 0}})});
    // Only the one real edge of the ground line is left.
    ASSERT_EQ(Fixtures(body).size(), 1u);
    EXPECT_EQ(Fixtures(body)[0]->GetType(), b2Shape::e_edge);
    for (int i = 0; i < 10; ++i)
        world.Step(1.0f / 60.0f, 8, 3);
}

TEST_F(MapBodies, PolygonCornersInEitherOrderGiveTheSameFixture)
{
    const std::vector<b2Vec2> ccw = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    const std::vector<b2Vec2> cw = {{0, 3}, {4, 3}, {4, 0}, {0, 0}};
    b2Body* a = CorePhysicUtility::CreateLayerBone(&world, {Chain(GEOMETRY_POLYGON, ccw)});
    b2Body* b = CorePhysicUtility::CreateLayerBone(&world, {Chain(GEOMETRY_POLYGON, cw)});
    auto* pa = static_cast<b2PolygonShape*>(a->GetFixtureList()->GetShape());
    auto* pb = static_cast<b2PolygonShape*>(b->GetFixtureList()->GetShape());
    // Corners are compared index by index, so the starting corner must match as well as the
    // winding.
    ASSERT_EQ(pa->m_count, pb->m_count);
    for (int i = 0; i < pa->m_count; ++i) {
        EXPECT_FLOAT_EQ(pa->m_vertices[i].x, pb->m_vertices[i].x);
        EXPECT_FLOAT_EQ(pa->m_vertices[i].y, pb->m_vertices[i].y);
    }
}

TEST_F(MapBodies, CopyKeepsTypeFixturesFiltersAndTransform)
{
    b2Body* source = CorePhysicUtility::CreateLayerBone(
        &world, {Box(2, 2, b2Vec2(1, 1)), Chain(GEOMETRY_DROP_CHAIN, {{0, 0}, {5, 0}})});
    // Moved after it was built, so the copy has to take the body's present transform and not the
    // one it was created with.
    source->SetTransform(b2Vec2(3, 4), 0.5f);
    b2World other(b2Vec2(0, -50));
    CorePhysicUtility::CopyBody(source, &other);
    // The second world held nothing before the copy, so the head of its body list can only be the
    // copied body.
    b2Body* copy = other.GetBodyList();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetType(), b2_staticBody);
    EXPECT_FLOAT_EQ(copy->GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(copy->GetAngle(), 0.5f);
    const auto from = Fixtures(source);
    const auto to = Fixtures(copy);
    ASSERT_EQ(from.size(), to.size());
    for (size_t i = 0; i < from.size(); ++i) {
        EXPECT_EQ(to[i]->GetType(), from[i]->GetType());
        EXPECT_EQ(to[i]->GetFilterData().categoryBits, from[i]->GetFilterData().categoryBits);
    }
}

TEST_F(MapBodies, CustomBodyMovesByTheOffsetAndScales)
{
    Geometry box = Box(2, 1, b2Vec2(3, 0));
    // The offset is taken off before scaling. Scaling first would put the centre at 3 x 2 - 1 = 5
    // instead of 4.
    b2Body* body = CorePhysicUtility::CreateCustomBody(&world, b2Vec2(0, 0), 0.0f, 2.0f, {box}, b2Vec2(1, 0), -3);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    b2AABB aabb;
    body->GetFixtureList()->GetShape()->ComputeAABB(&aabb, body->GetTransform(), 0);
    EXPECT_NEAR(aabb.GetCenter().x, 4.0f, 0.02f);  // (3 - 1) x 2
    // Extents are half sizes: width 2 scaled by 2 is 4, half of which is 2.
    EXPECT_NEAR(aabb.GetExtents().x, 2.0f, 0.02f);
    // The last argument becomes the group index. In Box2D, fixtures that share a negative group
    // never collide with each other.
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().groupIndex, -3);
}

TEST_F(MapBodies, PenPlankHasOneOverlappingBoxPerSegment)
{
    b2Body* plank = CorePhysicUtility::CreateBodyForMagicPenBody(&world, b2Vec2(0, 0), {{-5, 0}, {5, 0}}, 0.6f, 0.4f, 0);
    ASSERT_EQ(Fixtures(plank).size(), 1u);
    b2AABB aabb;
    plank->GetFixtureList()->GetShape()->ComputeAABB(&aabb, plank->GetTransform(), 0);
    // The segment is 10 long and the 0.4 argument lengthens its box to 10.4, while 0.6 is the
    // thickness. The 0.03 tolerance covers Box2D's polygon skin on both sides.
    EXPECT_NEAR(aabb.upperBound.x - aabb.lowerBound.x, 10.4f, 0.03f);
    EXPECT_NEAR(aabb.upperBound.y - aabb.lowerBound.y, 0.6f, 0.03f);
    // Four points make three segments, hence three boxes on the one body.
    b2Body* bent = CorePhysicUtility::CreateBodyForMagicPenBody(&world, b2Vec2(0, 0), {{0, 0}, {3, 0}, {3, 3}, {6, 4}},
                                                                0.6f, 0.4f, 0);
    EXPECT_EQ(Fixtures(bent).size(), 3u);
}

TEST_F(MapBodies, ChainLinksFollowTheLineAndDropTheLastRest)
{
    // Points fall every 1.2 at 0, 1.2, 2.4, 3.6 and 4.8. The last 0.2 is too short for another
    // link and is dropped.
    const std::vector<b2Vec2> points = CorePhysicUtility::ChainLinkPoints({{0, 0}, {5, 0}}, 1.2f);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_NEAR(points[4].x, 4.8f, 1e-4f);
    std::vector<b2Body*> bodies;
    std::vector<b2Joint*> joints;
    CorePhysicUtility::CreateChainBody(&world, b2Vec2(1, 2), {{0, 0}, {5, 0}}, bodies, joints, 0.3f, 1.2f, 0.4f, -2);
    // Five points bound four links, and three joints connect neighbouring links.
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(joints.size(), 3u);
    // A link's body sits at the middle of its stretch, moved by the chain's position: 1 + 1.2 / 2
    // = 1.6. The first joint is where that link ends: 1 + 1.2 = 2.2.
    EXPECT_NEAR(bodies[0]->GetPosition().x, 1.6f, 1e-4f);
    EXPECT_NEAR(joints[0]->GetAnchorA().x, 2.2f, 1e-4f);
    EXPECT_FLOAT_EQ(bodies[0]->GetFixtureList()->GetDensity(), 100.0f);
    // A line far longer than any chain the game draws makes none.
    bodies.clear();
    // At 1.2 per link this line would need over 41,000 bodies. The vector was emptied first, so
    // whatever it holds afterwards would come from this call.
    CorePhysicUtility::CreateChainBody(&world, b2Vec2(0, 0), {{0, 0}, {50000, 0}}, bodies, joints, 0.3f, 1.2f, 0.4f, 0);
    EXPECT_TRUE(bodies.empty());
}

}  // namespace
