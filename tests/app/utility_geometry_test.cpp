/*
 * Checks the free-standing helpers of GameUtility with fixed tables and repeated random runs. The
 * geometry tests and the splitting test walk a table and stream the row's name or text into the
 * failure message, since a loop would otherwise hide which row failed. The fill tests reseed
 * std::rand and assert only what must hold for any seed: sizes, counts, spread and kept order.
 * Helpers that write through their arguments get a fresh copy for each row, so one row cannot
 * disturb the next. The text buffer test depends on its call order, because each call overwrites
 * the previous result.
 */
#include "app/ui/GameUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Radians, rounded to float, so a turned edge is only nearly parallel to an axis. The rows for
// stood-up bars therefore stay 0.1 away from the exact limit instead of testing the touching
// distance.
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kEighthTurn = 0.7853982f;

// The half fields are distances from centre to edge, so {1, 1} is a 2 x 2 square. Angles are in
// radians and turn each rectangle about its own centre.
struct OverlapCase
{
    char const* name;
    b2Vec2 centreA;
    b2Vec2 halfA;
    float angleA;
    b2Vec2 centreB;
    b2Vec2 halfB;
    float angleB;
    bool overlap;
};

TEST(UtilityOverlap, TurnedRectanglesTable)
{
    // Touching is not overlapping: two upright squares at distance 2 have 1 + 1 = 2 between their
    // centres, and the expected answer is false, while 1.99 is true. The cross of two bars matters
    // because neither bar has a corner inside the other, so a test that only looked for contained
    // corners would fail there.
    OverlapCase const cases[] = {
        {"squares touching at 2 apart", {0, 0}, {1, 1}, 0, {2, 0}, {1, 1}, 0, false},
        {"squares 1.99 apart", {0, 0}, {1, 1}, 0, {1.99f, 0}, {1, 1}, 0, true},
        {"squares touching vertically", {0, 0}, {1, 1}, 0, {0, -2}, {1, 1}, 0, false},
        // A diamond's corner reaches sqrt(2) towards A: 2.3 - 1.414 < 1.
        {"diamond corner inside", {0, 0}, {1, 1}, 0, {2.3f, 0}, {1, 1}, kEighthTurn, true},
        {"diamond corner short", {0, 0}, {1, 1}, 0, {2.5f, 0}, {1, 1}, kEighthTurn, false},
        // Only the diamond's own axis separates: 1.8 * sqrt(2) = 2.55 > 1 + sqrt(2).
        {"separated on B's axis only", {0, 0}, {1, 1}, 0, {1.8f, 1.8f}, {1, 1}, kEighthTurn, false},
        {"diagonal neighbours overlapping", {0, 0}, {1, 1}, 0, {1.6f, 1.6f}, {1, 1}, kEighthTurn, true},
        // A bar stood up by a quarter turn is 1 wide: 0.5 + 0.5 against the distance.
        {"stood-up bars apart", {0, 0}, {2, 0.5f}, kQuarterTurn, {1.1f, 0}, {0.5f, 2}, 0, false},
        {"stood-up bars overlapping", {0, 0}, {2, 0.5f}, kQuarterTurn, {0.9f, 0}, {0.5f, 2}, 0, true},
        {"cross of two bars", {0, 0}, {3, 0.1f}, 0, {0, 0}, {3, 0.1f}, kQuarterTurn, true},
        {"same centre, B turned", {5, 5}, {0.2f, 0.2f}, 0.3f, {5, 5}, {1, 1}, -1.0f, true},
    };
    for (OverlapCase const& c : cases)
    {
        EXPECT_EQ(GameUtility::ChechOverlapRectangle(c.centreA, c.halfA, c.angleA, c.centreB, c.halfB, c.angleB),
                  c.overlap)
            << c.name;
        // Overlap is symmetric: swapping the rectangles gives the same answer.
        EXPECT_EQ(GameUtility::ChechOverlapRectangle(c.centreB, c.halfB, c.angleB, c.centreA, c.halfA, c.angleA),
                  c.overlap)
            << c.name << " (swapped)";
    }
}

// The point is compared only when crosses is true; rows without a crossing leave it as {}.
struct CrossingCase
{
    char const* name;
    b2Vec2 a1, a2, b1, b2;
    bool crosses;
    b2Vec2 point;
};

