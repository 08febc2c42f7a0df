#pragma once

#include "fighters/body/HitType.h"

#include <box2d/box2d.h>

// One hit queued on a fighter's body by another fighter's strike, taken in the victim's
// next update.
struct HitEntry {
    b2Body* body = nullptr;      // the part hit
    float damage = 0.0f;
    float stun = 0.0f;           // pain time in frame units
    b2Vec2 direction{0.0f, 0.0f};  // the hitter's attack direction
    HitType hitType = HIT_NORMAL;
    void* source = nullptr;      // the attacker's RDBone for fighter hits
};
