/*
 * Passes ITEM_PUMA_CLAW to RDItemMelee and overrides none of its methods.
 */
#include "items/melee/RDItemPumaClaw.h"

RDItemPumaClaw::RDItemPumaClaw(PhysicWorld* physics, b2Vec2 const& position) : RDItemMelee(ITEM_PUMA_CLAW, physics, position) {}
