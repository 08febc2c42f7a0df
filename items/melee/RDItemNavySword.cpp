/*
 * Fixes the weapon kind to ITEM_NAVY_SWORD; RDItemMelee supplies all the behaviour.
 */
#include "items/melee/RDItemNavySword.h"

RDItemNavySword::RDItemNavySword(PhysicWorld* physics, b2Vec2 const& position) : RDItemMelee(ITEM_NAVY_SWORD, physics, position) {}
