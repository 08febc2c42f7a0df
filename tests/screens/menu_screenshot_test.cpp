// The settings panel, the gem menu, the rate-us request and the loading indicator drawn with real GL on SDL's
// offscreen driver, on a view of the phone's proportions (114 x 64 world units, 10 pixels a
// unit). Set TAMBERK_TEST_SHOTS to a folder to keep the pictures for a look.

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameSlider.h"
#include "app/ui/LoadingIndicator.h"
#include "platform/Image.h"
#include "platform/RenderTexture.h"
#include "platform/audio/AudioEngine.h"
#include "tests/screens/menu_scene.h"
#include "screens/settings/RateView.h"
#include "screens/settings/SettingMenu.h"
#include "screens/wallets/GemMenu.h"
#include "tests/support/OffscreenEngine.h"
#include "tests/support/OffscreenGameTest.h"
#include "tests/support/SavedScreenGlobals.h"
#include "tests/support/TestFiles.h"
#include "widgets/GemBag.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1140;
constexpr int kHeight = 640;
const GameColor kBattle(0.32f, 0.42f, 0.55f, 1.0f);

class MenuScreenshot : public testsupport::OffscreenContextTest {
protected:
    void SetUp() override
    {
        StartGame(kWidth, kHeight, kWidth * 0.1f, kHeight * 0.1f);
        if (HasFatalFailure())
            return;
        context->setting = new Setting();
        context->setting->soundOn = true;
        context->setting->zoom = 1.2f;
        context->setting->gem = 37;
        context->setting->waveModeScore = 7;
    }
    void TearDown() override { StopGame(); }

    // Draws `draw` twice (text buttons and wallets size themselves at their first draw) into
    // a target cleared to the battle's colour, keeps it as `name` and reads it back.
    bool Shoot(char const* name, platform::Image& shot, const std::function<void(GameGraphic*)>& draw)
    {
        GameCustomImage target(kWidth, kHeight);
        if (target.renderTarget == nullptr)
            return false;
        GameGraphic* graphic = context->graphic;
        for (int pass = 0; pass < 2; ++pass) {
            context->camera->ResetCamera();
            graphic->BeginFrame();
            graphic->ResetColors();
            graphic->PushTarget(&target, kBattle);
            draw(graphic);
            graphic->PopTarget();
        }
        if (!target.renderTarget->SaveToFile(name))
            return false;
        testsupport::KeepShot(dir.Path(), name);
        return shot.DecodeFile(dir.Path() + name);
    }
    static bool Bluish(const uint8_t* c) { return c[2] > 200 && c[0] > 100 && c[0] < 180 && c[1] < 180; }
    static bool White(const uint8_t* c) { return c[0] > 235 && c[1] > 235 && c[2] > 235; }

    menu_test::RecordingScreen owner;
};

TEST_F(MenuScreenshot, SettingsPanel)
{
    SettingMenu menu(&owner);
    menu.Slide(b2Vec2(0.0f, 0.0f), false);
    context->notification->PostNotification(NATIVE_DID_PRIVACY_SETTING_AVAILABLE, nullptr);
    platform::Image shot;
    ASSERT_TRUE(Shoot("settings.png", shot, [&](GameGraphic* g) { menu.DrawMenu(g); }));
    // The switches in the buttons' blue; the zoom knob (1.2: two thirds along) in white.
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-9.0f, 15.0f), b2Vec2(-3.0f, 21.0f), Bluish), 100) << "sound";
    EXPECT_GT(CountViewPixels(shot, b2Vec2(3.0f, 15.0f), b2Vec2(9.0f, 21.0f), Bluish), 50) << "music";
    const float knob = menu.zoomSlider->knob->position.x;
    EXPECT_NEAR(knob, 40.0f * (1.2f - 0.8f) / 0.6f - 20.0f, 1e-3f);
    EXPECT_GT(CountViewPixels(shot, b2Vec2(knob - 3.0f, 6.0f), b2Vec2(knob + 3.0f, 12.0f), White), 200) << "zoom knob";
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-5.0f, -20.0f), b2Vec2(5.0f, -10.0f),
                    [](const uint8_t* c) { return c[1] > 150 && c[0] < 90 && c[2] < 90; }),
              300)
        << "done, green";
}

