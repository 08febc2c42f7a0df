#pragma once

#include "items/guns/RDItemGunBase.h"

// A pistol: it fires one ball per attack of its hand, aimed at a locked target by bots.
class RDItemGun : public RDItemGunBase {
public:
    // Lying at `position` in `physics`.
    RDItemGun(PhysicWorld* physics, b2Vec2 const& position);
};
