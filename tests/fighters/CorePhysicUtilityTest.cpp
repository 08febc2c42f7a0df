/*
 * Checks the helpers that order polygon points, build bodies, trace edge chains, walk joints and
 * push bodies with springs. Table-driven cases cover the pure geometry and the polygon builder,
 * while fixtures set up a small Box2D world for the cases that need edges, joints or motion. Each
 * world has zero gravity, so gravity adds nothing to the velocities read after a step. The spring
 * cases keep one order: add the force, step once, read the result, because Box2D turns forces into
 * velocity only during a step and then clears them.
 */
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicBridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Points = std::vector<b2Vec2>;

// The name becomes the test's suffix, so it must be unique in its suite and hold only letters,
// digits and underscores. The expected list is compared index by index, so a correct polygon that
// starts at another vertex would fail.
struct CcwCase {
    const char* name;
    Points input;
    Points expected;
};

class ArrangeCounterClockwise : public ::testing::TestWithParam<CcwCase> {};

TEST_P(ArrangeCounterClockwise, OrdersFromLeftAlongTheLowerSide)
{
    // Copied because the call reorders its argument in place and the parameter is const.
    Points points = GetParam().input;
    CorePhysicUtility::ArrangeCouterClockwise(points);
    // An assert, not an expect: with differing sizes the loop below would index past the end of
    // the expected list.
    ASSERT_EQ(points.size(), GetParam().expected.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i], GetParam().expected[i]) << "point " << i;
}

