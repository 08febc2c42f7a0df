/*
 * Binds ITEM_SABRE to the shared melee behaviour of RDItemMelee.
 */
#include "items/melee/RDItemSabre.h"

RDItemSabre::RDItemSabre(PhysicWorld* physics, b2Vec2 const& position) : RDItemMelee(ITEM_SABRE, physics, position) {}
