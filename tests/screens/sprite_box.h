#pragma once

#include "app/graphics/GameSprite.h"

#include <box2d/b2_math.h>

// A rectangle of the view in world units, and the one a sprite covers (its anchor applied), for
// the tests that check what must not lie under or over what.
struct Box {
    b2Vec2 lower;
    b2Vec2 upper;
    bool Overlaps(Box const& o) const
    {
        return lower.x < o.upper.x && upper.x > o.lower.x && lower.y < o.upper.y && upper.y > o.lower.y;
    }
};

inline Box SpriteBox(GameSprite const* s)
{
    const b2Vec2 middle = s->position - b2Vec2(s->anchor.x * s->size.x, s->anchor.y * s->size.y);
    return {middle - 0.5f * s->size, middle + 0.5f * s->size};
}
