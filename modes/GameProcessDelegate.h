#pragma once

#include "modes/ProcessMode.h"

#include <cstdint>

// What GameProcessDelegate::GetExtendVariable hands out; any other value gives null.
enum ExtendVariable : int32_t {
    EXTEND_ACTION_MENU = 0,  // the in-game action bar, as its ActionBarButtons
    EXTEND_GAME_MENU = 1,    // the title menu
    EXTEND_FILTER = 2,       // the scene filter effect
    EXTEND_SHOWN_WEAPON_MENU = 3,  // the quick weapon menu while it is on screen, else null
};

// The main screen as a game mode calls it back. Rendering thread only.
class GameProcessDelegate {
public:
    virtual ~GameProcessDelegate() = default;

    // Sets the battle's game speed: the global, the physics world's speed and time step.
    virtual void ChangeGameSpeed(float speed) = 0;
    // Asks for another mode; it is built at the start of the next screen update.
    virtual void SwitchGame(ProcessMode mode) = 0;
    // The mode's game-over view opened.
    virtual void GameOver() = 0;
    // A story level was cleared.
    virtual void GameEnd() = 0;
    // The mode's revive offer opened: menus that would cover it close.
    virtual void GameLost() = 0;
    // Whether an interstitial may be shown now.
    virtual bool IsRelaxTime() = 0;
    // Puts the next interstitial off by `frames` frame units.
    virtual void DelayAds(float frames) = 0;
    // Shows a loaded interstitial once.
    virtual void ShowInterstitial() = 0;
    // The screen object named by `variable`, or null; not owned.
    virtual void* GetExtendVariable(ExtendVariable variable) = 0;
};
