/*
 * Sets up a longer blade that doesn't cut, points along its flight and is never tossed back.
 */
#include "items/thrown/RDItemTreeKnife.h"

ThrownBladeKind const RDItemTreeKnife::kKind = {ITEM_TREE_KNIFE, "branch", 5.0f, false, "throw_rock", false, 20.0f, 0.0012f, false, ThrownBladeKind::TOSS_NEVER};

RDItemTreeKnife::RDItemTreeKnife(PhysicWorld* physics, b2Vec2 const& position) : RDItemThrownBlade(kKind, physics, position) {}
