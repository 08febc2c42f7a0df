/*
 * Constructs an RDItemMelee of kind ITEM_SWORD with no overrides.
 */
#include "items/melee/RDItemSword.h"

RDItemSword::RDItemSword(PhysicWorld* physics, b2Vec2 const& position) : RDItemMelee(ITEM_SWORD, physics, position) {}
