#pragma once

#include "items/melee/RDItemMelee.h"

// A katana: a turn of over a quarter goes the long way round, in 20 frame units.
class RDItemKatana : public RDItemMelee {
public:
    // Standing tip down at `position` in `physics`.
    RDItemKatana(PhysicWorld* physics, b2Vec2 const& position);
};
