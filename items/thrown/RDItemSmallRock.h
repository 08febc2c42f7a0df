#pragma once

#include "items/thrown/RDItemRockBase.h"

// A pebble: the stone at a smaller size and with less pain; also what battles scatter about.
class RDItemSmallRock : public RDItemRockBase {
public:
    static RockKind const kKind;

    // Lying at `position` in `physics`.
    RDItemSmallRock(PhysicWorld* physics, b2Vec2 const& position);
};
