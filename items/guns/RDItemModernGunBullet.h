#pragma once

#include "items/guns/RDItemBulletBase.h"

// The modern gun's bullet: it ends at the first fighter part it passes, the one nearest the muzzle.
class RDItemModernGunBullet : public RDItemBulletBase {
public:
    // Fired by `shooter` in `physics` from `start` along the unit vector `direction`.
    RDItemModernGunBullet(Ragdoll* shooter, PhysicWorld* physics, b2Vec2 const& start, b2Vec2 const& direction);
};
