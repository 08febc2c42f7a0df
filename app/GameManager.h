#pragma once

#include "app/GameNotification.h"
#include "app/GameScreen.h"

#include <cstdint>

class GameContext;

// The screen manager: holds the one current screen and runs the game tick. Screen switches
// are deferred to the start of the next tick; the Java side's pause (native -6 until -7)
// suspends the tick's updates while drawing and the input roll-over go on.
class GameManager : public GameScreenDelegate, public NotificationDelegate {
public:
    // Starts with a pending switch to the first loading screen (-1).
    GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // Records the switch for the start of the next tick; data is not used.
    void ChangeScreen(int screenId, void* data) override;
    // -6 suspends the game loop and pauses all audio; any other id releases both. A state
    // that does not change does nothing.
    void NotificationCallback(int id, void* data) override;
    // Creates what the manager needs in the context; the default does nothing.
    virtual void Init(GameContext* context);
    // Builds the screen for screenId, owned by the caller; the default builds none.
    virtual GameScreen* SwitchScreen(int screenId);
    // Deletes the current screen and removes every registration of this manager from the
    // notification centre of GAME_CONTEXT.
    ~GameManager() override;

    // One game tick on GAME_CONTEXT: switch if pending, update (unless suspended), draw,
    // roll the input record over.
    void GameLoopProcess();

    // The current screen, owned; null before the first switch.
    GameScreen* screen = nullptr;
    // The screen id of the pending switch.
    int32_t nextScreen = SCREEN_ID_LOADING_FIRST;
    bool switchPending = true;
    bool suspended = false;
};
