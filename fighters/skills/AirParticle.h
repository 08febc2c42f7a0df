#pragma once

#include <box2d/box2d.h>

// One puff of the air swirl and of the air and ice streams.
struct AirParticle {
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    float size = 0.0f;   // width and height of its sprite
    float alpha = 0.0f;
    b2Vec2 unused{0.0f, 0.0f};  // kept at (0, 0)
};