TEST(UtilityCrossing, SegmentsTable)
{
    // A crossing counts only when it lies strictly inside both segments, so a shared end point and
    // a T both give false. In the off-centre row the segment along y = 0 meets the one along x = 1
    // at (1, 0), a quarter of the way along each.
    CrossingCase const cases[] = {
        {"X", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
        {"off-centre", {0, 0}, {4, 0}, {1, -1}, {1, 3}, true, {1, 0}},
        {"shared end point", {0, 0}, {1, 1}, {1, 1}, {2, 0}, false, {}},
        {"T: end on the other segment", {0, 0}, {2, 0}, {1, 0}, {1, 1}, false, {}},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {}},
        {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {}},
        {"line crosses, segment does not", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {}},
        // Strictly crossing, but the direction determinant (2e-6) is below 1e-5.
        {"too short to trust", {0, 0}, {0.001f, 0}, {0.0005f, -0.001f}, {0.0005f, 0.001f}, false, {}},
    };
    for (CrossingCase const& c : cases)
    {
        // No row crosses at (-77, -77), so any write to the output on a failed search shows up.
        // The comparison below can be exact because the values must be the very ones stored here.
        b2Vec2 out(-77, -77);
        EXPECT_EQ(GameUtility::FindIntersectPoint(c.a1, c.a2, c.b1, c.b2, out), c.crosses) << c.name;
        if (c.crosses)
        {
            EXPECT_NEAR(out.x, c.point.x, 1e-5f) << c.name;
            EXPECT_NEAR(out.y, c.point.y, 1e-5f) << c.name;
        }
        else
        {
            EXPECT_EQ(out.x, -77.0f) << c.name << ": out must stay untouched";
            EXPECT_EQ(out.y, -77.0f) << c.name;
        }
    }
}

// ASSERT_EQ returns from this helper only, which keeps the loop from indexing past a shorter
// result; the calling test carries on. The assertion also needs the helper to return void.
void ExpectPoints(std::vector<b2Vec2> const& actual, std::vector<b2Vec2> const& expected, char const* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << what << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << what << " point " << i;
    }
}

TEST(UtilityShrink, ClockwiseSquareShrinksToMeetingCorners)
{
    // With y pointing up this order is clockwise, and each edge moves to the right of its
    // direction, which is inwards. The left edge becomes x = 0.1 and the top edge y = 0.9; they
    // cross at (0.1, 0.9), the second expected point. The result keeps the order of the input
    // corners.
    std::vector<b2Vec2> const square = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    ExpectPoints(GameUtility::ShrinkPoints(square, 0.1f), {{0.1f, 0.1f}, {0.1f, 0.9f}, {0.9f, 0.9f}, {0.9f, 0.1f}},
                 "clockwise square");
}

TEST(UtilityShrink, MovedEdgesThatDoNotCrossKeepTheirEnds)
{
    // Counter-clockwise: the edges move outwards and never cross, so each edge's moved
    // end point is kept as it is (the first edge gives both of its ends).
    std::vector<b2Vec2> const square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The bottom edge moves to y = -0.1 and gives (0, -0.1) and (1, -0.1). The right edge moves to
    // x = 1.1 and adds its end (1.1, 1), the top edge adds (0, 1.1), and the closing edge adds
    // nothing, so four points go in and four come out.
    ExpectPoints(GameUtility::ShrinkPoints(square, 0.1f), {{0, -0.1f}, {1, -0.1f}, {1.1f, 1}, {0, 1.1f}},
                 "counter-clockwise square");
}

TEST(UtilityShrink, KeepsPointCountAndSurvivesDegenerateInput)
{
    // The repeated first point makes an edge of length zero, which has no direction; dividing by
    // its length would spread NaN into the result. Only the count and finiteness are checked, so
    // the exact positions for such input are not promised here.
    std::vector<b2Vec2> const withDuplicate = {{0, 0}, {0, 0}, {0, 2}, {2, 2}, {2, 0}};
    std::vector<b2Vec2> const result = GameUtility::ShrinkPoints(withDuplicate, 0.5f);
    ASSERT_EQ(result.size(), withDuplicate.size());
    for (b2Vec2 const& p : result)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

    EXPECT_TRUE(GameUtility::ShrinkPoints({}, 1.0f).empty());
    // One point has no edge to move, so it comes back unchanged even though the distance is 1.
    ExpectPoints(GameUtility::ShrinkPoints({{3, 4}}, 1.0f), {{3, 4}}, "single point");
}

// p is the starting position; for rows that do not move, expected repeats it so that both kinds go
// through the same checks.
struct LimitCase
{
    char const* name;
    b2Vec2 p;
    bool moved;
    b2Vec2 expected;
};

