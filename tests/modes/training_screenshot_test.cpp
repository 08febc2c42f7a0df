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
#include "modes/training/TipEffects.h"
#include "modes/training/TrainingTarget.h"
#include "scene/BattleScene.h"
#include "screens/ScreenMain.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <cmath>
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

// "Throw it": the finger taps the target the kunai is to hit, not the point in front of it
// that the throw flies through.
TEST_F(TrainingScreenshot, TheThrowHintTapsTheTargetItself)
{
    auto screen = StartIn(PROCESS_TUTORIAL);
    Run(*screen, 2);
    auto* tutorial = dynamic_cast<TrainingGame*>(screen->GetProcess());
    ASSERT_NE(tutorial, nullptr);
    tutorial->BeginLesson(4, 7);
    Run(*screen, 60);
    tutorial->BeginLesson(4, 8);
    ASSERT_GT((tutorial->GetTipPoint() - tutorial->GetTarget()->position).Length(), 6.0f) << "the aim stands apart";
    // The tap's ring has spread: its middle and the finger's tip are on the target.
    Run(*screen, 30);
    TipTouchEffect* hint = tutorial->GetTouchTip();
    ASSERT_TRUE(hint->visible);
    GameSprite const* target = tutorial->GetTarget()->sprite.get();
    auto inside = [&](b2Vec2 p) {
        return std::fabs(p.x - target->position.x) <= target->size.x / 2.0f &&
               std::fabs(p.y - target->position.y) <= target->size.y / 2.0f;
    };
    EXPECT_TRUE(inside(hint->point->position)) << "the ring";
    EXPECT_TRUE(inside(hint->finger->position)) << "the finger's tip";
    // Looked at from the target, which stands left of the fighter's view.
    BattleScene* scene = tutorial->battleScene;
    scene->cameraCenter.x = target->position.x + 10.0f;
    scene->UpdateCurrentCamera();
    viewCentre = scene->cameraCenter;
    platform::Image shot;
    ASSERT_TRUE(Shot(*screen, "tutorial_throw.png", shot));
    auto red = [](const uint8_t* c) { return c[0] > 150 && c[1] < 90 && c[2] < 90; };
    const b2Vec2 seen = viewCentre + scene->zoom * (target->position - viewCentre);
    EXPECT_GT(CountPixels(shot, seen - b2Vec2(3, 3), seen + b2Vec2(3, 3), red), 50) << "the target in the shot";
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
    panel->ButtonClickEventHandler(panel->settingButton.get());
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
