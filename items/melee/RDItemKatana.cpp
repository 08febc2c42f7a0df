/*
 * Builds a melee weapon from the ITEM_KATANA row, adding no behaviour.
 */
#include "items/melee/RDItemKatana.h"

RDItemKatana::RDItemKatana(PhysicWorld* physics, b2Vec2 const& position) : RDItemMelee(ITEM_KATANA, physics, position) {}