TEST(UtilityLimit, ConcavePolygonTable)
{
    // An L: the square (1,1)-(2,2) is cut out of (0,0)-(2,2).
    std::vector<b2Vec2> const shape = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    // The point (1.5, 1.5) is 0.5 from both x = 1 and y = 1; the edge on x = 1 comes earlier in
    // the shape, hence (1, 1.5). For (3, -1) the nearest spots on the lines through the
    // neighbouring edges fall outside the edges themselves, so the point ends on the corner (2,
    // 0).
    LimitCase const cases[] = {
        {"inside the upright", {0.5f, 1.5f}, false, {0.5f, 1.5f}},
        {"inside the foot", {1.5f, 0.5f}, false, {1.5f, 0.5f}},
        // Equally far from the notch's two edges: the edge listed first wins.
        {"in the notch", {1.5f, 1.5f}, true, {1, 1.5f}},
        {"beyond a corner", {3, -1}, true, {2, 0}},
        {"beside an edge", {3, 0.5f}, true, {2, 0.5f}},
        {"above the upright", {0.5f, 5}, true, {0.5f, 2}},
    };
    for (LimitCase const& c : cases)
    {
        // LimitPoint changes its argument in place, while the table is const.
        b2Vec2 p = c.p;
        EXPECT_EQ(GameUtility::LimitPoint(p, shape), c.moved) << c.name;
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.name;
    }

    b2Vec2 p(4, 4);
    // With no polygon there is nothing to limit against: the answer is false and the point keeps
    // its exact value.
    EXPECT_FALSE(GameUtility::LimitPoint(p, {}));
    EXPECT_EQ(p.x, 4.0f);
    EXPECT_EQ(p.y, 4.0f);
}

int CountTrue(std::vector<bool> const& map)
{
    int count = 0;
    for (bool b : map)
        count += b ? 1 : 0;
    return count;
}

TEST(UtilityFillMap, SizesAndCountsIncludingEmptyGroups)
{
    // a is the number of false entries and b the number of true ones. The rows cover either side
    // being larger, both equal, one empty, and both empty, which must give an empty map.
    struct Case
    {
        int a, b;
    } const cases[] = {{3, 3}, {6, 2}, {2, 6}, {7, 3}, {1, 1}, {1, 9}, {5, 0}, {0, 4}, {0, 0}};
    for (unsigned seed = 1; seed <= 50; ++seed)
    {
        // Seeding before the rows makes std::rand repeatable, so the seed printed on failure is
        // enough to reproduce the run.
        std::srand(seed);
        for (Case const& c : cases)
        {
            std::vector<bool> const map = GameUtility::CreateFillMap(c.a, c.b);
            ASSERT_EQ(map.size(), static_cast<std::size_t>(c.a + c.b)) << c.a << "," << c.b;
            EXPECT_EQ(CountTrue(map), c.b) << c.a << "," << c.b << " seed " << seed;
        }
    }
}

TEST(UtilityFillMap, SmallerGroupIsSpreadOnePerStretch)
{
    for (unsigned seed = 1; seed <= 200; ++seed)
    {
        std::srand(seed);
        std::vector<bool> const pairs = GameUtility::CreateFillMap(3, 3);
        // Three of each in six places makes three stretches of two, each with one true and one
        // false. The neighbours at 0 and 1, 2 and 3, 4 and 5 must therefore differ, whichever
        // comes first.
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(pairs[2 * i], pairs[2 * i + 1]) << "pair " << i << " seed " << seed;

        // 2 among 8: one in each half. When the true ones are the larger group the false
        // ones are spread instead.
        std::vector<bool> const few = GameUtility::CreateFillMap(6, 2);
        std::vector<bool> const many = GameUtility::CreateFillMap(2, 6);
        // Eight places divided by two entries gives stretches of four. The first stretch of few
        // holds one true; the first of many holds one false, which leaves 3 true.
        EXPECT_EQ(CountTrue({few.begin(), few.begin() + 4}), 1) << "seed " << seed;
        EXPECT_EQ(CountTrue({many.begin(), many.begin() + 4}), 3) << "seed " << seed;
    }
}

// group names the source list and order the position in it, so a merged element can be traced back
// to where it came from.
struct Tagged
{
    int group;
    int order;
    bool operator==(Tagged const& o) const { return group == o.group && order == o.order; }
};

TEST(UtilityNormalFill, CopiesLandOnePerHalfAndOrderIsKept)
{
    for (unsigned seed = 1; seed <= 100; ++seed)
    {
        std::srand(seed);
        // None of the starting values is 9, so the inserted copies can be counted and filtered out
        // without ambiguity.
        std::vector<int> list = {1, 2, 3, 4, 5, 6};
        GameUtility::NormalFill(list, 2, 9);
        ASSERT_EQ(list.size(), 8u);
        EXPECT_EQ(std::count(list.begin(), list.begin() + 4, 9), 1) << "seed " << seed;
        EXPECT_EQ(std::count(list.begin() + 4, list.end(), 9), 1) << "seed " << seed;
        std::vector<int> rest;
        for (int v : list)
            if (v != 9)
                rest.push_back(v);
        EXPECT_EQ(rest, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "seed " << seed;
    }
}

TEST(UtilityNormalFill, MergesListsOfAnyTypeKeepingBothOrders)
{
    std::srand(7);
    std::vector<Tagged> list = {{0, 0}, {0, 1}, {0, 2}};
    std::vector<Tagged> const other = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}};
    GameUtility::NormalFill(list, other);
    ASSERT_EQ(list.size(), 8u);
    // nextOf[g] is the order value expected next from group g. A swapped, lost or repeated element
    // breaks the comparison at that point, and the final 3 and 5 show that neither list was cut
    // short.
    int nextOf[2] = {0, 0};
    for (Tagged const& t : list)
        EXPECT_EQ(t.order, nextOf[t.group]++) << "group " << t.group;
    EXPECT_EQ(nextOf[0], 3);
    EXPECT_EQ(nextOf[1], 5);
}

