#pragma once

#include "app/ui/GameRandom.h"
#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <vector>

// Small vector helpers shared by the fighter body's motion and strike code.
namespace BoneGeometry {

// (cos a, sin a).
inline b2Vec2 Dir(float angle)
{
    return b2Vec2(std::cos(angle), std::sin(angle));
}

// Direction angle of v.
inline float Angle(const b2Vec2& v)
{
    return std::atan2(v.y, v.x);
}

// v normalised, or v unchanged when shorter than Box2D's epsilon.
inline b2Vec2 Unit(b2Vec2 v)
{
    v.Normalize();
    return v;
}

// v turned by `angle` radians about the origin.
inline b2Vec2 Rotate(const b2Vec2& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return b2Vec2(c * v.x - s * v.y, s * v.x + c * v.y);
}

// The perpendicular of the unit direction d that points down (its y not positive).
inline b2Vec2 PerpDown(const b2Vec2& d)
{
    b2Vec2 p(-d.y, d.x);
    if (p.y > 0.0f)
        p = -p;
    return p;
}

// The perpendicular of d that points up (its y not negative).
inline b2Vec2 PerpUp(const b2Vec2& d)
{
    return -PerpDown(d);
}

// Uniform in 0-1 from the C generator, as every random choice of the game makes it.
inline float Random01()
{
    return GameRandom();
}

// Whether p lies below the segment of the polyline `path` that spans p's x.
inline bool IsBelowPath(const std::vector<b2Vec2>& path, const b2Vec2& p)
{
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const b2Vec2& a = path[i];
        const b2Vec2& b = path[i + 1];
        const float lo = std::fmin(a.x, b.x);
        const float hi = std::fmax(a.x, b.x);
        if (p.x < lo || p.x > hi)
            continue;
        const float span = b.x - a.x;
        const float y = std::fabs(span) < 1e-6f ? std::fmax(a.y, b.y) : a.y + (p.x - a.x) / span * (b.y - a.y);
        return p.y < y;
    }
    return false;
}

}  // namespace BoneGeometry
