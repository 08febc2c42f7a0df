// The tutorial and the practice panel on the real main screen drawn with real GL on SDL's
// offscreen driver. Set TAMBERK_TEST_SHOTS to a folder to keep the pictures for a look.

#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "app/ui/GameButton.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "modes/PracticeGame.h"
#include "modes/shared/BotSetting.h"
#include "modes/training/TrainingGame.h"
#include "modes/training/TrainingTarget.h"
#include "scene/BattleScene.h"
#include "screens/ScreenMain.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

class TrainingScreenshot : public testsupport::OffscreenGameTest {
protected:
    void Run(ScreenMain& screen, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            screen.Update();
            GameActionManager::Process();
            context->input->ResetInput();
        }
    }
    // The main screen on a fresh save, switched to `mode` (not yet run).
    std::unique_ptr<ScreenMain> StartIn(ProcessMode mode)
    {
        context->setting = new Setting();
        auto screen = std::make_unique<ScreenMain>();
        screen->StartScreen();
        screen->SwitchGame(mode);
        return screen;
    }
    // The screen drawn around viewCentre, saved as `name`, kept for a look and read back.
    bool Shot(ScreenMain& screen, char const* name, platform::Image& shot)
    {
        if (!Shoot(name, shot, [&](GameGraphic* g) { screen.Draw(g); }, GameColor(0, 0, 0, 1)))
            return false;
        testsupport::KeepShot(dir.Path(), name);
        return true;
    }
};

TEST_F(TrainingScreenshot, TheTargetStandsWithTheTapHintOnIt)
{
    auto screen = StartIn(PROCESS_TUTORIAL);
    Run(*screen, 2);
    auto* tutorial = dynamic_cast<TrainingGame*>(screen->GetProcess());
    ASSERT_NE(tutorial, nullptr);
    tutorial->BeginLesson(2, 0);
    Run(*screen, 60);
    // The scene draws with its own camera: a world point lies zoom times farther from the centre.
    const b2Vec2 centre = tutorial->battleScene->cameraCenter;
    const float zoom = tutorial->battleScene->zoom;
    const b2Vec2 target = centre + zoom * (tutorial->GetTarget()->position - centre);
    viewCentre = centre;
    platform::Image shot;
    ASSERT_TRUE(Shot(*screen, "tutorial.png", shot));
    auto red = [](const uint8_t* c) { return c[0] > 150 && c[1] < 90 && c[2] < 90; };
    EXPECT_GT(CountPixels(shot, target - b2Vec2(3, 3), target + b2Vec2(3, 3), red), 100) << "the target's rings";
    screen.reset();
}

TEST_F(TrainingScreenshot, AFighterRightOfTheStartIsShownTheWayBackLeft)
{
    auto screen = StartIn(PROCESS_TUTORIAL);
    Run(*screen, 2);
    auto* tutorial = dynamic_cast<TrainingGame*>(screen->GetProcess());
    ASSERT_NE(tutorial, nullptr);
    // Far right of the start point, out of the view that follows the fighter.
    Ragdoll* player = screen->GetPlayer();
    player->bone->SetPosition(b2Vec2(60.0f, player->GetPosition().y));
    Run(*screen, 90);
    tutorial->BeginLesson(1, 0);
    Run(*screen, 25);
    ASSERT_EQ(tutorial->GetStep(), 2) << "walking left";
    viewCentre = tutorial->battleScene->cameraCenter;
    platform::Image shot;
    ASSERT_TRUE(Shot(*screen, "tutorial_walk.png", shot));
    // The start point lies left of the view: an arrow at the left edge, at the ground's height.
    const float ground = tutorial->GetGroundY() - viewCentre.y;
    auto yellow = [](const uint8_t* c) { return c[0] > 200 && c[1] > 170 && c[2] < 120; };
    EXPECT_GT(CountPixels(shot, viewCentre + b2Vec2(-19.0f, ground - 2.5f), viewCentre + b2Vec2(-6.0f, ground + 2.5f), yellow),
              60)
        << "the edge arrow";
    EXPECT_EQ(CountPixels(shot, viewCentre + b2Vec2(6.0f, ground - 2.5f), viewCentre + b2Vec2(19.0f, ground + 2.5f), yellow), 0)
        << "none on the right";
    screen.reset();
}

TEST_F(TrainingScreenshot, ThePracticePanelOpens)
{
    auto screen = StartIn(PROCESS_PRACTICE);
    Run(*screen, 30);
    auto* practice = dynamic_cast<PracticeGame*>(screen->GetProcess());
    ASSERT_NE(practice, nullptr);
    BotSetting* panel = practice->GetBotSetting();
    panel->ButtonClickEventHandler(panel->settingButton);
    Run(*screen, 15);
    ASSERT_TRUE(panel->open);
    viewCentre = practice->battleScene->cameraCenter;
    platform::Image shot;
    ASSERT_TRUE(Shot(*screen, "practice.png", shot));
    // Screen space lies on the view: the add button's place, tinted blue, in world units of the shot.
    const b2Vec2 add = panel->addButton->sprite->position + viewCentre;
    auto light = [](const uint8_t* c) { return c[2] > 150; };
    EXPECT_GT(CountPixels(shot, add - b2Vec2(2, 2), add + b2Vec2(2, 2), light), 20) << "the add button";
    screen.reset();
}

}  // namespace
