#pragma once

#include "items/melee/RDItemMelee.h"

// A curved sabre, handed out one a hand: swings the short way in 10 frame units.
class RDItemSabre : public RDItemMelee {
public:
    // Standing tip down at `position` in `physics`.
    RDItemSabre(PhysicWorld* physics, b2Vec2 const& position);
};
