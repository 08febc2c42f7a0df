#pragma once

#include "items/guns/RDItemGunBase.h"

// A compact modern pistol firing bullets, one per attack of its hand.
class RDItemModernGun : public RDItemGunBase {
public:
    // Lying at `position` in `physics`.
    RDItemModernGun(PhysicWorld* physics, b2Vec2 const& position);
};
