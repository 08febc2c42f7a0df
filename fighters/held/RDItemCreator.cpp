#include "fighters/held/RDItemCreator.h"

#include "fighters/held/RDItem.h"

namespace {

// Constant-initialised, so that an installer running before this file's own static
// initialisers still finds it in place.
RDItemCreator::ClassBuilder gClassBuilder = nullptr;

}  // namespace

std::unique_ptr<RDItem> RDItemCreator::CreateRDItem(RDItemTypeEnum /*type*/, b2Vec2 const& /*position*/)
{
    return nullptr;
}

std::unique_ptr<RDItem> RDItemCreator::BuildItemClass(RDItemTypeEnum type, PhysicWorld* world, b2Vec2 const& position)
{
    return gClassBuilder != nullptr ? gClassBuilder(type, world, position) : nullptr;
}

void RDItemCreator::InstallClassBuilder(ClassBuilder builder) { gClassBuilder = builder; }
