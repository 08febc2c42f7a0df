/*
 * Picks the contact bomb's table row; the base class does the rest.
 */
#include "items/bombs/RDItemBomb.h"

RDItemBomb::RDItemBomb(PhysicWorld* physics, b2Vec2 const& position)
    : RDItemBombBase(BombKind::Of(ITEM_BOMB), physics, position)
{
}
