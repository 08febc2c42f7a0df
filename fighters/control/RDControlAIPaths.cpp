// The bots' ledge graph: computed links between ledges, the route search and following it.
#include "fighters/control/RDControlAI.h"

#include "app/ui/GameUtility.h"
#include "fighters/control/AIMath.h"
#include "fighters/body/RDControlDelegate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kProbe = 1000.0f;       // half-length of the vertical probe lines
constexpr float kMinWidth = 4.05f;      // least overlap and take-off width; take-off height
constexpr float kMargin = 1.0125f;      // kept from a ledge's end
constexpr float kHighestJump = 17.01f;  // highest gap a jump can climb
constexpr float kWidestDrop = 30.618f;  // widest drop-jump
constexpr float kStandDepth = 9.72f;    // how far above a ledge a fighter stands on it
// Multiplies the stored jump vector: a unit direction leaves at 60, a drop-jump, stored at length
// 0.8, at 48.
constexpr float kJumpSpeed = 60.0f;
constexpr float kLeastSideways = 0.1f;  // smallest sideways part of a jump direction

// Where the vertical line through p crosses the segment a-b.
bool ProbeAcross(b2Vec2 const& p, b2Vec2 const& a, b2Vec2 const& b, b2Vec2& out)
{
    // The probe is a finite segment reaching 1000 above and below p, so a ledge further away
    // vertically counts as not crossed.
    return GameUtility::FindIntersectPoint(a, b, b2Vec2(p.x, p.y - kProbe), b2Vec2(p.x, p.y + kProbe), out);
}

AILink MakeLink(int from, b2Vec2 takeoff, float tolerance, int kind, b2Vec2 jump)
{
    AILink link;
    link.fromPath = from;
    link.takeoffX = takeoff.x;
    link.takeoffY = takeoff.y;
    link.xTolerance = tolerance;
    link.kind = kind;
    link.jumpX = jump.x;
    link.jumpY = jump.y;
    return link;
}

}  // namespace

// The route and both ledge indices refer to positions in the old list, so they are dropped before
// links are built for the new one.
void RDControlAI::SetPaths(std::vector<AIPath> const& mapPaths)
{
    paths = AIPath::CopyValid(mapPaths);
    route.clear();
    ownPathIndex = targetPathIndex = -1;
    linksBuilt = false;
    BuildLinks();
}

// CreateAIPoint handles both directions of a pair, so each unordered pair is visited once.
void RDControlAI::BuildLinks()
{
    linksBuilt = true;
    const int n = static_cast<int>(paths.size());
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j)
            CreateAIPoint(i, j);
    }
}

// An empty outline leaves the areas from an earlier call in place.
void RDControlAI::SetGroundArea(std::vector<b2Vec2> const& outline)
{
    if (outline.empty())
        return;
    innerArea = GameUtility::ShrinkPoints(outline, -5.0f);
    groundArea = GameUtility::ShrinkPoints(outline, -1.0f);
}

