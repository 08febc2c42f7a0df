// The demo mode on the real main screen drawn with real GL on SDL's offscreen driver: the
// player's fighter hovering in its floating pose above the map. Set TAMBERK_TEST_SHOTS to a
// folder to keep the picture for a look.

#include "app/data/Setting.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "fighters/body/Ragdoll.h"
#include "modes/AutoGame.h"
#include "scene/BattleScene.h"
#include "screens/ScreenMain.h"
#include "screens/title/GameMenu.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

class DemoScreenshot : public testsupport::OffscreenGameTest {};

TEST_F(DemoScreenshot, TheFighterHoversInItsPose)
{
    context->setting = new Setting();
    auto screen = std::make_unique<ScreenMain>();
    screen->StartScreen();
    screen->SwitchGame(PROCESS_DEMO);
    // The fighter alone, without the title menu over it.
    screen->GetGameMenu()->Slide(b2Vec2(WORLD_WIDTH, 0.0f), false);
    for (int i = 0; i < 90; ++i) {
        screen->Update();
        GameActionManager::Process();
        context->input->ResetInput();
    }
    auto* demo = dynamic_cast<AutoGame*>(screen->GetProcess());
    ASSERT_NE(demo, nullptr);
    viewCentre = demo->battleScene->cameraCenter;
    const b2Vec2 hip = screen->GetPlayer()->GetPosition();
    platform::Image shot;
    ASSERT_TRUE(Shoot("demo.png", shot, [&](GameGraphic* g) { screen->Draw(g); }, GameColor(0, 0, 0, 1)));
    testsupport::KeepShot(dir.Path(), "demo.png");
    auto dark = [](const uint8_t* c) { return c[0] < 90 && c[1] < 90 && c[2] < 90; };
    EXPECT_GT(CountPixels(shot, hip - b2Vec2(3, 4), hip + b2Vec2(3, 4), dark), 20) << "the fighter";
    screen.reset();
}

}  // namespace
