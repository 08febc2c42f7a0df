#pragma once

#include "modes/GemType.h"
#include "scene/SceneMapEnum.h"
#include "screens/title/GamePlayMode.h"

// What the menus ask of the main screen. Every request does nothing unless the main screen
// answers it, so that each menu can be built before the screen knows all of them. The menus
// that open the settings or the character screen pass themselves as `sender`, so that the
// screen knows where to return.
class MenuActionDelegate {
public:
    virtual ~MenuActionDelegate() = default;

    // Back to the title menu.
    virtual void GameMenuAction() {}
    virtual void RestartAction() {}
    virtual void ResumeAction() {}
    virtual void PauseAction() {}
    // The next story level after a won one.
    virtual void GoNextAction() {}
    virtual void GiveUpAction() {}
    // A revival for a rewarded video.
    virtual void RevengeAction() {}
    virtual void GemMenuAction() {}
    virtual void WeaponMenuAction() {}
    // The title menu's map strip chose `map`: the fight behind the menu moves there.
    virtual void DidSelectMap(SceneMapEnum map) { (void)map; }
    // The title menu's play button: the chosen mode on the chosen map.
    virtual void PlayAction() {}
    virtual void SettingAction(void* sender) { (void)sender; }
    // The character screen.
    virtual void InfoAction(void* sender) { (void)sender; }
    virtual void RateAction() {}
    // The difficulty buttons: each difficulty keeps its own records.
    virtual void SpeedModeAction(SpeedMode mode) { (void)mode; }
    // The double score for a rewarded video.
    virtual void X2ScoreRequest() {}
    virtual void SoundAction() {}
    virtual void MusicAction() {}
    virtual void ChangeSpeedAction(float speed) { (void)speed; }
    virtual void ChangeZoomAction(float zoom) { (void)zoom; }
    virtual void StopMotionAction() {}
    virtual void ChangeBackgroundAction(int background) { (void)background; }
    virtual void DoneSettingAction() {}
    virtual void ResumeGemAction() {}
    // A gem card was chosen: `paid` when its gems were paid or it is free; otherwise it is
    // granted after a rewarded video.
    virtual void GemAction(GemType gem, bool paid)
    {
        (void)gem;
        (void)paid;
    }
    virtual void ResumeWeaponAction() {}
};