// Each ledge is treated as the straight line between its first and last points, which must run
// from smaller to larger x for the side-by-side test below. Ledges overlapping in x by at least
// kMinWidth get a drop and a jump up; other pairs get jumps between their ends. The references
// into paths stay valid because only links are appended here, never ledges.
void RDControlAI::CreateAIPoint(int i, int j)
{
    const int n = static_cast<int>(paths.size());
    if (i < 0 || j < 0 || i >= n || j >= n || i == j)
        return;
    AIPath& pi = paths[static_cast<size_t>(i)];
    AIPath& pj = paths[static_cast<size_t>(j)];
    if (pi.points.size() < 2 || pj.points.size() < 2)
        return;
    const b2Vec2 A0 = pi.points.front();
    const b2Vec2 A1 = pi.points.back();
    const b2Vec2 B0 = pj.points.front();
    const b2Vec2 B1 = pj.points.back();

    struct Pair {
        b2Vec2 onI;
        b2Vec2 onJ;
    };
    // Each entry holds two points with the same x, one on each ledge. An end of one ledge that
    // lies above or below the other yields an entry, so two of them bound the overlap.
    std::vector<Pair> pairs;
    bool iUpper = false;
    b2Vec2 c;
    if (ProbeAcross(B0, A0, A1, c)) {
        pairs.push_back(Pair{c, B0});
        iUpper = c.y > B0.y;
    }
    if (ProbeAcross(B1, A0, A1, c)) {
        pairs.push_back(Pair{c, B1});
        iUpper = c.y > B1.y;
    }
    if (ProbeAcross(A0, B0, B1, c)) {
        pairs.push_back(Pair{A0, c});
        iUpper = !(c.y > A0.y);
    }
    if (ProbeAcross(A1, B0, B1, c)) {
        pairs.push_back(Pair{A1, c});
        iUpper = !(c.y > A1.y);
    }

    // Example: i runs from x 0 to 20 at height 10, j from 15 to 40 at height 0. The probes give
    // pairs at x 15 and 20, i is the upper one, and the drop is taken at 17.5 with tolerance 2.5 -
    // 1.0125 = 1.4875.
    if (pairs.size() >= 2 && std::fabs(pairs[1].onI.x - pairs[0].onI.x) >= kMinWidth) {
        const b2Vec2 a1 = pairs[0].onI;
        const b2Vec2 b1 = pairs[0].onJ;
        const b2Vec2 a2 = pairs[1].onI;
        const b2Vec2 b2 = pairs[1].onJ;
        const float w = std::fabs(a2.x - a1.x) * 0.5f - kMargin;
        const float gap1 = std::fabs(a1.y - b1.y);
        const float gap2 = std::fabs(a2.y - b2.y);
        if (iUpper) {
            if (!pj.HasLinkFrom(i))
                AIJumpDown(i, j, 0.5f * (a1 + a2), w);
            if (!paths[static_cast<size_t>(i)].HasLinkFrom(j))
                AIJumpUp(j, i, b1, b2, gap1, gap2, kMinWidth, kMargin);
        } else {
            if (!pi.HasLinkFrom(j))
                AIJumpDown(j, i, 0.5f * (b1 + b2), w);
            if (!paths[static_cast<size_t>(j)].HasLinkFrom(i))
                AIJumpUp(i, j, a1, a2, gap1, gap2, kMinWidth, kMargin);
        }
        return;
    }

    b2Vec2 iEdge;
    b2Vec2 jEdge;
    // With i to the right, its left end is paired with j's right end; otherwise i's right end goes
    // with j's left end. Both points are moved inward by kMargin so that take-off and landing are
    // on the ledge.
    if (B1.x <= A0.x) {
        iEdge = b2Vec2(A0.x + kMargin, A0.y);
        jEdge = b2Vec2(B1.x - kMargin, B1.y);
    } else {
        iEdge = b2Vec2(A1.x - kMargin, A1.y);
        jEdge = b2Vec2(B0.x + kMargin, B0.y);
    }
    if (!paths[static_cast<size_t>(j)].HasLinkFrom(i))
        AIJumpOver(i, j, iEdge, jEdge, kMargin);
    if (!paths[static_cast<size_t>(i)].HasLinkFrom(j))
        AIJumpOver(j, i, jEdge, iEdge, kMargin);
}

void RDControlAI::AIJumpDown(int from, int to, b2Vec2 p, float tolerance)
{
    paths[static_cast<size_t>(to)].links.push_back(
        MakeLink(from, b2Vec2(p.x, p.y + kMinWidth), tolerance, AI_LINK_DROP, b2Vec2(0.0f, 0.0f)));
}

void RDControlAI::AIJumpUp(int from, int to, b2Vec2 p1, b2Vec2 p2, float gap1, float gap2, float minWidth,
                           float margin)
{
    // One end must be at least 1 below the limit and the other at least 1 above it. That keeps
    // gap2 - gap1 away from zero in the division below. Gaps of 10 and 24 give t = 7.01 / 14, so
    // about half the overlap is kept; gaps of 16.5 and 20 fail both tests and the link is refused.
    const bool climbable1 = gap1 < kHighestJump - 1.0f && gap2 > kHighestJump + 1.0f;
    const bool climbable2 = gap2 < kHighestJump - 1.0f && gap1 > kHighestJump + 1.0f;
    if (climbable1 || climbable2) {
        // Only the part of the overlap where the gap stays below the highest jump is used.
        const float t = (kHighestJump - gap1) / (gap2 - gap1);
        const b2Vec2 cut = p1 + t * (p2 - p1);
        if (climbable1)
            p2 = cut;
        else
            p1 = cut;
    } else if (gap1 >= kHighestJump || gap2 >= kHighestJump) {
        return;
    }
    // Measured after the cut, since the climbable part may be too narrow. The least width of 4.05
    // still leaves a tolerance of 2.025 - 1.0125 = 1.0125.
    const float h = std::fabs(p1.x - p2.x);
    if (h < minWidth)
        return;
    paths[static_cast<size_t>(to)].links.push_back(
        MakeLink(from, b2Vec2(0.5f * (p1.x + p2.x), 0.5f * (p1.y + p2.y) + kMinWidth), h * 0.5f - margin,
                 AI_LINK_JUMP, b2Vec2(0.0f, 1.0f)));
}

