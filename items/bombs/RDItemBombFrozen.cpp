#include "items/bombs/RDItemBombFrozen.h"

BombKind const RDItemBombFrozen::kKind = {
    ITEM_BOMB_FROZEN, "bomb_frozen", 2.8f, GameColor(1.0f, 1.0f, 1.0f, 1.0f), 0.004f, "frozen", BombKind::BURST_FREEZE,
    0.0f, 0.0f, 30.0f, 0.1f, 0.1f, 0.025f, 0.02f, GameColor(0.0f, 1.0f, 1.0f, 0.6f),
};

RDItemBombFrozen::RDItemBombFrozen(PhysicWorld* physics, b2Vec2 const& position) : RDItemBombBase(kKind, physics, position) {}
