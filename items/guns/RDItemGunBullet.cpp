#include "items/guns/RDItemGunBullet.h"

BulletKind const RDItemGunBullet::kKind = {ITEM_GUN_BULLET, "ball_bullet", {0.65f, 0.0f}, 5.0f, 100.0f, 240.0f, false, 2};

RDItemGunBullet::RDItemGunBullet(Ragdoll* shooter, PhysicWorld* physics, b2Vec2 const& start, b2Vec2 const& direction)
    : RDItemBulletBase(kKind, shooter, physics, start, direction)
{
}