// A lower landing point gives a walk-off or a drop-jump, a level or higher one a climbing jump
// whose reach depends on the slope. Out of reach, no link is added.
void RDControlAI::AIJumpOver(int from, int to, b2Vec2 p, b2Vec2 q, float margin)
{
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    const float dist = b2Vec2(dx, dy).Length();
    const float a = std::atan2(dy, dx);
    int kind = AI_LINK_JUMP;
    b2Vec2 jump(0.0f, 0.0f);
    if (dy < 0.0f) {
        const bool right = dx > 0.0f;
        const float across = right ? dx : -dx;
        // With 4 across, 3 * (4 - 2.025) = 5.925, so a drop of more than 5.925 is walked and a
        // shallower one is jumped.
        if (3.0f * (across - 2.0f * margin) < -dy) {
            // Steep enough below: walking off the edge lands there.
            kind = AI_LINK_WALK;
            // Here the vector is an offset, not a direction: GotoTargetAdvance adds its x to the
            // take-off x, which moves the walking goal from p to q.
            jump = b2Vec2(dx, dy);
        } else {
            if (right ? dx >= kWidestDrop : dx <= -kWidestDrop)
                return;
            // Halfway between the direction to q and straight up. Leftwards, atan2 gives an angle
            // below -pi/2, so a full turn is added first; without it the halfway angle would point
            // right.
            const float h = right ? (a + 1.5708f) * 0.5f : (a + 6.2832f + 1.5708f) * 0.5f;
            jump = 0.8f * AIMath::Unit(b2Vec2(0.5f * std::cos(h), std::sin(h)));
        }
    } else {
        const float c = std::cos(a);
        // The reach is 15.309 * (1 + |cos a|): 30.618 for a level jump, the same as kWidestDrop,
        // shrinking to 15.309 straight up.
        const float limit = (dx > 0.0f ? (c + 1.0f) : (1.0f - c)) * 0.9f * kHighestJump;
        if (!(dist < limit))
            return;
        const float h = (a + 1.5708f) * 0.5f;
        jump = b2Vec2(std::cos(h), std::sin(h));
    }
    paths[static_cast<size_t>(to)].links.push_back(
        MakeLink(from, b2Vec2(p.x, p.y + kMinWidth), kMinWidth, kind, jump));
}

// Links are stored on the ledge they lead to, so searching from the target follows them backwards,
// and each parent is the next ledge on the way to the target. A parent of -1 marks a ledge as
// unvisited, so the caller must reset all parents first.
bool RDControlAI::FindPathBFS()
{
    const int n = static_cast<int>(paths.size());
    if (targetPathIndex < 0 || targetPathIndex >= n || ownPathIndex < 0 || ownPathIndex >= n)
        return false;
    std::vector<int> queue{targetPathIndex};
    std::vector<int> predecessors;
    while (!queue.empty() && predecessors.empty()) {
        std::vector<int> next;
        for (int c : queue) {
            for (const AILink& link : paths[static_cast<size_t>(c)].links) {
                const int from = link.fromPath;
                if (from < 0 || from >= n || paths[static_cast<size_t>(from)].parent != -1)
                    continue;
                if (from == ownPathIndex) {
                    // The bot's own ledge is not marked as visited, so the rest of this level can
                    // add further predecessors, all on equally short routes.
                    predecessors.push_back(c);
                } else {
                    paths[static_cast<size_t>(from)].parent = c;
                    next.push_back(from);
                }
            }
        }
        queue.swap(next);
    }
    if (predecessors.empty())
        return false;
    // A random pick among the equally short routes, so the bot does not always take the same one.
    paths[static_cast<size_t>(ownPathIndex)].parent =
        predecessors[static_cast<size_t>(std::rand()) % predecessors.size()];
    route.clear();
    route.push_back(ownPathIndex);
    int current = ownPathIndex;
    // The chain ends at the target's ledge; it cannot be longer than the ledge count.
    for (int guard = 0; current != targetPathIndex && guard < n; ++guard) {
        current = paths[static_cast<size_t>(current)].parent;
        if (current < 0)
            break;
        route.push_back(current);
    }
    if (route.back() != targetPathIndex) {
        route.clear();
        return false;
    }
    return true;
}

