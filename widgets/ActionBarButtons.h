#pragma once

// The two buttons of the in-game action bar a mode may reach while it runs, without knowing the
// bar: the pause button, whose opacity the modes fade their overlays with, and the gem button,
// which rests while a revive offer is up.
class ActionBarButtons {
public:
    virtual ~ActionBarButtons() = default;

    // The pause button's opacity (0 while a menu covers the fight); 1 without a pause button.
    virtual float PauseOpacity() const = 0;
    // Switches the gem button on or off; switched off it also drops a press under way.
    virtual void EnableGemButton(bool enabled) = 0;
};
