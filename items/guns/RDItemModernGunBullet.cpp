/*
 * Binds the modern gun's bullet to its ITEM_MODERN_GUN_BULLET row; flight and hits are the base's.
 */
#include "items/guns/RDItemModernGunBullet.h"

RDItemModernGunBullet::RDItemModernGunBullet(Ragdoll* shooter, PhysicWorld* physics, b2Vec2 const& start, b2Vec2 const& direction)
    : RDItemBulletBase(BulletKind::Of(ITEM_MODERN_GUN_BULLET), shooter, physics, start, direction)
{
}
