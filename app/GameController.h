#pragma once

#include "app/GameManager.h"

// The game's screen manager: observes the Java side's pause and resume, creates the save
// data, and knows which screen each id stands for.
class GameController : public GameManager {
public:
    // Registers for native -6 and -7 with the notification centre of GAME_CONTEXT.
    GameController();

    // Creates the save data with its initial values and stores it in the context.
    void Init(GameContext* context) override;
    // 1: the main screen; 0 and -1: the loading screen; any other id: none.
    GameScreen* SwitchScreen(int screenId) override;
};
