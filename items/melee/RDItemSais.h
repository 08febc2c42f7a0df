#pragma once

#include "items/melee/RDItemMelee.h"

// A sai, handed out one a hand: swings the short way and its cut severs at once.
class RDItemSais : public RDItemMelee {
public:
    // Standing tip down at `position` in `physics`.
    RDItemSais(PhysicWorld* physics, b2Vec2 const& position);
};
