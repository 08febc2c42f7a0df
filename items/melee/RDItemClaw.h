#pragma once

#include "items/melee/RDItemMelee.h"

// Claws worn one a hand: they point along the hand and strike with it, without a swing.
class RDItemClaw : public RDItemMelee {
public:
    // Standing tip down at `position` in `physics`.
    RDItemClaw(PhysicWorld* physics, b2Vec2 const& position);
};