// Finds the ledges of bot and target, searches again when needed, then either walks straight or
// works toward the link to the next ledge of the route. ownPosition must be current before the
// call.
bool RDControlAI::GotoTargetAdvance(b2Vec2 const& target, float tolerance)
{
    if (!paths.empty()) {
        int tp = -1;
        int op = -1;
        for (size_t k = 0; k < paths.size() && tp < 0; ++k) {
            if (paths[k].CheckPoint(target, kStandDepth))
                tp = static_cast<int>(k);
        }
        for (size_t k = 0; k < paths.size() && op < 0; ++k) {
            if (paths[k].CheckPoint(ownPosition, kStandDepth))
                op = static_cast<int>(k);
        }
        bool replan = false;
        // A point on no ledge, as during a jump, gives -1 and keeps the last known index, so the
        // route survives the flight.
        if (tp != -1 && tp != targetPathIndex) {
            targetPathIndex = tp;
            replan = true;
        }
        if (op != -1 && op != ownPathIndex) {
            ownPathIndex = op;
            // Reaching another ledge of the route is normal progress; only landing off it calls
            // for a new search.
            if (std::find(route.begin(), route.end(), op) == route.end())
                replan = true;
        }
        if (replan && ownPathIndex != targetPathIndex) {
            route.clear();
            for (AIPath& path : paths)
                path.parent = -1;
            // The result can be ignored: after a failed search the route is empty and the code
            // below walks straight at the target.
            FindPathBFS();
        }
    }

    const b2Vec2 own = ownPosition;
    // Arrival is judged by full distance but movement only by x, so a bot directly below a target
    // out of tolerance stands still and reports false.
    auto walkStraight = [&]() {
        if (b2Distance(target, own) <= tolerance)
            return true;
        if (std::fabs(target.x - own.x) > tolerance)
            delegate->Move(target.x - own.x);
        return false;
    };
    if (route.size() < 2 || ownPathIndex == targetPathIndex) {
        route.clear();
        return walkStraight();
    }
    auto at = std::find(route.begin(), route.end(), ownPathIndex);
    if (at == route.end() || at + 1 == route.end()) {
        walkStraight();
        return false;
    }
    AIPath& nextPath = paths[static_cast<size_t>(*(at + 1))];
    AILink* link = nullptr;
    for (AILink& candidate : nextPath.links) {
        if (candidate.fromPath == ownPathIndex) {
            link = &candidate;
            break;
        }
    }
    if (link == nullptr) {
        walkStraight();
        return false;
    }
    const float toTakeoff = link->takeoffX - own.x;
    // Until the bot is inside the take-off zone it only walks; the link's action starts on a later
    // call, once x is within tolerance.
    if (std::fabs(toTakeoff) > link->xTolerance) {
        delegate->Move(toTakeoff);
        return false;
    }
    switch (link->kind) {
    case AI_LINK_WALK:
        link->takeoffX += link->jumpX;
        break;
    case AI_LINK_DROP:
        delegate->JumpDown();
        break;
    default: {
        b2Vec2 v(link->jumpX, link->jumpY);
        // A straight jump up gets a slight lean toward the middle of the take-off zone, and is
        // made unit length again so the lean adds no speed.
        if (std::fabs(v.x) < kLeastSideways)
            v = AIMath::Unit(b2Vec2(toTakeoff <= 0.0f ? -kLeastSideways : kLeastSideways, v.y));
        delegate->Jump(JUMP_DIRECTED, kJumpSpeed * v);
        break;
    }
    }
    return false;
}
