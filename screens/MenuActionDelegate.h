#pragma once

#include "modes/GemType.h"

// The main screen as its menus call it: what a button, a slider or a card of a menu asks for.
// Rendering thread only; a call may open or close other menus, never the caller's own object.
class MenuActionDelegate {
public:
    virtual ~MenuActionDelegate() = default;

    // Settings: the sound and music switches take effect at once; saved when the menu closes.
    virtual void SoundAction() = 0;
    virtual void MusicAction() = 0;
    // The settings' speed and zoom sliders, at every snapped step while dragged.
    virtual void ChangeSpeedAction(float speed) = 0;
    virtual void ChangeZoomAction(float zoom) = 0;
    // The settings' switch of screen shaking and hit stop.
    virtual void StopMotionAction() = 0;
    // The settings' rate button: the player has rated (saved), the store page opens.
    virtual void RateAction() = 0;
    // The settings' done button: saved, the menu goes back where it came from.
    virtual void DoneSettingAction() = 0;

    // A gem card was chosen: `paid` when its gems were paid or it is free; otherwise it is
    // granted after a rewarded video.
    virtual void GemAction(GemType gem, bool paid) = 0;
    // A tap outside the gem cards: the gem menu closes and the fight goes on.
    virtual void ResumeGemAction() = 0;
};
