// The character screen opened from the title menu on the real main screen, drawn with real GL on
// SDL's offscreen driver in a view of a phone's proportions (114 x 64 world units, 10 pixels a
// unit): a player half way through the second cycle of the story, in a costume, on the bobbing
// ship. Set TAMBERK_TEST_SHOTS to a folder to keep the picture for a look.

#include "app/GameContext.h"
#include "app/GameNotification.h"
#include "app/GameGlobals.h"
#include "app/data/Config.h"
#include "app/data/DefaultSetting.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/ToastMessageItem.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "platform/RenderTexture.h"
#include "platform/audio/AudioEngine.h"
#include "screens/ScreenMain.h"
#include "screens/title/GameMenu.h"
#include "store/CharacterInfo.h"
#include "tests/support/OffscreenEngine.h"
#include "tests/support/OffscreenGameTest.h"
#include "tests/support/SavedScreenGlobals.h"
#include "tests/support/TestFiles.h"
#include "widgets/CustomSkin.h"
#include "screens/character/CharacterScreenHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1140;
constexpr int kHeight = 640;

class CharacterScreenshot : public testsupport::OffscreenContextTest {
protected:
    void SetUp() override
    {
        // The engine writes into the test's directory; the path before it is put back after.
        savedWritable = platform::FileSystem::WritablePath();
        StartGame(kWidth, kHeight, kWidth * 0.1f, kHeight * 0.1f);
        if (HasFatalFailure())
            return;
        context->frameFactor = 1.0f;
    }
    void TearDown() override
    {
        screen.reset();
        StopGame();
        platform::FileSystem::SetWritablePath(savedWritable);
    }

    // Draws the screen twice (wallets size themselves at their first draw) into a picture of
    // the whole view, keeps it as `name` and reads it back.
    bool Shoot(char const* name, platform::Image& shot)
    {
        GameCustomImage target(kWidth, kHeight);
        if (target.renderTarget == nullptr)
            return false;
        GameGraphic* graphic = context->graphic;
        for (int pass = 0; pass < 2; ++pass) {
            graphic->BeginFrame();
            graphic->PushTarget(&target, GameColor(0.0f, 0.0f, 0.0f, 1.0f));
            screen->Draw(graphic);
            graphic->PopTarget();
        }
        if (!target.renderTarget->SaveToFile(name))
            return false;
        testsupport::KeepShot(dir.Path(), name);
        return shot.DecodeFile(dir.Path() + name);
    }

    // A returning player's save: the demo under the title menu, the door open at the start.
    static Setting ReturningPlayer()
    {
        Setting s;
        InitDefaultSetting(s, Config());
        s.invalid = false;
        s.level = 6;
        return s;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            screen->Update();
            GameActionManager::Process();
            context->input->ResetInput();
        }
    }
    // The main screen from `save`, a moment on the title menu, then its character screen opened
    // from there and settled; null unless it covers the view.
    CharacterInfo* OpenCharacterScreen(Setting save)
    {
        if (!save.Save("setting.dat"))
            return nullptr;
        context->setting = new Setting();
        screen = std::make_unique<ScreenMain>();
        screen->StartScreen();
        Frames(30);
        screen->InfoAction(screen->GetGameMenu());
        Frames(60);
        auto* info = static_cast<CharacterInfo*>(screen->GetCharacterHost()->GetScreen());
        return info != nullptr && info->CoversView() ? info : nullptr;
    }

    std::string savedWritable;
    std::unique_ptr<ScreenMain> screen;
};

TEST_F(CharacterScreenshot, TheCharacterScreenOverTheTitleMenu)
{
    Setting s = ReturningPlayer();
    s.score = 250;
    s.targetScore = 1000;
    s.coin = 1280;
    s.selectedSkin = 3;
    s.selectedClothes = 10;
    s.selectedBodyColor = 60;
    s.selectedFaceColor = 8;
    s.selectedEyeColor = 24;
    s.storyModeScores.assign(40, 0);
    for (int i = 0; i < 12; ++i)
        s.storyModeScores[static_cast<size_t>(i)] = 1 + i % 4;
    CharacterInfo* info = OpenCharacterScreen(s);
    ASSERT_NE(info, nullptr);
    platform::Image shot;
    ASSERT_TRUE(Shoot("character_screen.png", shot));

    auto blue = [](const uint8_t* c) { return c[2] > 150 && c[0] < 120; };
    auto green = [](const uint8_t* c) { return c[1] > 140 && c[0] < 120 && c[2] < 120; };
    // The belt's ring, a half full from the top clockwise: its right side is blue, its left
    // side only the faint track.
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-3.0f, -15.0f), b2Vec2(-2.0f, -13.0f), blue), 3) << "the ring's right half";
    EXPECT_EQ(CountViewPixels(shot, b2Vec2(-14.0f, -15.0f), b2Vec2(-13.0f, -13.0f), blue), 0) << "its left half is empty";
    // The green Done button in the bottom right corner.
    const b2Vec2 done(WORLD_WIDTH / 2.0f - 6.0f, -WORLD_HEIGHT / 2.0f + 6.0f);
    EXPECT_GT(CountViewPixels(shot, done - b2Vec2(3.0f, 3.0f), done + b2Vec2(3.0f, 3.0f), green), 50);
    // The ship under the preview, above the panel.
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-10.0f, -6.0f), b2Vec2(10.0f, 0.0f),
                    [](const uint8_t* c) { return c[0] + c[1] + c[2] < 600 && c[0] + c[1] + c[2] > 30; }),
              100);
}

// The head's plus button where no picture can be picked (no chooser, none set): the toast that
// says how to give one is whole on the screen, over the character screen.
TEST_F(CharacterScreenshot, APlusWithNothingToPickFromSaysHowOnScreen)
{
    CharacterInfo* info = OpenCharacterScreen(ReturningPlayer());
    ASSERT_NE(info, nullptr);
    info->LoadSkinRequest();
    context->notification->PostNotification(NATIVE_DID_AWAIT_IMAGE_DROP, nullptr);
    ASSERT_NE(TOAST_MESSAGE, nullptr);
    ASSERT_EQ(TOAST_MESSAGE->items.size(), 1u);
    ToastMessageItem const* toast = TOAST_MESSAGE->items.back();
    EXPECT_STREQ(toast->text.c_str(), CustomSkin::kDropPhotoText);
    Frames(30);
    platform::Image shot;
    ASSERT_TRUE(Shoot("character_drop_hint.png", shot));
    ASSERT_GT(toast->textExtent.x, 0.0f) << "the toast was drawn";
    EXPECT_LT(std::fabs(toast->position.x) + toast->textExtent.x / 2.0f, WORLD_WIDTH / 2.0f)
        << "the whole text lies inside the view";
}

}  // namespace
