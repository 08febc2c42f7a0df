#pragma once

#include "items/thrown/RDItemRockBase.h"

// A throwing stone that shatters on the first thing it meets.
class RDItemRock : public RDItemRockBase {
public:
    static RockKind const kKind;

    // Lying at `position` in `physics`.
    RDItemRock(PhysicWorld* physics, b2Vec2 const& position);
};
