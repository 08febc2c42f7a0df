#include "items/bombs/RDItemBombBlash.h"

BombKind const RDItemBombBlash::kKind = {
    ITEM_BOMB_BLASH, "bomb_blash", 2.8f, GameColor(0.0f, 0.0f, 0.0f, 1.0f), 0.004f, "blast", BombKind::BURST_BLAST,
    1.8f, 300.0f, 60.0f, 0.1f, 0.1f, 0.05f, 0.04f, GameColor(1.0f, 0.0f, 0.0f, 0.4f),
};

RDItemBombBlash::RDItemBombBlash(PhysicWorld* physics, b2Vec2 const& position) : RDItemBombBase(kKind, physics, position) {}
