#pragma once

#include "items/melee/RDItemMelee.h"

// A broad curved sword: a turn of over a quarter goes the long way round, in 20 frame units.
class RDItemCSword : public RDItemMelee {
public:
    // Standing tip down at `position` in `physics`.
    RDItemCSword(PhysicWorld* physics, b2Vec2 const& position);
};
