#include "items/bombs/RDItemBomb.h"

BombKind const RDItemBomb::kKind = {
    ITEM_BOMB, "bomb", 3.0f, GameColor(0.0f, 0.0f, 0.0f, 1.0f), 0.0085f, "explosion", BombKind::BURST_CONTACT,
    0.0f, 200.0f, 60.0f, 0.15f, 0.05f, 0.0f, 0.0f, GameColor(0.0f, 0.0f, 0.0f, 0.0f),
};

RDItemBomb::RDItemBomb(PhysicWorld* physics, b2Vec2 const& position) : RDItemBombBase(kKind, physics, position) {}
