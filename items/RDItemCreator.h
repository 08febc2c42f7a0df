#pragma once

#include "items/RDItemTypeEnum.h"

#include <box2d/b2_math.h>

class RDItem;

// Builds items by kind for those that spawn them (plug-ins, modes).
class RDItemCreator {
public:
    virtual ~RDItemCreator() = default;

    // A new item of `type` lying at `position`, owned by the caller; this base builds none
    // and returns null.
    virtual RDItem* CreateRDItem(RDItemTypeEnum type, b2Vec2 const& position);
};
