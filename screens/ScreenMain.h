#pragma once

#include "app/GameScreen.h"

#include <memory>

namespace platform {
class Label;
class RenderCommand;
}  // namespace platform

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
    std::unique_ptr<platform::RenderCommand> background;
    std::unique_ptr<platform::Label> title;
};
