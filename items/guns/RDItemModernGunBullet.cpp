#include "items/guns/RDItemModernGunBullet.h"

BulletKind const RDItemModernGunBullet::kKind = {ITEM_MODERN_GUN_BULLET, "bullet", {1.2f, 0.0f}, 5.0f, 100.0f, 240.0f, false, 2};

RDItemModernGunBullet::RDItemModernGunBullet(Ragdoll* shooter, PhysicWorld* physics, b2Vec2 const& start, b2Vec2 const& direction)
    : RDItemBulletBase(kKind, shooter, physics, start, direction)
{
}
