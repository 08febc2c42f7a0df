#pragma once

#include "items/guns/RDItemGunBase.h"

// A sniper rifle: its bullet pierces everybody in its path and the shot shakes the view; it never comes back once its holder falls.
class RDItemSniper : public RDItemGunBase {
public:
    // Lying at `position` in `physics`.
    RDItemSniper(PhysicWorld* physics, b2Vec2 const& position);
};
