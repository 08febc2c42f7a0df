#pragma once

#include <cstdint>

// The gem power-ups a mode may offer; what one does is the mode's own.
enum GemType : int32_t {
    GEM_SKIP = 0,           // "To Wave " + the wave number
    GEM_LEVEL_UP = 1,       // "+30% Strength"
    GEM_SNIPER = 2,         // "Sniper Rifle"
    GEM_SPEED = 3,          // "Speed Power"
    GEM_CUSTOM = 4,         // "Custom Bots"
    GEM_MORE_SUPPLY = 5,    // "More Foods"
    GEM_MORE_KISPOT = 6,    // "More Mana"
    GEM_MORE_BARRIER = 7,   // "Protector Ring"
    GEM_HEALTH_POTION = 8,  // "Restore Health"
    GEM_MANA_POTION = 9,    // "Restore Mana"
    GEM_X2_SCORE = 10,      // "x2 Score"
};

// One entry of the gem menu: a cost above 0 is a price in gems, 0 is free, below 0 is granted
// after a rewarded video.
struct GemInfo {
    int32_t type = GEM_SKIP;
    int32_t cost = 0;
};
