#pragma once

#include <box2d/b2_math.h>

// One tween as its caller describes it. Filled on the stack and copied by the action, so
// a caller may reuse or drop it right after handing it over. Times are in frame units
// (1/60 s), not seconds.
struct ActionItemDef {
    // 0 linear, 1 ease-out, 2 ease-in; any other curve yields the value 0.
    int curve = 0;
    float startValue = 0.0f;
    float endValue = 0.0f;
    // Ends of a point tween (ActionV2Item); float tweens ignore them.
    b2Vec2 startPoint{0.0f, 0.0f};
    b2Vec2 endPoint{0.0f, 0.0f};
    // Length of one run. A length of 0 or below finishes on the first update after the
    // delay, with the end value.
    float duration = 0.0f;
    // Frame units to wait before the first run; 0 or below starts at once.
    float delay = 0.0f;
    // Exponent of the eased curves: 0 square, 1 cube, 2 fourth power, anything else square.
    int power = 0;
    // Number of runs; 0 or below never ends. A ping-pong run is there and back.
    int repeat = 1;
    bool pingPong = false;
    // The advance is also multiplied by the game speed (the manager's speed for the tick,
    // or WORLD_SPEED_RATIO).
    bool followSpeed = false;
    // Five words that callers traditionally fill with 0, 0, 1, 0, 0; no action reads them.
    int reserved[5] = {0, 0, 1, 0, 0};
};
