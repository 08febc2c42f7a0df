/*
 * Builds a melee weapon from the ITEM_CSWORD row, adding no behaviour.
 */
#include "items/melee/RDItemCSword.h"

RDItemCSword::RDItemCSword(PhysicWorld* physics, b2Vec2 const& position) : RDItemMelee(ITEM_CSWORD, physics, position) {}
