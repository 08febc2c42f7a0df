#pragma once

#include "app/ui/GameRandom.h"
#include "fighters/body/RDBone.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>

// Small helpers shared by the bots' control files.
namespace AIMath {

constexpr float kEpsilon = 1.1920929e-7f;

// Uniform in 0..1 from the C generator, as the whole game draws.
inline float Random01()
{
    return GameRandom();
}

// Uniform in lo..hi.
inline float RandomRange(float lo, float hi)
{
    return lo + (hi - lo) * Random01();
}

// v scaled to length 1; a (near) zero vector stays as it is.
inline b2Vec2 Unit(b2Vec2 v)
{
    const float n = v.Length();
    return n < kEpsilon ? v : (1.0f / n) * v;
}

// The axis-aligned box of a fighter's eleven joint circles (the blocks are left out).
struct PartBox {
    b2Vec2 lower{0.0f, 0.0f};
    b2Vec2 upper{0.0f, 0.0f};
    b2Vec2 Centre() const { return 0.5f * (lower + upper); }
    // Strictly inside.
    bool Contains(b2Vec2 p) const { return p.x > lower.x && p.x < upper.x && p.y > lower.y && p.y < upper.y; }
    b2Vec2 RandomPoint() const { return b2Vec2(RandomRange(lower.x, upper.x), RandomRange(lower.y, upper.y)); }
};

inline PartBox BoxOf(const RDBone* bone)
{
    PartBox box;
    bool first = true;
    for (const b2Body* body : bone->JointBodies()) {
        const b2Vec2 p = body->GetPosition();
        if (first) {
            box.lower = box.upper = p;
            first = false;
        } else {
            box.lower = b2Min(box.lower, p);
            box.upper = b2Max(box.upper, p);
        }
    }
    return box;
}

// Every dynamic part of `bone` keeps `factor` of its linear velocity.
inline void KeepVelocity(RDBone* bone, float factor)
{
    for (b2Body* body : bone->Bodies()) {
        if (body->GetType() == b2_dynamicBody) {
            body->SetLinearVelocity(factor * body->GetLinearVelocity());
        }
    }
}

// The own part that strikes with an attack type (head, hands, elbows, feet, knees).
inline b2Body* PartOfAttack(RDBone* bone, int type)
{
    switch (type) {
    case 1: return bone->Head();
    case 2: return bone->LeftHand();
    case 3: return bone->RightHand();
    case 4: return bone->LeftElbow();
    case 5: return bone->RightElbow();
    case 6: return bone->LeftFoot();
    case 7: return bone->RightFoot();
    case 8: return bone->LeftKnee();
    case 9: return bone->RightKnee();
    default: return nullptr;
    }
}

// The body of a fighter part (BodyTypeEnum 1..15), or null.
inline b2Body* PartBody(RDBone* bone, int part) { return bone->PartBody(part); }

}  // namespace AIMath
