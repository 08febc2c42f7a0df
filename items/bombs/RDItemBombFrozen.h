#pragma once

#include "items/bombs/RDItemBombBase.h"

// A frozen bomb: its burst freezes every enemy within reach stiff, under a cyan ring and a frost puff.
class RDItemBombFrozen : public RDItemBombBase {
public:
    // Lying at `position` in `physics`.
    RDItemBombFrozen(PhysicWorld* physics, b2Vec2 const& position);
};
