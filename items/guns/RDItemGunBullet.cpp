/*
 * Binds the pistol's ball to its ITEM_GUN_BULLET row; flight and hits are the base's.
 */
#include "items/guns/RDItemGunBullet.h"

RDItemGunBullet::RDItemGunBullet(Ragdoll* shooter, PhysicWorld* physics, b2Vec2 const& start, b2Vec2 const& direction)
    : RDItemBulletBase(BulletKind::Of(ITEM_GUN_BULLET), shooter, physics, start, direction)
{
}
