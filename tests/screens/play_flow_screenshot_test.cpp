// The play flow on the real main screen drawn with real GL on SDL's offscreen driver: the pause
// overlay over a paused story fight, and a won story level with the next button beside the
// pause button. Set TAMBERK_TEST_SHOTS to a folder to keep the pictures for a look.

#include "main_screen_shot.h"

#include "app/GameNotification.h"
#include "app/data/Setting.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "modes/StoryGame.h"
#include "modes/shared/LostView.h"
#include "scene/BattleScene.h"
#include "screens/LaunchChoice.h"
#include "screens/play/MainActionMenu.h"
#include "screens/settings/RateView.h"
#include "screens/ScreenMain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

class PlayFlowScreenshot : public screentest::MainScreenShot {
protected:
    // A story fight on the cave, as `--mode story --map 6` starts it.
    void StartStory()
    {
        StartIn(PROCESS_STORY, 6);
        context->setting->rateCode = RateView::kRated;
    }
    // A point of the menu view, as the shot's world point.
    b2Vec2 Menu(b2Vec2 p) const { return viewCentre + p; }
    // The buttons' tint (0.5, 0.5, 1) over their light art.
    static bool Blue(const uint8_t* c) { return c[2] > 200 && c[0] < 170 && c[1] < 170; }
    int BlueAround(platform::Image const& shot, b2Vec2 centre, float half) const
    {
        return CountPixels(shot, Menu(centre - b2Vec2(half, half)), Menu(centre + b2Vec2(half, half)), Blue);
    }
};

TEST_F(PlayFlowScreenshot, ThePauseOverlayOverAPausedFight)
{
    StartStory();
    Ticks(200);
    MainActionMenu* bar = screen->GetActionMenu();
    const b2Vec2 pause = bar->pauseButton->sprite->position;
    screen->PauseAction();
    Ticks(40);
    ASSERT_NEAR(bar->overlayAlpha, 1.0f, 1e-4f);
    platform::Image shot;
    ASSERT_TRUE(Shot("pause_overlay.png", shot));
    // Replay in the middle, the menu button on the left, the settings above right.
    EXPECT_GT(BlueAround(shot, b2Vec2(0.0f, 0.0f), 5.0f), 300) << "replay";
    EXPECT_GT(BlueAround(shot, b2Vec2(-15.5f, 0.0f), 3.5f), 100) << "menu";
    EXPECT_GT(BlueAround(shot, b2Vec2(8.0f, 12.0f), 2.5f), 50) << "settings";
    EXPECT_EQ(BlueAround(shot, pause, 2.5f), 0) << "the pause button has gone";
}

TEST_F(PlayFlowScreenshot, AWonStoryLevelOffersTheNextOne)
{
    StartStory();
    Ticks(250);
    auto* story = dynamic_cast<StoryGame*>(screen->GetProcess());
    ASSERT_NE(story, nullptr);
    story->lostView->lifeCount = 3;
    story->roster.clear();
    story->killCount = story->waveSize - 1;
    for (Ragdoll* fighter : screen->GetWorld()->Ragdolls().ToVector()) {
        if (fighter->type != 2 || !fighter->active)
            continue;
        fighter->bone->SetHealth(0.0f);
        screen->GetProcess()->RagdollBeAttacked(fighter, nullptr, 1000.0f, fighter->GetPosition(), HIT_NORMAL, nullptr);
        fighter->dyingTime = 2.0f;
    }
    MainActionMenu* bar = screen->GetActionMenu();
    for (int i = 0; i < 600 && bar->nextButton->opacity < 1.0f; ++i)
        Ticks(1);
    Ticks(120);
    ASSERT_TRUE(story->won);
    platform::Image shot;
    ASSERT_TRUE(Shot("story_won_next.png", shot));
    // The next button 4 right of the bar's middle, the pause button 4 left of it.
    const float y = -30.0f / 2.0f + 3.5f;
    EXPECT_GT(BlueAround(shot, b2Vec2(4.0f, y), 2.5f), 100) << "next";
    EXPECT_GT(BlueAround(shot, b2Vec2(-4.0f, y), 2.5f), 100) << "pause";
}

}  // namespace

namespace {

class ReviveBlurScreenshot : public screentest::MainScreenShot {};

// A revival slows the world down under the speed blur, which belongs to the battle: the HUD's
// hearts at the top left stay as sharp as before it.
TEST_F(ReviveBlurScreenshot, TheBlurOfASlowMotionLeavesTheHudSharp)
{
    StartIn(PROCESS_WAVES, 4);
    Ticks(200);
    const auto red = [](const uint8_t* p) { return p[0] > 200 && p[1] < 100 && p[2] < 100; };
    platform::Image before;
    ASSERT_TRUE(Shot("hud_before_blur.png", before));
    const b2Vec2 lower = viewCentre + b2Vec2(-20.0f, 5.0f);
    const b2Vec2 upper = viewCentre + b2Vec2(0.0f, 15.0f);
    const int sharp = CountPixels(before, lower, upper, red);
    ASSERT_GT(sharp, 200) << "the hearts are there";

    // What the revival's life bolt asks for.
    float length = 400.0f;
    context->notification->PostNotification(NOTIFICATION_SLOW_MOTION, &length);
    Ticks(40);
    ASSERT_NE(screen->GetScene()->effect, nullptr) << "the blur is on";
    platform::Image blurred;
    ASSERT_TRUE(Shot("hud_under_blur.png", blurred));
    EXPECT_GT(CountPixels(blurred, lower, upper, red), sharp * 8 / 10);
}

}  // namespace
