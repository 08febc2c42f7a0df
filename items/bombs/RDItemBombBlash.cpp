/*
 * Picks the blast bomb's table row; the base class does the rest.
 */
#include "items/bombs/RDItemBombBlash.h"

RDItemBombBlash::RDItemBombBlash(PhysicWorld* physics, b2Vec2 const& position)
    : RDItemBombBase(BombKind::Of(ITEM_BOMB_BLASH), physics, position)
{
}
