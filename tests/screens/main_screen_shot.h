#pragma once

// The real main screen on the offscreen GL engine, started straight into a mode on a map as
// `--mode` and `--map` start the game, and shot through the scene's camera. Shots are kept for
// a look when TAMBERK_TEST_SHOTS names a folder.

#include "app/data/Setting.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "scene/BattleScene.h"
#include "screens/LaunchChoice.h"
#include "screens/ScreenMain.h"
#include "tests/screens/screen_loop.h"
#include "tests/support/OffscreenEngine.h"
#include "tests/support/OffscreenGameTest.h"

#include <cstdlib>
#include <memory>

namespace screentest {

class MainScreenShot : public testsupport::OffscreenGameTest {
protected:
    void TearDown() override
    {
        screen.reset();
        LAUNCH_CHOICE = LaunchChoice();
        testsupport::OffscreenGameTest::TearDown();
    }
    // A fresh save, the same random fight every run, `mode` on `map`.
    void StartIn(ProcessMode mode, int map)
    {
        context->setting = new Setting();
        std::srand(11);
        LAUNCH_CHOICE.mode = mode;
        LAUNCH_CHOICE.map = map;
        screen = std::make_unique<ScreenMain>();
        screen->StartScreen();
    }
    // n ticks of the game loop without drawing.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            Tick(*screen, *context);
    }
    // The screen as the scene's camera sees it, saved as `name` and read back into `shot`.
    bool Shot(char const* name, platform::Image& shot)
    {
        viewCentre = screen->GetScene()->cameraCenter;
        if (!Shoot(name, shot, [&](GameGraphic* g) { screen->Draw(g); }, GameColor(0, 0, 0, 1)))
            return false;
        testsupport::KeepShot(dir.Path(), name);
        return true;
    }

    std::unique_ptr<ScreenMain> screen;
};

}  // namespace screentest
