/*
 * Hands RDItemRockBase a static row, which must outlive every stone.
 */
#include "items/thrown/RDItemRock.h"

RockKind const RDItemRock::kKind = {ITEM_ROCK, "rock", 3.5f, 150.0f};

RDItemRock::RDItemRock(PhysicWorld* physics, b2Vec2 const& position) : RDItemRockBase(kKind, physics, position) {}
