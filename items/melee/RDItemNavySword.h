#pragma once

#include "items/melee/RDItemMelee.h"

// A cutlass: swings the short way in 10 frame units and its cut severs at once.
class RDItemNavySword : public RDItemMelee {
public:
    // Standing tip down at `position` in `physics`.
    RDItemNavySword(PhysicWorld* physics, b2Vec2 const& position);
};
