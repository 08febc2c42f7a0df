#pragma once

#include <box2d/b2_math.h>

#include <cstddef>
#include <vector>

// Stateless geometry and list helpers shared by weapons, the AI, the bot rosters and
// the network code. The only state is the text buffer behind ToCharStr.
class GameUtility
{
public:
    // Whether two turned rectangles (centre, half width / half height, angle in radians)
    // overlap. Separating-axis test with strict comparisons: touching edges do not overlap.
    static bool ChechOverlapRectangle(b2Vec2 const& centreA, b2Vec2 const& halfA, float angleA,
                                      b2Vec2 const& centreB, b2Vec2 const& halfB, float angleB);

    // Crossing point of segments a1-a2 and b1-b2 into out. False (out untouched) when
    // they only touch, are (nearly) parallel or miss each other.
    static bool FindIntersectPoint(b2Vec2 const& a1, b2Vec2 const& a2, b2Vec2 const& b1,
                                   b2Vec2 const& b2, b2Vec2& out);

    // Moves every edge of the closed polygon by d along its normal (dy, -dx); with d > 0
    // a clockwise polygon shrinks. Returns as many points as it was given.
    static std::vector<b2Vec2> ShrinkPoints(std::vector<b2Vec2> const& points, float d);

    // Keeps p inside the closed polygon: a point outside is moved onto the nearest point of
    // the outline and true is returned; inside (even-odd rule) or empty polygon: false.
    static bool LimitPoint(b2Vec2& p, std::vector<b2Vec2> const& points);

    // a + b flags of which exactly b are true, the smaller group spread evenly at random.
    // Draws from rand(); an empty group gives all-false (b <= 0) or all-true (a <= 0).
    static std::vector<bool> CreateFillMap(int a, int b);

    // Merges other into list, spreading the entries of the smaller of the two evenly over
    // the result; the order inside list and inside other is kept.
    template <class T>
    static void NormalFill(std::vector<T>& list, std::vector<T> const& other);

    // Inserts k copies of value into list, spread evenly among its entries.
    template <class T>
    static void NormalFill(std::vector<T>& list, int k, T const& value);

    // Cuts text in place at every separator (overwritten by a 0 byte) and returns the start
    // of each part. With n >= 2 at most n parts are made, the rest stays in the last one.
    static std::vector<char*> SplitString(char* text, char separator, int n);

    // The smallest box around a polygon that lies along one of its edges: its centre, its
    // size (along the edge, across it) and the edge's angle. The first smallest edge wins;
    // without an edge longer than 0.00001 the outputs keep what they held.
    static void GetRotatyBoundingBox(std::vector<b2Vec2> const& vertices, b2Vec2& centre, b2Vec2& size, float& angle);
    // The box around the polygon along `direction` from `origin`: centre and size (along
    // the direction, across it).
    static void _GetRotatyBoundingBox(std::vector<b2Vec2> const& vertices, b2Vec2 const& origin,
                                      b2Vec2 const& direction, b2Vec2& centre, b2Vec2& size);

    // Copies text into the one shared buffer and returns it; the next call overwrites it.
    // Game thread only. A null text gives an empty string.
    static char const* ToCharStr(char const* text);
};

template <class T>
void GameUtility::NormalFill(std::vector<T>& list, std::vector<T> const& other)
{
    if (other.empty())
        return;
    std::vector<T> const old = list;
    std::vector<bool> const map = CreateFillMap(static_cast<int>(old.size()), static_cast<int>(other.size()));
    list.clear();
    list.reserve(map.size());
    std::size_t nextOld = 0;
    std::size_t nextOther = 0;
    for (bool fromOther : map)
    {
        // Both counters cycle, although the map holds exactly as many entries of each kind.
        if (fromOther)
            list.push_back(other[nextOther++ % other.size()]);
        else
            list.push_back(old[nextOld++ % old.size()]);
    }
}

template <class T>
void GameUtility::NormalFill(std::vector<T>& list, int k, T const& value)
{
    if (k <= 0)
        return;
    NormalFill(list, std::vector<T>(static_cast<std::size_t>(k), value));
}
