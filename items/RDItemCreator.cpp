/*
 * Supplies the default answer of a virtual factory, null until a subclass overrides it.
 */
#include "items/RDItemCreator.h"

RDItem* RDItemCreator::CreateRDItem(RDItemTypeEnum /*type*/, b2Vec2 const& /*position*/)
{
    return nullptr;
}
