/*
 * Offers separate helpers for plane geometry, random spreading and C strings. ShrinkPoints builds
 * on FindIntersectPoint, and GetRotatyBoundingBox tries directions through _GetRotatyBoundingBox;
 * the others stand alone. Polygons are lists of corners whose last point joins the first, and
 * angles are in radians. The only state kept between calls is ToCharStr's buffer and the random
 * generator that CreateFillMap draws from.
 */
#include "app/ui/GameUtility.h"

#include "app/ui/GameRandom.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

// Positive when v points counterclockwise of u, negative when clockwise and 0 when parallel; the
// side tests below rely on that sign.
float Cross(b2Vec2 const& u, b2Vec2 const& v)
{
    return u.x * v.y - u.y * v.x;
}

// The game's uniform draw: 15 random bits over 32767, scaled to [low, high].
float RandomBetween(float low, float high)
{
    float const unit = GameRandom();
    return low + unit * (high - low);
}

// One separating-axis check: the projection of d on the axis against the sum of both
// half extents on it.
bool AxisOverlaps(b2Vec2 const& d, float angle, bool yAxis, float half, b2Vec2 const& otherHalf,
                  float relative)
{
    float const c = std::cos(angle);
    float const s = std::sin(angle);
    float const cr = std::cos(relative);
    float const sr = std::sin(relative);
    if (!yAxis)
    {
        float const distance = std::fabs(d.x * c + d.y * s);
        // Two corners of the other box are enough, because the opposite two have the same
        // distances with the sign reversed. For half extents of 1 and 1 turned by 45 degrees the
        // reach is about 1.414.
        float const reach = std::max(std::fabs(cr * otherHalf.x - sr * otherHalf.y),
                                     std::fabs(-cr * otherHalf.x - sr * otherHalf.y));
        // Strict, so boxes that only touch don't overlap: half extents of 1 each with centres 2
        // apart give 2 < 2.
        return distance < half + reach;
    }
    float const distance = std::fabs(-d.x * s + d.y * c);
    float const reach = std::max(std::fabs(sr * otherHalf.x + cr * otherHalf.y),
                                 std::fabs(cr * otherHalf.y - sr * otherHalf.x));
    return distance < half + reach;
}

}  // namespace

// Takes half extents, not full sizes. The boxes overlap only if their projections do on both axes
// of each box, so the first axis with a gap settles it.
bool GameUtility::ChechOverlapRectangle(b2Vec2 const& centreA, b2Vec2 const& halfA, float angleA,
                                        b2Vec2 const& centreB, b2Vec2 const& halfB, float angleB)
{
    b2Vec2 const d = centreB - centreA;
    float const phi = angleB - angleA;
    float const psi = angleA - angleB;
    return AxisOverlaps(d, angleA, false, halfA.x, halfB, phi) &&
           AxisOverlaps(d, angleA, true, halfA.y, halfB, phi) &&
           AxisOverlaps(d, angleB, false, halfB.x, halfA, psi) &&
           AxisOverlaps(d, angleB, true, halfB.y, halfA, psi);
}

bool GameUtility::FindIntersectPoint(b2Vec2 const& a1, b2Vec2 const& a2, b2Vec2 const& b1,
                                     b2Vec2 const& b2, b2Vec2& out)
{
    b2Vec2 const da = a2 - a1;
    b2Vec2 const db = b2 - b1;
    float const sideB1 = Cross(da, b1 - a1);
    float const sideB2 = Cross(da, b2 - a1);
    // Both ends of b must lie strictly on opposite sides of a's line, and the reverse is checked
    // next. Segments that touch at an endpoint or lie on one line therefore don't count, and `out`
    // is left unwritten.
    if (!((sideB1 > 0.0f && sideB2 < 0.0f) || (sideB1 < 0.0f && sideB2 > 0.0f)))
        return false;
    float const sideA1 = Cross(db, a1 - b1);
    float const sideA2 = Cross(db, a2 - b1);
    if (!((sideA1 > 0.0f && sideA2 < 0.0f) || (sideA1 < 0.0f && sideA2 > 0.0f)))
        return false;
    float const det = Cross(da, db);
    // det also shrinks with the lengths: two perpendicular segments of 0.003 give 0.000009 and are
    // refused.
    if (std::fabs(det) < 1e-5f)
        return false;
    // For a from (0, 0) to (4, 0) and b from (1, -1) to (1, 1), this is 2 / 8 = 0.25, so the
    // crossing is (1, 0).
    float const t = Cross(b1 - a1, db) / det;
    out = a1 + t * da;
    return true;
}

