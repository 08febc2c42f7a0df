#include "ai_fake_fighter.h"

#include "fighters/control/RDControlAI.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using ai_test::FakeFighter;

AIPath Ledge(b2Vec2 from, b2Vec2 to)
{
    AIPath path;
    path.points = {from, to};
    return path;
}

AILink FileLink(int from, float takeoffX, float takeoffY, float tolerance, int kind, float jumpX, float jumpY)
{
    AILink link;
    link.fromPath = from;
    link.takeoffX = takeoffX;
    link.takeoffY = takeoffY;
    link.xTolerance = tolerance;
    link.kind = kind;
    link.jumpX = jumpX;
    link.jumpY = jumpY;
    return link;
}

// A bot's control driving a fighter that only records its orders.
class Ledges : public ::testing::Test {
protected:
    RDControlAI ai{nullptr};
    FakeFighter fighter;

    void SetUp() override
    {
        std::srand(3);
        ai.SetDelegate(&fighter);
    }

    const std::vector<AILink>& LinksOn(int ledge) const { return ai.paths[static_cast<size_t>(ledge)].links; }

    static void ExpectLink(const AILink& link, int from, int kind, float takeoffX, float takeoffY, float tolerance)
    {
        EXPECT_EQ(link.fromPath, from);
        EXPECT_EQ(link.kind, kind);
        EXPECT_NEAR(link.takeoffX, takeoffX, 1e-3f);
        EXPECT_NEAR(link.takeoffY, takeoffY, 1e-3f);
        EXPECT_NEAR(link.xTolerance, tolerance, 1e-3f);
    }
};

// --- computed links ---

TEST_F(Ledges, OverlappingLedgesGetADropDownAndAJumpUp)
{
    ai.SetPaths({Ledge({-30, 0}, {30, 0}), Ledge({-10, 10}, {10, 10})});
    ASSERT_EQ(LinksOn(0).size(), 1u);
    ASSERT_EQ(LinksOn(1).size(), 1u);
    // Down from the middle of the upper ledge, over the whole overlap less the margins.
    ExpectLink(LinksOn(0)[0], 1, AI_LINK_DROP, 0.0f, 14.05f, 8.9875f);
    // Straight up from under it.
    ExpectLink(LinksOn(1)[0], 0, AI_LINK_JUMP, 0.0f, 4.05f, 8.9875f);
    EXPECT_FLOAT_EQ(LinksOn(1)[0].jumpX, 0.0f);
    EXPECT_FLOAT_EQ(LinksOn(1)[0].jumpY, 1.0f);
}

TEST_F(Ledges, LedgeBeyondTheHighestJumpOnlyGetsADropDown)
{
    ai.SetPaths({Ledge({-30, 0}, {30, 0}), Ledge({-10, 20}, {10, 20})});
    ASSERT_EQ(LinksOn(0).size(), 1u);
    ExpectLink(LinksOn(0)[0], 1, AI_LINK_DROP, 0.0f, 24.05f, 8.9875f);
    EXPECT_TRUE(LinksOn(1).empty());
}

TEST_F(Ledges, SlopingLedgeIsClimbedOnlyWhereTheGapStaysLowEnough)
{
    // The gap grows from 10 to 30 along the overlap; it reaches 17.01 at x = -2.99.
    ai.SetPaths({Ledge({-30, 0}, {30, 0}), Ledge({-10, 10}, {10, 30})});
    ASSERT_EQ(LinksOn(1).size(), 1u);
    ExpectLink(LinksOn(1)[0], 0, AI_LINK_JUMP, -6.495f, 4.05f, 2.4925f);
}

TEST_F(Ledges, OverlapNarrowerThanATakeOffCountsAsSeparateLedges)
{
    // The x ranges share only 2 units.
    ai.SetPaths({Ledge({-30, 0}, {0, 0}), Ledge({-2, 5}, {20, 5})});
    ASSERT_EQ(LinksOn(1).size(), 1u);
    ASSERT_EQ(LinksOn(0).size(), 1u);
    // Up and over from the right end of the low ledge...
    ExpectLink(LinksOn(1)[0], 0, AI_LINK_JUMP, -1.0125f, 4.05f, 4.05f);
    // ...and back by walking off the high ledge's left end, which drops steeply enough.
    ExpectLink(LinksOn(0)[0], 1, AI_LINK_WALK, -0.9875f, 9.05f, 4.05f);
    EXPECT_NEAR(LinksOn(0)[0].jumpX, -0.025f, 1e-3f);
    EXPECT_NEAR(LinksOn(0)[0].jumpY, -5.0f, 1e-3f);
}

