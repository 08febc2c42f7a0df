// The title menu over the demo on the real main screen, drawn with real GL on SDL's offscreen
// driver: a story player with the first cycle won sees the story card in the middle, the last
// open level with the locked one after it, the yellow belt on the bar and the play button. Set
// TAMBERK_TEST_SHOTS to a folder to keep the picture for a look.

#include "app/data/Config.h"
#include "app/data/DefaultSetting.h"
#include "app/data/Setting.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "screens/ScreenMain.h"
#include "screens/title/GameMenu.h"
#include "screens/title/GameModeMenu.h"
#include "screens/title/GameProgress.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The shot's 400 x 300 pixels show 100 x 75 world units, about the height of a phone's view.
constexpr float kPixelsPerUnit = 4.0f;

class TitleMenuScreenshot : public testsupport::OffscreenGameTest {
protected:
    // The pixel at the menu-view point p.
    const uint8_t* At(const platform::Image& shot, b2Vec2 p) const
    {
        const int px = static_cast<int>(p.x * kPixelsPerUnit + kWidth * 0.5f);
        const int py = static_cast<int>(kHeight * 0.5f - p.y * kPixelsPerUnit);
        return shot.Data() + (static_cast<size_t>(py) * shot.Width() + px) * 4;
    }
};

TEST_F(TitleMenuScreenshot, TheStoryChosenWithTheFirstCycleWon)
{
    WORLD_WIDTH = kWidth / kPixelsPerUnit;
    WORLD_HEIGHT = kHeight / kPixelsPerUnit;
    context->camera->baseScale = kPixelsPerUnit / 10.0f;
    context->camera->UpdateCamera();
    Setting s;
    InitDefaultSetting(s, Config());
    s.invalid = false;
    s.level = 6;
    s.selectedGame = 5;
    s.storyModeScores.assign(40, 0);
    for (int i = 0; i < 8; ++i)
        s.storyModeScores[static_cast<size_t>(i)] = 1 + i % 4;
    ASSERT_TRUE(s.Save("setting.dat"));
    context->setting = new Setting();
    // The double score lasts for the run; not yet won here, so the button is offered.
    if (CONFIG != nullptr)
        CONFIG->x2Score = false;

    auto screen = std::make_unique<ScreenMain>();
    screen->StartScreen();
    for (int i = 0; i < 60; ++i) {
        screen->Update();
        GameActionManager::Process();
        context->input->ResetInput();
    }
    GameMenu* menu = screen->GetGameMenu();
    ASSERT_TRUE(menu->shown);
    ASSERT_TRUE(menu->progress->shown);
    ASSERT_NE(menu->x2ScoreButton, nullptr) << "the double score offered from level 4";
    platform::Image shot;
    ASSERT_TRUE(Shoot("title_menu.png", shot, [&](GameGraphic* g) { screen->Draw(g); }, GameColor(0, 0, 0, 1)));
    testsupport::KeepShot(dir.Path(), "title_menu.png");

    const float h = GameProgress::kPanelHeight;
    auto bluish = [](const uint8_t* c) { return c[2] > 170 && c[0] < 150 && c[1] < 150; };
    auto yellow = [](const uint8_t* c) { return c[0] > 170 && c[1] > 150 && c[2] < 110; };
    auto gold = [](const uint8_t* c) { return c[0] > 150 && c[1] > 100 && c[2] < 90; };
    // The story card in the middle of the mode strip, the play button's disc left of its triangle.
    EXPECT_TRUE(bluish(At(shot, b2Vec2(-3.0f, GameModeMenu::kRowY + 0.8f * h - 3.0f)))) << "the story card";
    EXPECT_TRUE(bluish(At(shot, b2Vec2(-5.0f, -13.0f - 1.2f * h)))) << "the play button";
    // Level 8 (the second cycle's first) is the last open one, in the middle; level 9 is locked.
    EXPECT_TRUE(gold(At(shot, b2Vec2(21.3f, 2.0f + 0.8f * h - 1.5f)))) << "the lock on level 9";
    // The first cycle's belt rides at level 8 of 39 on the 70-unit bar.
    EXPECT_TRUE(yellow(At(shot, b2Vec2(-35.0f + 70.0f * 8.0f / 39.0f - 2.0f, -6.0f)))) << "the yellow belt";
    screen.reset();
}

}  // namespace
