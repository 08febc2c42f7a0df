/*
 * Selects ITEM_SAIS at construction and otherwise runs purely on RDItemMelee.
 */
#include "items/melee/RDItemSais.h"

RDItemSais::RDItemSais(PhysicWorld* physics, b2Vec2 const& position) : RDItemMelee(ITEM_SAIS, physics, position) {}