TEST_F(MenuScreenshot, GemMenuOfTheWaves)
{
    GemBag wallet(nullptr);
    GEM_BAG = &wallet;
    GemMenu menu(&owner);
    menu.SetGems({{GEM_SKIP, 10}, {GEM_HEALTH_POTION, 5}, {GEM_MANA_POTION, 3}, {GEM_CUSTOM, 0}, {GEM_SPEED, -1}});
    menu.Show();
    for (int i = 0; i < 31; ++i)
        GameActionManager::Process();
    platform::Image shot;
    const bool shotTaken = Shoot("gem_menu.png", shot, [&](GameGraphic* g) { menu.Draw(g); });
    GEM_BAG = nullptr;
    ASSERT_TRUE(shotTaken);
    // The skip icon is blue; the health potion's liquid red; the wallet at the top.
    const b2Vec2 skip = menu.shown[0]->icon->position;
    EXPECT_GT(CountViewPixels(shot, skip - b2Vec2(4.0f, 3.0f), skip + b2Vec2(4.0f, 3.0f), Bluish), 100);
    const b2Vec2 potion = menu.shown[1]->icon->position;
    EXPECT_GT(CountViewPixels(shot, potion - b2Vec2(4.0f, 4.0f), potion + b2Vec2(4.0f, 1.0f),
                    [](const uint8_t* c) { return c[0] > 180 && c[1] < 90 && c[2] < 90; }),
              50);
}

TEST_F(MenuScreenshot, RateRequest)
{
    RateView view;
    context->notification->PostNotification(NOTIFICATION_RATE_REQUEST, nullptr);
    for (int i = 0; i < 135; ++i)
        GameActionManager::Process();
    ASSERT_FLOAT_EQ(view.viewAlpha, 1.0f);
    platform::Image shot;
    ASSERT_TRUE(Shoot("rate_view.png", shot, [&](GameGraphic* g) { view.Draw(g); }));
    // A white panel round (0, 3), 48 x 26, with rounded corners: its very corner is not white.
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-20.0f, -2.0f), b2Vec2(20.0f, 0.0f), White), 300);
    EXPECT_FALSE(White(ViewPixel(shot, b2Vec2(-23.9f, 15.9f))));
    EXPECT_TRUE(White(ViewPixel(shot, b2Vec2(-22.0f, 14.0f))));
}

// Waiting for a video with the settings open: everything behind dimmed, the spinner on top.
TEST_F(MenuScreenshot, LoadingOverTheSettings)
{
    SettingMenu menu(&owner);
    menu.Slide(b2Vec2(0.0f, 0.0f), false);
    LoadingIndicator loading(nullptr);
    loading.Show();
    for (int i = 0; i < 31; ++i)
        GameActionManager::Process();
    ASSERT_TRUE(loading.visible);
    platform::Image shot;
    ASSERT_TRUE(Shoot("loading.png", shot, [&](GameGraphic* g) {
        menu.DrawMenu(g);
        loading.Draw(g);
    }));
    const uint8_t* corner = ViewPixel(shot, b2Vec2(-50.0f, -28.0f));
    EXPECT_LT(corner[2], 0.75f * 255.0f * kBattle.b) << "the battle behind is dimmed";
    EXPECT_GT(CountViewPixels(shot, b2Vec2(-5.0f, -5.0f), b2Vec2(5.0f, 5.0f), [](const uint8_t* c) {
                  return c[0] > 200 && c[1] > 200 && c[2] > 200;
              }),
              50)
        << "the spinner in the middle";
}

}  // namespace
