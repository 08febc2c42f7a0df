#pragma once

#include <box2d/box2d.h>

#include <cstdint>

// One flame or smoke particle of the magic auras, the fire spear and the fire skill.
struct StructFireParticle {
    float alpha = 0.0f;      // opacity 0..1
    float fadeIn = 0.0f;     // added to alpha each update while above 0
    float fadeOut = 0.0f;    // taken from alpha per frame unit once fadeIn is 0
    float angle = 0.0f;      // radians
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 velocity{0.0f, 0.0f};  // world units per frame unit
    int32_t variant = 0;     // 1 is drawn with red, green and blue x 0.8
};
