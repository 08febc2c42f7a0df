#pragma once

#include "items/bombs/RDItemBombBase.h"

// A contact bomb: it goes off at the first thing it touches, hurting and pushing the fighters it touches, in a burst of smoke.
class RDItemBomb : public RDItemBombBase {
public:
    // Lying at `position` in `physics`.
    RDItemBomb(PhysicWorld* physics, b2Vec2 const& position);
};
