#pragma once

#include "items/guns/RDItemBulletBase.h"

// The sniper rifle's bullet: it pierces every fighter in its path, hitting each once, and flies its whole life.
class RDItemSniperBullet : public RDItemBulletBase {
public:
    // Fired by `shooter` in `physics` from `start` along the unit vector `direction`.
    RDItemSniperBullet(Ragdoll* shooter, PhysicWorld* physics, b2Vec2 const& start, b2Vec2 const& direction);
};
