/*
 * Feeds the shared rock behaviour a constant kind record and adds no logic.
 */
#include "items/thrown/RDItemSmallRock.h"

RockKind const RDItemSmallRock::kKind = {ITEM_SMALL_ROCK, "small_rock", 2.5f, 60.0f};

RDItemSmallRock::RDItemSmallRock(PhysicWorld* physics, b2Vec2 const& position) : RDItemRockBase(kKind, physics, position) {}
