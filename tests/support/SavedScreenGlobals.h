#pragma once

#include "app/GameGlobals.h"

namespace testsupport {

// The screen and world size globals that a test scene changes, kept so they can be put back.
class SavedScreenGlobals {
public:
    // Keeps the current globals, then sets a screen of width x height pixels showing
    // worldWidth x worldHeight world units at world scale 1.
    void Replace(float width, float height, float worldWidth, float worldHeight)
    {
        saved[0] = SCREEN_WIDTH;
        saved[1] = SCREEN_HEIGHT;
        saved[2] = WORLD_WIDTH;
        saved[3] = WORLD_HEIGHT;
        saved[4] = WORLD_SCALE;
        saved[5] = INVERT_WORLD_SCALE;
        SCREEN_WIDTH = width;
        SCREEN_HEIGHT = height;
        WORLD_WIDTH = worldWidth;
        WORLD_HEIGHT = worldHeight;
        WORLD_SCALE = 1.0f;
        INVERT_WORLD_SCALE = 1.0f;
    }

    // Puts back the globals kept by the last Replace.
    void Restore() const
    {
        SCREEN_WIDTH = saved[0];
        SCREEN_HEIGHT = saved[1];
        WORLD_WIDTH = saved[2];
        WORLD_HEIGHT = saved[3];
        WORLD_SCALE = saved[4];
        INVERT_WORLD_SCALE = saved[5];
    }

private:
    float saved[6] = {};
};

}  // namespace testsupport