// The result runs from the leftmost point along the lower side to the rightmost, then back along
// the upper side. For clockwise_triangle the ends are (0,0) and (2,0), and (1,2) lies above them,
// so it moves from second place to last. With two points there are only the ends, and the left one
// comes first.
INSTANTIATE_TEST_SUITE_P(
    Polygons, ArrangeCounterClockwise,
    ::testing::Values(
        // Sorted (0,0),(0,1),(1,0),(1,1): (1,0) lies below the line L-R, (0,1) above.
        CcwCase{"square", {{1, 1}, {0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        // A point on the line from L to R counts as an upper point.
        CcwCase{"on_line", {{2, 2}, {1, 1}, {0, 0}, {1, -1}}, {{0, 0}, {1, -1}, {2, 2}, {1, 1}}},
        CcwCase{"clockwise_triangle", {{0, 0}, {1, 2}, {2, 0}}, {{0, 0}, {2, 0}, {1, 2}}},
        CcwCase{"two_points", {{3, 0}, {1, 0}}, {{1, 0}, {3, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The one flag drives three checks: the validator's answer, whether a body is returned, and how
// many bodies the world then holds.
struct PolygonCase {
    const char* name;
    Points vertices;
    bool valid;
};

class PolygonCheck : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonCheck, BuilderRefusesWhatBox2DCannotBuild)
{
    // A fresh world for each case, so the body count at the end is exactly what the builder left:
    // 1 on success, and 0 on refusal, with no empty body staying behind.
    b2World world(b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(CorePhysicUtility::IsValidPolygon(GetParam().vertices), GetParam().valid);
    b2Body* body = CorePhysicUtility::CreatePolygonBody(&world, GetParam().vertices, b2Vec2(1, 2), 0.0f, -3);
    EXPECT_EQ(body != nullptr, GetParam().valid);
    EXPECT_EQ(world.GetBodyCount(), GetParam().valid ? 1 : 0);
}

// Box2D takes 3 to 8 vertices and welds those closer than half its linear slop, 0.0025. In
// welded_to_two the last two points are 0.0001 apart, so only two remain. The collinear points
// enclose no area, nine points exceed the limit, and a NaN coordinate makes every comparison in
// the hull search meaningless.
INSTANTIATE_TEST_SUITE_P(
    Vertices, PolygonCheck,
    ::testing::Values(PolygonCase{"pentagon", {{-1, 0}, {-0.5f, -0.7f}, {1, -0.7f}, {1, 0.7f}, {-0.5f, 0.7f}}, true},
                      PolygonCase{"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
                      PolygonCase{"two_points", {{0, 0}, {1, 0}}, false},
                      PolygonCase{"welded_to_two", {{0, 0}, {1, 0}, {1.0f + 1e-4f, 0}}, false},
                      PolygonCase{"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, false},
                      PolygonCase{"nine_points", {{0, 0}, {1, 0}, {2, 0.1f}, {3, 0.3f}, {4, 1}, {3, 2}, {2, 2.5f},
                                                  {1, 2.5f}, {0, 2}},
                                  false},
                      PolygonCase{"not_finite", {{0, 0}, {1, 0}, {0, NAN}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BodyBuilders, RectBodyHasTheStandardMaterial)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    // The sizes are half extents: 2.0 and 1.0 give a box 4 wide and 2 high. With density 1 that is
    // the mass of 8 expected at the end.
    b2Body* body = CorePhysicUtility::CreateRectBody(&world, 2.0f, 1.0f, b2Vec2(3, 4), 0.5f, -7);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_EQ(body->GetPosition(), b2Vec2(3, 4));
    EXPECT_FLOAT_EQ(body->GetAngle(), 0.5f);
    const b2Fixture* f = body->GetFixtureList();
    ASSERT_NE(f, nullptr);
    // Exactly one fixture, so the material checks below cover the whole body.
    EXPECT_EQ(f->GetNext(), nullptr);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.3f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
    EXPECT_FLOAT_EQ(f->GetDensity(), 1.0f);
    EXPECT_FALSE(f->IsSensor());
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x0001);
    EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
    // A negative group keeps bodies that share it from colliding, whatever their category and mask
    // bits say.
    EXPECT_EQ(f->GetFilterData().groupIndex, -7);
    EXPECT_FLOAT_EQ(body->GetMass(), 8.0f);
}

// Edges are added to one static body at the origin in the order given.
class EdgeChain : public ::testing::Test {
protected:
    b2World world{b2Vec2(0.0f, 0.0f)};
    b2Body* body = nullptr;
    std::vector<b2Fixture*> edges;

    void SetUp() override
    {
        // A default definition gives a static body at the origin without rotation, so the edges'
        // local coordinates are also world coordinates.
        b2BodyDef def;
        body = world.CreateBody(&def);
    }

    // Box2D clones the shape in CreateFixture, so the local one may go out of scope. The fixture
    // stays owned by the body; the list only remembers the order of adding.
    b2Fixture* Edge(b2Vec2 a, b2Vec2 b)
    {
        b2EdgeShape shape;
        PhysicBridge::SetEdge(shape, a, b);
        edges.push_back(body->CreateFixture(&shape, 0.0f));
        return edges.back();
    }
};

TEST_F(EdgeChain, LoneEdgeGivesItsTwoVertices)
{
    // A neighbour in the list that shares no end point, so it must not be joined to the path.
    Edge(b2Vec2(0, 0), b2Vec2(1, 0));
    b2Fixture* lone = Edge(b2Vec2(5, 5), b2Vec2(6, 5));
    EXPECT_EQ(CorePhysicUtility::FindFixturePath(lone), (Points{{5, 5}, {6, 5}}));
}

TEST_F(EdgeChain, MiddleEdgeGivesTheWholeChain)
{
    Edge(b2Vec2(0, 0), b2Vec2(1, 0));
    b2Fixture* middle = Edge(b2Vec2(1, 0), b2Vec2(2, 1));
    Edge(b2Vec2(2, 1), b2Vec2(3, 1));
    // Added right after the chain but touching none of it, so the path has to stop at (3,1).
    Edge(b2Vec2(9, 9), b2Vec2(10, 9));
    EXPECT_EQ(CorePhysicUtility::FindFixturePath(middle), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    // Starting at the first edge gives the same path in the same direction, so the result does not
    // depend on which link is asked.
    EXPECT_EQ(CorePhysicUtility::FindFixturePath(edges.front()), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
}

TEST_F(EdgeChain, ChainBreaksWhereEndsDoNotMeet)
{
    Edge(b2Vec2(0, 0), b2Vec2(1, 0));
    // The gap is 0.001, smaller than the distance at which Box2D welds polygon vertices, yet it
    // still counts as a break.
    b2Fixture* second = Edge(b2Vec2(1.001f, 0), b2Vec2(2, 0));
    EXPECT_EQ(CorePhysicUtility::FindFixturePath(second), (Points{{1.001f, 0}, {2, 0}}));
}

TEST_F(EdgeChain, NonEdgeGivesNothing)
{
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    b2Fixture* round = body->CreateFixture(&circle, 0.0f);
    EXPECT_TRUE(CorePhysicUtility::FindFixturePath(round).empty());
}

// Bodies a - b - c - d joined in a chain by distance joints, plus a loop c - a.
class JointGraph : public ::testing::Test {
protected:
    b2World world{b2Vec2(0.0f, 0.0f)};
    b2Body* a = nullptr;
    b2Body* b = nullptr;
    b2Body* c = nullptr;
    b2Body* d = nullptr;

    void SetUp() override
    {
        a = CorePhysicUtility::CreateRectBody(&world, 0.5f, 0.5f, b2Vec2(0, 0), 0, -1);
        b = CorePhysicUtility::CreateRectBody(&world, 0.5f, 0.5f, b2Vec2(2, 0), 0, -1);
        c = CorePhysicUtility::CreateRectBody(&world, 0.5f, 0.5f, b2Vec2(4, 0), 0, -1);
        d = CorePhysicUtility::CreateRectBody(&world, 0.5f, 0.5f, b2Vec2(6, 0), 0, -1);
        Join(a, b);
        Join(b, c);
        Join(c, d);
        Join(c, a);
    }

    void Join(b2Body* x, b2Body* y)
    {
        b2DistanceJointDef def;
        def.Initialize(x, y, x->GetPosition(), y->GetPosition());
        world.CreateJoint(&def);
    }

    // Reads the first fixture only, which is enough because each body here is built with a single
    // one.
    static int Group(b2Body* body) { return body->GetFixtureList()->GetFilterData().groupIndex; }
};

// The loop a - b - c - a would repeat bodies or never end if visited ones were not remembered.
// With c as the stop body, c itself is left out, and so is d, which can be reached only through c.
TEST_F(JointGraph, WalksEveryBodyOnceAndStopsAtTheStopBody)
{
    std::vector<b2Body*> all;
    CorePhysicUtility::GetAllBodyRelate(a, all, nullptr);
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(all.front(), a);

    std::vector<b2Body*> cut;
    CorePhysicUtility::GetAllBodyRelate(a, cut, c);
    EXPECT_EQ(cut, (std::vector<b2Body*>{a, b}));
}

TEST_F(JointGraph, GroupSetterKeepsCategoryAndMask)
{
    // From d the walk reaches c and then a over the loop joint, so a is changed although b, the
    // stop body, blocks the other way round.
    CorePhysicUtility::SetGroupForAllBodyRelate(-9, d, b);
    EXPECT_EQ(Group(d), -9);
    EXPECT_EQ(Group(c), -9);
    EXPECT_EQ(Group(a), -9);
    EXPECT_EQ(Group(b), -1);
    EXPECT_EQ(d->GetFixtureList()->GetFilterData().maskBits, 0xFFFF);

    // When the start is also the stop body, nothing is changed.
    CorePhysicUtility::SetGroupForAllBodyRelate(-4, b, b);
    EXPECT_EQ(Group(b), -1);
}

class SpringForce : public ::testing::Test {
protected:
    b2World world{b2Vec2(0.0f, 0.0f)};
    // The world is declared first because members are initialised in that order. Each body is a 1
    // x 1 box of mass 1, and their centres lie 4 apart, so they never touch at the start.
    b2Body* a = CorePhysicUtility::CreateRectBody(&world, 0.5f, 0.5f, b2Vec2(0, 0), 0, 0);
    b2Body* b = CorePhysicUtility::CreateRectBody(&world, 0.5f, 0.5f, b2Vec2(4, 0), 0, 0);

    void Step() { world.Step(1.0f / 60.0f, 8, 3); }
};

TEST_F(SpringForce, StretchedSpringPullsBothBodiesTogether)
{
    CorePhysicUtility::AddSpringForce(a, b2Vec2(0, 0), b, b2Vec2(0, 0), 100.0f, 0.0f, 1.0f);
    Step();
    // F = -100 x (4 - 1) along +x on b, the opposite on a; mass 1 each.
    EXPECT_NEAR(b->GetLinearVelocity().x, -300.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(a->GetLinearVelocity().x, 300.0f / 60.0f, 1e-3f);
}

TEST_F(SpringForce, DampingResistsTheRelativeVelocity)
{
    b->SetLinearVelocity(b2Vec2(2.0f, 0.0f));
    // Stiffness 0 and a rest length equal to the distance leave only damping: 30 x 2 = 60 against
    // the motion, which takes 1 off the speed in a step of 1/60 s.
    CorePhysicUtility::AddSpringForce(a, b2Vec2(0, 0), b, b2Vec2(0, 0), 0.0f, 30.0f, 4.0f);
    Step();
    EXPECT_NEAR(b->GetLinearVelocity().x, 2.0f - 60.0f / 60.0f, 1e-3f);
}

TEST_F(SpringForce, SamePointGivesNoForceWhateverTheRestLength)
{
    // Both anchors fall on the world point (2,0). The rest length of 5 asks for a push, but a zero
    // distance has no direction, and normalising it must not put NaN into the velocities.
    CorePhysicUtility::AddSpringForce(a, b2Vec2(2, 0), b, b2Vec2(-2, 0), 100.0f, 10.0f, 5.0f);
    Step();
    EXPECT_EQ(a->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(b->GetLinearVelocity(), b2Vec2(0, 0));
}

TEST_F(SpringForce, OffCentreAnchorTurnsItsBody)
{
    // b's anchor lies above its centre: the pull down toward a turns it counter-clockwise;
    // a's anchor is its centre, so it does not turn.
    CorePhysicUtility::AddSpringForce(a, b2Vec2(0, 0), b, b2Vec2(0, 1), 100.0f, 0.0f, 0.0f);
    Step();
    // The force on b is (-400, -100) and its arm (0, 1), so the torque is 0 x -100 - 1 x -400 =
    // 400, which is counter-clockwise.
    EXPECT_GT(b->GetAngularVelocity(), 0.0f);
    EXPECT_EQ(a->GetAngularVelocity(), 0.0f);
}

TEST_F(SpringForce, StaticBodiesAreLeftAlone)
{
    // Changed after building, since the builder makes dynamic bodies. The other end must still be
    // pulled toward the fixed one.
    a->SetType(b2_staticBody);
    CorePhysicUtility::AddSpringForce(a, b2Vec2(0, 0), b, b2Vec2(0, 0), 100.0f, 0.0f, 0.0f);
    Step();
    EXPECT_EQ(a->GetPosition(), b2Vec2(0, 0));
    EXPECT_LT(b->GetLinearVelocity().x, 0.0f);
}

}  // namespace
