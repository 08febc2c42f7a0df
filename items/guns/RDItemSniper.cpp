/*
 * Binds the rifle to its ITEM_SNIPER row; the base does the rest.
 */
#include "items/guns/RDItemSniper.h"

RDItemSniper::RDItemSniper(PhysicWorld* physics, b2Vec2 const& position)
    : RDItemGunBase(GunKind::Of(ITEM_SNIPER), physics, position)
{
}
