#pragma once

class GameGraphic;

// Screen ids understood by the screen manager.
enum GameScreenId {
    SCREEN_ID_LOADING_FIRST = -1,
    SCREEN_ID_LOADING = 0,
    SCREEN_ID_MAIN = 1,
};

// The screen manager as a screen sees it.
class GameScreenDelegate {
public:
    virtual ~GameScreenDelegate() = default;
    // Asks for a switch to screenId at the start of the next tick; data is not used.
    virtual void ChangeScreen(int screenId, void* data) = 0;
};

// One screen of the game. The manager sets delegate just before StartScreen, calls
// PreProcess and Update every tick unless the game loop is suspended, and Draw every tick.
class GameScreen {
public:
    GameScreen() = default;
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // Builds what the screen shows; called once, after the previous screen has ended.
    virtual void StartScreen() = 0;
    // Called once before the screen is replaced; the default does nothing.
    virtual void EndScreen();
    // Called every tick before Update; the default does nothing.
    virtual void PreProcess();
    // One step of the screen's play, in frame units of the context's frame factor.
    virtual void Update() = 0;
    // Draws the screen through the shared graphic.
    virtual void Draw(GameGraphic* graphic) = 0;
    // Saves what the screen draws as "screenshots/screen_shot_N.png" in the writable directory.
    virtual void TakeScreenShoot();
    virtual ~GameScreen() = default;

    // The screen manager; not owned.
    GameScreenDelegate* delegate = nullptr;
};
