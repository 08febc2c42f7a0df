#pragma once

#include "items/melee/RDItemMelee.h"

// A long spear held in the middle: whichever end is nearer the attack leads the swing.
class RDItemSpear : public RDItemMelee {
public:
    // Standing tip down at `position` in `physics`.
    RDItemSpear(PhysicWorld* physics, b2Vec2 const& position);
};
