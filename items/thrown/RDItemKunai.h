#pragma once

#include "items/thrown/RDItemThrownBlade.h"

// Kunai2
class RDItemKunai : public RDItemThrownBlade {
public:
    static ThrownBladeKind const kKind;

    // Lying at `position` in `physics`.
    RDItemKunai(PhysicWorld* physics, b2Vec2 const& position);
};
