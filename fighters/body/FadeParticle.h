#pragma once

#include "app/ui/GameRandom.h"

#include <box2d/b2_math.h>

// One dark streak of a blur over a fighter's stick figure (a defence, a teleport).
struct FadeParticle {
    float life = 0.0f;
    float fadeRate = 0.0f;  // life lost per frame unit
    float width = 0.0f;
    float height = 0.0f;
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 velocity{0.0f, 0.0f};

    // A random point along the segment from a to b, anywhere between its ends.
    static b2Vec2 AlongSegment(b2Vec2 const& a, b2Vec2 const& b)
    {
        const b2Vec2 ab = b - a;
        const float length = ab.Length();
        const b2Vec2 unit = length > 0.0f ? (1.0f / length) * ab : b2Vec2(0.0f, 0.0f);
        return 0.5f * (a + b) + ((GameRandom() - 0.5f) * length) * unit;
    }
};
