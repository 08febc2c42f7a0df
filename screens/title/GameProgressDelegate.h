#pragma once

// The owner of the story progress bar (the title menu), told where the player drags the belt.
class GameProgressDelegate {
public:
    virtual ~GameProgressDelegate() = default;

    // The belt stands at `fraction` (0 to 1) of the bar's levels; `released` at the drag's end.
    virtual void DidChangeProcess(float fraction, bool released) = 0;
};
