#pragma once

#include "app/GameScreen.h"

#include <memory>

class GameSprite;

// The main screen of the game (screen 1). For now it shows a filled background and the
// game's name.
class ScreenMain : public GameScreen {
public:
    ScreenMain();
    ~ScreenMain() override;

    // Makes the background and the title line.
    void StartScreen() override;
    // Nothing moves yet.
    void Update() override;
    // Fills the screen and draws the title at its centre.
    void Draw(GameGraphic* graphic) override;

private:
    // A plain white picture stretched over the visible world, tinted when drawn.
    std::unique_ptr<GameSprite> background;
};
