#pragma once

#include "screens/title/GamePlayMode.h"

// The owner of the strip of play modes (the title menu).
class GameModeMenuDelegate {
public:
    virtual ~GameModeMenuDelegate() = default;

    // The player chose `mode`; true when the owner takes it (the strip then makes it current),
    // false to snap back to the current mode.
    virtual bool DidSelectMode(GamePlayMode mode, bool animated) = 0;
};