// Shifts each edge sideways by d and joins neighbours where they cross. With y upward, a positive
// d moves edges to the right of their direction: inward for clockwise points, outward for
// counterclockwise ones. The clockwise square (0, 0), (0, 4), (4, 4), (4, 0) with d = 1 becomes
// (1, 1), (1, 3), (3, 3), (3, 1).
std::vector<b2Vec2> GameUtility::ShrinkPoints(std::vector<b2Vec2> const& points, float d)
{
    std::size_t const n = points.size();
    if (n < 2)
        return points;

    auto moved = [&](std::size_t i, b2Vec2& a, b2Vec2& b) {
        a = points[i];
        b = points[(i + 1) % n];
        b2Vec2 normal(b.y - a.y, -(b.x - a.x));
        // Degenerate edges keep their (near zero) normal unscaled.
        float const length = normal.Length();
        if (length >= FLT_EPSILON)
            normal *= 1.0f / length;
        a += d * normal;
        b += d * normal;
    };

    std::vector<b2Vec2> result;
    result.reserve(n + 1);
    b2Vec2 a;
    b2Vec2 b;
    moved(0, a, b);
    result.push_back(a);
    result.push_back(b);
    for (std::size_t i = 1; i < n; ++i)
    {
        moved(i, a, b);
        b2Vec2 crossing;
        std::size_t const last = result.size() - 1;
        // If the shifted edges don't cross, the corner stays at the shifted end of the earlier
        // edge, so the number of points is kept.
        if (FindIntersectPoint(a, b, result[last - 1], result[last], crossing))
            result[last] = crossing;
        if (i + 1 < n)
        {
            result.push_back(b);
        }
        else if (FindIntersectPoint(a, b, result[0], result[1], crossing))
        {
            result[0] = crossing;
        }
    }
    return result;
}

// Returns true only if p was outside and has been moved to the nearest point of the outline. A
// point inside, or an empty polygon, leaves p as it is.
bool GameUtility::LimitPoint(b2Vec2& p, std::vector<b2Vec2> const& points)
{
    std::size_t const n = points.size();
    if (n == 0)
        return false;

    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
    {
        b2Vec2 const& pi = points[i];
        b2Vec2 const& pj = points[j];
        // Counts edges crossed by a ray to the right; an odd count means inside. Comparing the two
        // ends this way counts a corner at p's height once and skips level edges, which would
        // divide by zero below.
        if ((pi.y > p.y) != (pj.y > p.y))
        {
            float const crossX = pi.x + (pj.x - pi.x) * (p.y - pi.y) / (pj.y - pi.y);
            if (p.x < crossX)
                inside = !inside;
        }
    }
    if (inside)
        return false;

    float bestDistance = 1e9f;
    b2Vec2 best = p;
    for (std::size_t i = 0; i < n; ++i)
    {
        b2Vec2 const& a = points[i];
        b2Vec2 const& b = points[(i + 1) % n];
        b2Vec2 const ab = b - a;
        float const lengthSquared = ab.LengthSquared();
        b2Vec2 nearest;
        // A zero-length edge gets -1 and so falls through to the choice of an end point. For the
        // edge (0, 0) to (10, 0) and p = (3, -2), t is 0.3 and the nearest point (3, 0).
        float const t = lengthSquared > 0.0f ? b2Dot(p - a, ab) / lengthSquared : -1.0f;
        if (t >= 0.0f && t <= 1.0f)
            nearest = a + t * ab;
        else
            nearest = (b2DistanceSquared(p, a) <= b2DistanceSquared(p, b)) ? a : b;
        float const distance = b2Distance(p, nearest);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = nearest;
        }
    }
    p = best;
    return true;
}

// Returns a + b flags in which b are true and a are false, with the smaller group spread at random
// over equal stretches of the list. Negative counts are taken as 0.
std::vector<bool> GameUtility::CreateFillMap(int a, int b)
{
    a = std::max(a, 0);
    b = std::max(b, 0);
    std::size_t const size = static_cast<std::size_t>(a) + static_cast<std::size_t>(b);
    int const n = std::min(a, b);
    // With one group empty there is nothing to spread (and no width to divide by).
    if (n == 0)
        return std::vector<bool>(size, a == 0);

    std::vector<bool> map(size, false);
    float const width = static_cast<float>(a + b) / static_cast<float>(n);
    for (int i = 0; i < n; ++i)
    {
        float const low = width * static_cast<float>(i);
        // The small cut keeps a draw of exactly 1 out of the next stretch. Around 1000 it is lost
        // to float rounding, which is why the index is also capped below.
        float const high = width * static_cast<float>(i + 1) - 0.00001f;
        std::size_t index = static_cast<std::size_t>(RandomBetween(low, high));
        index = std::min(index, size - 1);
        // A stretch is at least 2 wide, so it can share only its first cell with the one before,
        // and the cell after that is still free.
        if (map[index] && index + 1 < size)
            ++index;
        map[index] = true;
    }
    // So far the smaller group is marked true. For a = 1 and b = 3 one flag is set, and flipping
    // leaves the three that stand for b.
    if (a < b)
        map.flip();
    return map;
}

