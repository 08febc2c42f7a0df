/*
 * Tests where walkable ledges lie and which ledges lead onto them, and prepares a ledge list for
 * use. CheckPoint intersects a downward probe with the polyline, HasLinkFrom scans the stored
 * links, and CopyValid filters links by index while each ledge keeps its place in the list.
 */
#include "fighters/control/AIPath.h"

#include <cmath>

namespace {

// Which side of the line a->b the point p lies on (positive: left).
float Side(b2Vec2 const& a, b2Vec2 const& b, b2Vec2 const& p)
{
    return b2Cross(b - a, p - a);
}

}  // namespace

bool AIPath::CheckPoint(b2Vec2 const& p, float depth) const
{
    const b2Vec2 q(p.x, p.y - depth);
    for (size_t i = 1; i < points.size(); ++i) {
        const b2Vec2& a = points[i - 1];
        const b2Vec2& b = points[i];
        // Most segments lie wholly to one side of the probe: that test goes first.
        const float t1 = Side(p, q, a);
        const float t2 = Side(p, q, b);
        // The tests are strict on both sides: a probe that only touches an end point gives 0 and
        // counts as no crossing.
        if (!((t1 > 0.0f && t2 < 0.0f) || (t1 < 0.0f && t2 > 0.0f)))
            continue;
        const float s1 = Side(a, b, p);
        const float s2 = Side(a, b, q);
        if (!((s1 > 0.0f && s2 < 0.0f) || (s1 < 0.0f && s2 > 0.0f)))
            continue;
        if (std::fabs(b2Cross(b - a, q - p)) < 1e-5f)
            continue;
        return true;
    }
    return false;
}

bool AIPath::HasLinkFrom(int32_t from) const
{
    for (const AILink& link : links) {
        if (link.fromPath == from)
            return true;
    }
    return false;
}

std::vector<AIPath> AIPath::CopyValid(std::vector<AIPath> const& source)
{
    const int32_t count = static_cast<int32_t>(source.size());
    std::vector<AIPath> copy;
    copy.reserve(source.size());
    for (int32_t i = 0; i < count; ++i) {
        // A fresh path starts with parent at -1. Ledges left without links are still copied, so
        // each kept fromPath names the same ledge.
        AIPath path;
        path.points = source[static_cast<size_t>(i)].points;
        for (const AILink& link : source[static_cast<size_t>(i)].links) {
            if (link.fromPath >= 0 && link.fromPath < count && link.fromPath != i)
                path.links.push_back(link);
        }
        copy.push_back(path);
    }
    return copy;
}
