/*
 * Binds the modern pistol to its ITEM_MODERN_GUN row; the base does the rest.
 */
#include "items/guns/RDItemModernGun.h"

RDItemModernGun::RDItemModernGun(PhysicWorld* physics, b2Vec2 const& position)
    : RDItemGunBase(GunKind::Of(ITEM_MODERN_GUN), physics, position)
{
}