TEST_F(Ledges, LedgesTooFarApartGetNoLinks)
{
    ai.SetPaths({Ledge({-60, 0}, {-40, 0}), Ledge({40, 0}, {60, 0})});
    EXPECT_TRUE(LinksOn(0).empty());
    EXPECT_TRUE(LinksOn(1).empty());
}

TEST_F(Ledges, LinkFromTheMapFileSuppressesTheComputedOne)
{
    AIPath upper = Ledge({-10, 10}, {10, 10});
    upper.links.push_back(FileLink(0, 5.0f, 4.05f, 2.0f, AI_LINK_JUMP, 0.5f, 1.0f));
    ai.SetPaths({Ledge({-30, 0}, {30, 0}), upper});
    ASSERT_EQ(LinksOn(1).size(), 1u);
    ExpectLink(LinksOn(1)[0], 0, AI_LINK_JUMP, 5.0f, 4.05f, 2.0f);
    // The other direction is still computed.
    ASSERT_EQ(LinksOn(0).size(), 1u);
    EXPECT_EQ(LinksOn(0)[0].kind, AI_LINK_DROP);
}

// --- links from a damaged map file ---

TEST_F(Ledges, LinksFromNoOtherLedgeAreDroppedWhenThePathsAreCopied)
{
    AIPath upper = Ledge({-10, 10}, {10, 10});
    for (int bad : {-1, 2, 99, 1})  // out of range, past the end, far off, its own ledge
        upper.links.push_back(FileLink(bad, 0.0f, 0.0f, 1.0f, AI_LINK_JUMP, 0.0f, 1.0f));
    ai.SetPaths({Ledge({-30, 0}, {30, 0}), upper});
    ASSERT_EQ(LinksOn(1).size(), 1u);  // the computed jump-up, no longer suppressed
    EXPECT_EQ(LinksOn(1)[0].fromPath, 0);

    // A route through such a map is searched and followed without reading past the list.
    ai.ownPosition = b2Vec2(-20.0f, 4.5f);
    EXPECT_FALSE(ai.GotoTargetAdvance(b2Vec2(0.0f, 14.5f), 3.0f));
    ASSERT_EQ(ai.route.size(), 2u);
    EXPECT_EQ(ai.route[0], 0);
    EXPECT_EQ(ai.route[1], 1);
}

TEST_F(Ledges, NoLedgeIsKnownBeforeTheFirstSearch)
{
    RDControlAI fresh(nullptr);
    EXPECT_EQ(fresh.ownPathIndex, -1);
    EXPECT_EQ(fresh.targetPathIndex, -1);
    EXPECT_FALSE(fresh.FindPathBFS());

    // Paths present but neither point above a ledge: the bot walks straight.
    ai.SetPaths({Ledge({-30, 0}, {30, 0}), Ledge({-10, 10}, {10, 10})});
    ai.ownPosition = b2Vec2(-200.0f, 50.0f);
    EXPECT_FALSE(ai.GotoTargetAdvance(b2Vec2(200.0f, 50.0f), 3.0f));
    EXPECT_EQ(ai.ownPathIndex, -1);
    EXPECT_TRUE(ai.route.empty());
    ASSERT_EQ(fighter.moves.size(), 1u);
    EXPECT_FLOAT_EQ(fighter.moves[0], 400.0f);
}

// Which ledge a point stands above: the probe from the point straight down by the depth must
// cross the ledge strictly, in the middle of both.
TEST(LedgeProbe, CrossesOnlyWhereThePointStandsOverTheLedgeWithinTheDepth)
{
    AIPath slope;
    slope.points = {{-10.0f, 0.0f}, {0.0f, 0.0f}, {10.0f, 10.0f}};
    struct Case {
        b2Vec2 point;
        float depth;
        bool crosses;
    } const cases[] = {
        {{-5.0f, 2.0f}, 3.0f, true},     // over the flat part, within reach
        {{-5.0f, 2.0f}, 1.0f, false},    // over it, but the probe ends short
        {{-5.0f, -1.0f}, 3.0f, false},   // under it
        {{5.0f, 6.0f}, 2.0f, true},      // over the rising part
        {{5.0f, 4.0f}, 2.0f, false},     // under the rising part
        {{-20.0f, 2.0f}, 5.0f, false},   // beside the path
        {{20.0f, 12.0f}, 5.0f, false},   // past its far end
        {{-10.0f, 2.0f}, 5.0f, false},   // exactly over an end point: not strictly across
        {{0.0f, 2.0f}, 5.0f, false},     // exactly over the bend: on neither segment strictly
        {{-5.0f, 2.0f}, 2.0f, false},    // the probe ends on the ledge: not strictly across
    };
    for (Case const& c : cases)
        EXPECT_EQ(slope.CheckPoint(c.point, c.depth), c.crosses) << c.point.x << ", " << c.point.y << " by " << c.depth;

    AIPath lone;
    lone.points = {{0.0f, 0.0f}};
    EXPECT_FALSE(lone.CheckPoint({0.0f, 1.0f}, 5.0f));
    EXPECT_FALSE(AIPath().CheckPoint({0.0f, 1.0f}, 5.0f));
}

