#pragma once

#include "items/bombs/RDItemBombBase.h"

// A blast bomb: its burst throws every enemy within reach away from it under a red ring and shakes the view.
class RDItemBombBlash : public RDItemBombBase {
public:
    // Lying at `position` in `physics`.
    RDItemBombBlash(PhysicWorld* physics, b2Vec2 const& position);
};