TEST(UtilityNormalFill, EmptySidesNeedNoDivision)
{
    // An empty side leaves zero elements to spread, so a stretch length worked out by dividing by
    // that count would divide by zero. Filling an empty list must yield just the copies, and
    // adding nothing must leave the list alone.
    std::vector<int> empty;
    GameUtility::NormalFill(empty, 3, 4);
    EXPECT_EQ(empty, (std::vector<int>{4, 4, 4}));

    std::vector<int> list = {1, 2};
    GameUtility::NormalFill(list, 0, 4);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    GameUtility::NormalFill(list, std::vector<int>{});
    EXPECT_EQ(list, (std::vector<int>{1, 2}));

    std::vector<int> none;
    GameUtility::NormalFill(none, std::vector<int>{});
    EXPECT_TRUE(none.empty());
}

TEST(UtilitySplit, PartsTable)
{
    struct Case
    {
        char const* text;
        char separator;
        // The largest number of parts, with the last one keeping any further separators: 2 turns
        // "a,b,c" into "a" and "b,c". Values of 1 or less mean no limit, so 1 still gives three
        // parts.
        int n;
        std::vector<std::string> parts;
    } const cases[] = {
        {"a,b,c", ',', 2, {"a", "b,c"}},
        {"a,b,c", ',', 0, {"a", "b", "c"}},
        {"a,b,c", ',', 1, {"a", "b", "c"}},
        {"a,b,c", ',', -3, {"a", "b", "c"}},
        {"a,b,c", ',', 3, {"a", "b", "c"}},
        {"a,b,c", ',', 9, {"a", "b", "c"}},
        {"a,,b", ',', 0, {"a", "", "b"}},
        {"a,", ',', 0, {"a", ""}},
        {"", ',', 0, {""}},
        {"abc", ',', 0, {"abc"}},
        {"1:2:3", ':', 2, {"1", "2:3"}},
    };
    for (auto const& c : cases)
    {
        // The parts are pointers into the text, so it has to be a writable copy that outlives
        // them; a string literal must not be modified. The extra 1 copies the terminator, which
        // ends the last part.
        std::vector<char> text(c.text, c.text + std::strlen(c.text) + 1);
        std::vector<char*> const parts = GameUtility::SplitString(text.data(), c.separator, c.n);
        ASSERT_EQ(parts.size(), c.parts.size()) << c.text << " n=" << c.n;
        EXPECT_EQ(parts[0], text.data()) << "the first part is the text itself";
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            EXPECT_EQ(std::string(parts[i]), c.parts[i]) << c.text << " n=" << c.n << " part " << i;
            // Even an empty last part points inside the buffer. For "a," it is the terminator at
            // index 2 of 3 characters, so the strict upper bound still holds.
            EXPECT_GE(parts[i], text.data());
            EXPECT_LT(parts[i], text.data() + text.size());
        }
    }
    // A null text gives no parts at all, unlike the empty text above, which gives one empty part.
    EXPECT_TRUE(GameUtility::SplitString(nullptr, ',', 0).empty());
}

TEST(UtilityText, SharedBufferGrowsAndIsOverwritten)
{
    // The text is compared before the next call because that call replaces it. Callers that need a
    // result for longer must copy it first.
    char const* first = GameUtility::ToCharStr("hello");
    EXPECT_STREQ(first, "hello");
    char const* second = GameUtility::ToCharStr("bye");
    EXPECT_STREQ(second, "bye");
    EXPECT_EQ(first, second) << "one buffer for every call";

    std::string const exact(1024, 'x');  // length equal to the first buffer size
    // 1024 characters need 1025 bytes with the terminator, so a size check that forgot the
    // terminator would write one byte too far.
    EXPECT_EQ(std::string(GameUtility::ToCharStr(exact.c_str())), exact);
    std::string const longer(5000, 'y');
    EXPECT_EQ(std::string(GameUtility::ToCharStr(longer.c_str())), longer);
    EXPECT_STREQ(GameUtility::ToCharStr("short"), "short");
    EXPECT_STREQ(GameUtility::ToCharStr(nullptr), "");
}

}  // namespace
