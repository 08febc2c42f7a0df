#pragma once

#include "scene/SceneMapEnum.h"

// The owner of the map strip (the title menu).
class GameMapMenuDelegate {
public:
    virtual ~GameMapMenuDelegate() = default;

    // An item's map became the chosen one.
    virtual void DidSelectMap(SceneMapEnum map) = 0;
    // Where the strip stands: 0 with the first item in the middle, 1 with the last.
    virtual void DidScrollMap(float fraction) = 0;
};
