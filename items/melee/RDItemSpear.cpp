/*
 * Gives RDItemMelee the kind ITEM_SPEAR and adds no rule itself.
 */
#include "items/melee/RDItemSpear.h"

RDItemSpear::RDItemSpear(PhysicWorld* physics, b2Vec2 const& position) : RDItemMelee(ITEM_SPEAR, physics, position) {}
