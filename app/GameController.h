#pragma once

#include "app/GameManager.h"

#include <functional>

// The game's screen manager: observes the Java side's pause and resume, creates the save
// data, and knows which screen each id stands for. The main screen is built by the floors above
// this one: the game's top hands its maker over with SetMainScreenMaker before the first switch.
class GameController : public GameManager {
public:
    // Registers for native -6 and -7 with the notification centre of GAME_CONTEXT.
    GameController();

    // Creates the save data with its initial values and stores it in the context.
    void Init(GameContext* context) override;
    // 1: the main screen (none without a maker); 0 and -1: the loading screen; any other id: none.
    GameScreen* SwitchScreen(int screenId) override;

    // What SwitchScreen(1) builds from now on; without a maker there is no main screen.
    static void SetMainScreenMaker(std::function<GameScreen*()> maker);
};