// --- routes and following them ---

// Ground, a middle ledge above it, and a high ledge reachable only from the middle one.
class Routes : public Ledges {
protected:
    void SetUp() override
    {
        Ledges::SetUp();
        ai.SetPaths({Ledge({-100, 0}, {100, 0}), Ledge({20, 10}, {40, 10}), Ledge({45, 20}, {65, 20})});
    }
};

TEST_F(Routes, ClimbsLedgeByLedgeToTheTarget)
{
    ai.ownPosition = b2Vec2(-20.0f, 4.5f);
    EXPECT_FALSE(ai.GotoTargetAdvance(b2Vec2(55.0f, 24.5f), 3.0f));
    ASSERT_EQ(ai.route, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(ai.ownPathIndex, 0);
    EXPECT_EQ(ai.targetPathIndex, 2);
    // First to the take-off under the middle ledge.
    ASSERT_EQ(fighter.moves.size(), 1u);
    EXPECT_FLOAT_EQ(fighter.moves[0], 50.0f);
    EXPECT_TRUE(fighter.jumps.empty());

    // Standing there, just right of the take-off point, it jumps: straight up with the least
    // sideways part (back toward the take-off point), at jump speed.
    ai.ownPosition = b2Vec2(31.0f, 4.5f);
    ai.GotoTargetAdvance(b2Vec2(55.0f, 24.5f), 3.0f);
    ASSERT_EQ(fighter.jumps.size(), 1u);
    EXPECT_EQ(fighter.jumps[0].type, JUMP_DIRECTED);
    EXPECT_NEAR(fighter.jumps[0].velocity.x, -60.0f * 0.0995037f, 1e-3f);
    EXPECT_NEAR(fighter.jumps[0].velocity.y, 60.0f * 0.9950372f, 1e-3f);
}

TEST_F(Routes, DropsDownFromAnUpperLedge)
{
    ai.ownPosition = b2Vec2(30.0f, 14.5f);
    ai.GotoTargetAdvance(b2Vec2(-20.0f, 4.5f), 3.0f);
    ASSERT_EQ(ai.route, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(fighter.jumpDowns, 1);
}

TEST_F(Routes, TargetInTheAirKeepsTheLastRoute)
{
    ai.ownPosition = b2Vec2(-20.0f, 4.5f);
    ai.GotoTargetAdvance(b2Vec2(55.0f, 24.5f), 3.0f);
    const std::vector<int32_t> planned = ai.route;
    ai.GotoTargetAdvance(b2Vec2(55.0f, 80.0f), 3.0f);
    EXPECT_EQ(ai.targetPathIndex, 2);
    EXPECT_EQ(ai.route, planned);
}

TEST_F(Routes, OnTheTargetsLedgeItWalksStraightAndArrives)
{
    ai.ownPosition = b2Vec2(-20.0f, 4.5f);
    EXPECT_FALSE(ai.GotoTargetAdvance(b2Vec2(10.0f, 4.5f), 3.0f));
    EXPECT_TRUE(ai.route.empty());
    ASSERT_EQ(fighter.moves.size(), 1u);
    EXPECT_FLOAT_EQ(fighter.moves[0], 30.0f);
    ai.ownPosition = b2Vec2(8.0f, 4.5f);
    EXPECT_TRUE(ai.GotoTargetAdvance(b2Vec2(10.0f, 4.5f), 3.0f));
}

TEST_F(Ledges, UnconnectedLedgesGiveNoRouteAndTheBotWalksStraight)
{
    ai.SetPaths({Ledge({-60, 0}, {-40, 0}), Ledge({40, 0}, {60, 0})});
    ai.ownPosition = b2Vec2(-50.0f, 4.5f);
    EXPECT_FALSE(ai.GotoTargetAdvance(b2Vec2(50.0f, 4.5f), 3.0f));
    EXPECT_EQ(ai.ownPathIndex, 0);
    EXPECT_EQ(ai.targetPathIndex, 1);
    EXPECT_TRUE(ai.route.empty());
    ASSERT_EQ(fighter.moves.size(), 1u);
    EXPECT_FLOAT_EQ(fighter.moves[0], 100.0f);
}

}  // namespace
