/*
 * Supplies the constant row that sets this blade apart; RDItemThrownBlade does the rest.
 */
#include "items/thrown/RDItemKunai.h"

ThrownBladeKind const RDItemKunai::kKind = {ITEM_KUNAI, "kunai", 5.0f, false, "slash", false, 20.0f, 0.0012f, true, ThrownBladeKind::TOSS_LOOSE};

RDItemKunai::RDItemKunai(PhysicWorld* physics, b2Vec2 const& position) : RDItemThrownBlade(kKind, physics, position) {}
