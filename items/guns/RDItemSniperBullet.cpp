/*
 * Binds the rifle's bullet to its ITEM_SNIPER_BULLET row; flight and hits are the base's.
 */
#include "items/guns/RDItemSniperBullet.h"

RDItemSniperBullet::RDItemSniperBullet(Ragdoll* shooter, PhysicWorld* physics, b2Vec2 const& start, b2Vec2 const& direction)
    : RDItemBulletBase(BulletKind::Of(ITEM_SNIPER_BULLET), shooter, physics, start, direction)
{
}
