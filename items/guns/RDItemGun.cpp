/*
 * Binds the pistol to its ITEM_GUN row; the base does the rest.
 */
#include "items/guns/RDItemGun.h"

RDItemGun::RDItemGun(PhysicWorld* physics, b2Vec2 const& position)
    : RDItemGunBase(GunKind::Of(ITEM_GUN), physics, position)
{
}
