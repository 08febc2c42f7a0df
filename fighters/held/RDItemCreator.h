#pragma once

#include "fighters/held/RDItemTypeEnum.h"

#include <box2d/b2_math.h>

#include <memory>

class PhysicWorld;
class RDItem;

// Builds items by kind for those that spawn them (plug-ins, skills, modes).
class RDItemCreator {
public:
    // Builds a bare item of the class of `type` in `world` at `position`.
    using ClassBuilder = std::unique_ptr<RDItem> (*)(RDItemTypeEnum type, PhysicWorld* world, b2Vec2 const& position);

    virtual ~RDItemCreator() = default;

    // A new item of `type` lying at `position`; this base builds none and returns null.
    virtual std::unique_ptr<RDItem> CreateRDItem(RDItemTypeEnum type, b2Vec2 const& position);

    // A bare new item of the class of `type` (no power, sound words or ground life set); null
    // while no class table is installed. The item classes live a floor above the fighters,
    // so fighters and skills build them only through here.
    static std::unique_ptr<RDItem> BuildItemClass(RDItemTypeEnum type, PhysicWorld* world, b2Vec2 const& position);
    // Installs the table of item classes; the items library does it when the program starts,
    // a later call replaces the builder (null removes it).
    static void InstallClassBuilder(ClassBuilder builder);
};
