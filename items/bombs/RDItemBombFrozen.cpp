/*
 * Picks the freezing bomb's table row; the base class does the rest.
 */
#include "items/bombs/RDItemBombFrozen.h"

RDItemBombFrozen::RDItemBombFrozen(PhysicWorld* physics, b2Vec2 const& position)
    : RDItemBombBase(BombKind::Of(ITEM_BOMB_FROZEN), physics, position)
{
}
