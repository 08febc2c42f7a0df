// The waves and story modes on the real main screen drawn with real GL on SDL's offscreen
// driver: a waves fight with its progress bar half full, and a won story level with its stars.
// Set TAMBERK_TEST_SHOTS to a folder to keep the pictures for a look.

#include "main_screen_shot.h"

#include "app/data/Setting.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "modes/StoryGame.h"
#include "modes/WavesGame.h"
#include "modes/shared/LostView.h"
#include "scene/BattleScene.h"
#include "screens/LaunchChoice.h"
#include "screens/settings/RateView.h"
#include "screens/ScreenMain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

class CampaignScreenshot : public screentest::MainScreenShot {
protected:
    // A box of the screen-fixed HUD, as the shot's world box.
    b2Vec2 Hud(float x, float y) const { return viewCentre + b2Vec2(x, y); }
};

TEST_F(CampaignScreenshot, WavesFightWithItsProgressBar)
{
    StartIn(PROCESS_WAVES, 4);
    Ticks(400);
    auto* waves = dynamic_cast<WavesGame*>(screen->GetProcess());
    ASSERT_NE(waves, nullptr);
    waves->killCount = (waves->waveSize - waves->bossSetSize) / 2;
    platform::Image shot;
    ASSERT_TRUE(Shot("waves_fight.png", shot));
    // The bar is 25 long on this narrow screen, 3.2 below the top, filled green to its middle.
    const float y = 15.0f - 3.2f;
    auto green = [](const uint8_t* c) { return c[1] > 140 && c[0] < 120 && c[2] < 120; };
    auto grey = [](const uint8_t* c) { return c[0] > 130 && c[0] < 175 && c[1] > 130 && c[1] < 175; };
    EXPECT_GT(CountPixels(shot, Hud(-11.0f, y - 0.3f), Hud(-2.0f, y + 0.3f), green), 40) << "the filled half";
    EXPECT_GT(CountPixels(shot, Hud(3.0f, y - 0.3f), Hud(11.0f, y + 0.3f), grey), 40) << "the empty half";
    EXPECT_EQ(CountPixels(shot, Hud(3.0f, y - 0.3f), Hud(11.0f, y + 0.3f), green), 0);
}

TEST_F(CampaignScreenshot, WonStoryLevelShowsItsStars)
{
    // Rated already: the rate-us request of a first win stays away from the stars.
    StartIn(PROCESS_STORY, 6);
    context->setting->rateCode = RateView::kRated;
    Ticks(250);
    auto* story = dynamic_cast<StoryGame*>(screen->GetProcess());
    ASSERT_NE(story, nullptr);
    Ragdoll* bot = nullptr;
    for (Ragdoll* fighter : screen->GetWorld()->Ragdolls())
        bot = fighter->type == 2 ? fighter : bot;
    ASSERT_NE(bot, nullptr);
    story->lostView->lifeCount = 3;
    story->roster.clear();
    story->killCount = story->waveSize - 1;
    bot->bone->SetHealth(0.0f);
    screen->GetProcess()->RagdollBeAttacked(bot, nullptr, 1000.0f, bot->GetPosition(), HIT_NORMAL, nullptr);
    bot->dyingTime = 2.0f;
    Ticks(260);
    EXPECT_TRUE(story->won);
    platform::Image shot;
    ASSERT_TRUE(Shot("story_won.png", shot));
    // The stars are drawn faint over the purple cave: yellowish rather than gold.
    auto gold = [](const uint8_t* c) { return c[0] > c[2] + 40 && c[1] > c[2] + 30; };
    EXPECT_GT(CountPixels(shot, Hud(-9.0f, 0.0f), Hud(9.0f, 12.0f), gold), 150) << "three stars";
}

}  // namespace