// Cuts the text in place, so it must be writable and outlive the returned pointers. Empty parts
// are kept, and null gives no parts. An n of 2 or more caps the count, with the rest left whole in
// the last part: "a,b,c" with n = 2 gives "a" and "b,c". A smaller n sets no cap.
std::vector<char*> GameUtility::SplitString(char* text, char separator, int n)
{
    std::vector<char*> parts;
    if (text == nullptr)
        return parts;
    parts.push_back(text);
    for (char* c = text; *c != '\0'; ++c)
    {
        if (n >= 2 && static_cast<int>(parts.size()) >= n)
            break;
        if (*c == separator)
        {
            *c = '\0';
            parts.push_back(c + 1);
        }
    }
    return parts;
}

// The result points into one buffer shared by all calls: the next call overwrites it, and may move
// it when the text is longer. Copy the text to keep it. Null gives an empty string.
char const* GameUtility::ToCharStr(char const* text)
{
    static std::vector<char> buffer(1024);
    if (text == nullptr)
        text = "";
    std::size_t const length = std::strlen(text);
    // Equality also grows the buffer, because the terminator needs a byte of its own.
    if (length >= buffer.size())
        buffer.assign(length + 1024, '\0');
    std::memcpy(buffer.data(), text, length + 1);
    return buffer.data();
}

namespace {

// A vector too short to scale is returned unchanged, which avoids dividing by zero.
b2Vec2 UnitOrSelf(b2Vec2 const& v)
{
    const float length = v.Length();
    return length < 1.1920929e-7f ? v : (1.0f / length) * v;
}

}  // namespace

// Finds the smallest rectangle around a convex outline by laying one side along each edge in turn,
// since such a rectangle shares a direction with some edge. size.x is measured along `angle`. If
// no edge reaches 0.00001 in length, the outputs aren't written.
void GameUtility::GetRotatyBoundingBox(std::vector<b2Vec2> const& vertices, b2Vec2& centre, b2Vec2& size, float& angle)
{
    const std::size_t n = vertices.size();
    float best = 1e9f;
    for (std::size_t i = 1; i <= n; ++i) {
        const b2Vec2 d = vertices[i % n] - vertices[i - 1];
        if (d.Length() < 0.00001f)
            continue;
        const b2Vec2 u = UnitOrSelf(d);
        b2Vec2 c;
        b2Vec2 s;
        _GetRotatyBoundingBox(vertices, vertices[i - 1], u, c, s);
        // The first of equal areas wins: a 4 by 2 rectangle listed from its long side gives size
        // (4, 2), not (2, 4).
        if (s.x * s.y < best) {
            best = s.x * s.y;
            centre = c;
            size = s;
            angle = std::atan2(u.y, u.x);
        }
    }
}

// Measures the points along `direction` and its left-hand normal. Needs at least one vertex, or
// the extremes keep their starting values. `origin` is just a reference point: spans of 0 to 4 and
// 0 to 2 give size (4, 2) and a centre 2 along and 1 across from it.
void GameUtility::_GetRotatyBoundingBox(std::vector<b2Vec2> const& vertices, b2Vec2 const& origin,
                                        b2Vec2 const& direction, b2Vec2& centre, b2Vec2& size)
{
    const b2Vec2 u = UnitOrSelf(direction);
    const b2Vec2 n(-u.y, u.x);
    float minU = 1e9f;
    float maxU = -1e9f;
    float minN = 1e9f;
    float maxN = -1e9f;
    for (b2Vec2 const& v : vertices) {
        const b2Vec2 r = v - origin;
        const float a = b2Dot(r, u);
        const float b = b2Dot(r, n);
        minU = std::min(minU, a);
        maxU = std::max(maxU, a);
        minN = std::min(minN, b);
        maxN = std::max(maxN, b);
    }
    centre = origin + ((maxU + minU) / 2.0f) * u + ((maxN + minN) / 2.0f) * n;
    size.Set(maxU - minU, maxN - minN);
}
