#pragma once

#include "fighters/control/AILink.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <vector>

// One walkable ledge of a map for the bots: its polyline from first to last point and the
// links that lead onto it. Plain data, copied into every bot's control.
class AIPath {
public:
    std::vector<b2Vec2> points;  // only the first and last matter for computed links
    std::vector<AILink> links;   // ways onto this ledge
    int32_t parent = -1;         // route search back pointer; -1 while not visited

    // Whether the vertical segment from p down by `depth` crosses the polyline (strict side
    // tests, not parallel within 1e-5).
    bool CheckPoint(b2Vec2 const& p, float depth) const;
    // Whether a link from ledge `from` is already stored here.
    bool HasLinkFrom(int32_t from) const;

    // A copy of `source` in which every link whose fromPath is not a valid index of another
    // ledge is dropped: the route search indexes the list with it.
    static std::vector<AIPath> CopyValid(std::vector<AIPath> const& source);
};
