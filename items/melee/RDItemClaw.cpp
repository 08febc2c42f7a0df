/*
 * Builds a melee weapon from the ITEM_CLAW row, adding no behaviour.
 */
#include "items/melee/RDItemClaw.h"

RDItemClaw::RDItemClaw(PhysicWorld* physics, b2Vec2 const& position) : RDItemMelee(ITEM_CLAW, physics, position) {}
