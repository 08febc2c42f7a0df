#pragma once

#include "items/melee/RDItemMelee.h"

// Short claws on the hand that never return to the world when their fighter falls.
class RDItemPumaClaw : public RDItemMelee {
public:
    // Standing tip down at `position` in `physics`.
    RDItemPumaClaw(PhysicWorld* physics, b2Vec2 const& position);
};
