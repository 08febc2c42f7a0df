#pragma once

#include "items/thrown/RDItemThrownBlade.h"

// TreeKnife2
class RDItemTreeKnife : public RDItemThrownBlade {
public:
    static ThrownBladeKind const kKind;

    // Lying at `position` in `physics`.
    RDItemTreeKnife(PhysicWorld* physics, b2Vec2 const& position);
};
