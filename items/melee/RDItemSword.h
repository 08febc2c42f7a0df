#pragma once

#include "items/melee/RDItemMelee.h"

// A straight sword: swings the short way onto the attack in 10 frame units.
class RDItemSword : public RDItemMelee {
public:
    // Standing tip down at `position` in `physics`.
    RDItemSword(PhysicWorld* physics, b2Vec2 const& position);
};
