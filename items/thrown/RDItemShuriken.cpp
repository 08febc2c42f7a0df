/*
 * Sets up a round, cutting blade that spins when thrown; the inherited blade logic does the rest.
 */
#include "items/thrown/RDItemShuriken.h"

ThrownBladeKind const RDItemShuriken::kKind = {ITEM_SHURIKEN, "shuriken", 3.5f, true, "slash", true, 0.0f, 0.0024f, true, ThrownBladeKind::TOSS_STANDS};

RDItemShuriken::RDItemShuriken(PhysicWorld* physics, b2Vec2 const& position) : RDItemThrownBlade(kKind, physics, position) {}
