#pragma once

#include "items/thrown/RDItemThrownBlade.h"

// Shuriken2
class RDItemShuriken : public RDItemThrownBlade {
public:
    static ThrownBladeKind const kKind;

    // Lying at `position` in `physics`.
    RDItemShuriken(PhysicWorld* physics, b2Vec2 const& position);
};
