// What a fallen player meets on the real main screen, drawn with real GL on SDL's offscreen
// driver at a phone's proportions: the revive offer's price inside its tag, the overlay that
// comes up when no video can be had with nothing of the offer showing through its replay
// button, the toast that says so beside the overlay's buttons, a wallet's free button clear
// of its coin, and the same overlay after a second fall while a revive still slows the world,
// whose end gives the action bar back. What must not overlap is measured from the widgets
// themselves. Set TAMBERK_TEST_SHOTS to a folder to keep the pictures for a look.

#include "app/AdsService.h"
#include "app/GameNotification.h"
#include "app/GameService.h"
#include "app/RewardAdsItem.h"
#include "app/data/Setting.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/TextFont.h"
#include "app/ui/GameButton.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/ToastMessageItem.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "modes/CampaignGame.h"
#include "modes/shared/LostView.h"
#include "screens/LaunchChoice.h"
#include "screens/ScreenMain.h"
#include "screens/play/MainActionMenu.h"
#include "tests/screens/screen_loop.h"
#include "tests/support/OffscreenGameTest.h"
#include "sprite_box.h"
#include "widgets/CoinBag.h"
#include "widgets/HudSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1160;
constexpr int kHeight = 650;

class OverlayFaultsScreenshot : public testsupport::OffscreenContextTest {
protected:
    void SetUp() override { StartGame(kWidth, kHeight, 116.0f, 65.0f); }
    void TearDown() override
    {
        screen.reset();
        if (service != nullptr && GAME_SERVICE == service)
            GAME_SERVICE = nullptr;
        delete service;
        LAUNCH_CHOICE = LaunchChoice();
        StopGame();
    }
    void Frame() { screentest::PlayFrame(*screen, *context); }
    void Shot(char const* name, platform::Image& shot)
    {
        ASSERT_TRUE(screentest::ShootScreen(*screen, *context, kWidth, kHeight, dir.Path(), name, &shot));
    }
    // A waves fight on the scenery map 4 with a fresh save, the same every run.
    void StartWaves()
    {
        context->setting = new Setting();
        std::srand(3);
        LAUNCH_CHOICE.mode = PROCESS_WAVES;
        LAUNCH_CHOICE.map = 4;
        screen = std::make_unique<ScreenMain>();
        screen->StartScreen();
    }
    // The player falls; once the offer has faded in, a video is on its way and the player
    // taps "watch video".
    void FallAndTapTheVideo(CampaignGame* mode)
    {
        Ragdoll* player = screen->GetPlayer();
        player->bone->SetHealth(0.0f);
        mode->RagdollBeAttacked(player, nullptr, 1000.0f, player->GetPosition(), HIT_NORMAL, nullptr);
        LostView* offer = mode->lostView.get();
        for (int i = 0; i < 300 && !(offer->isShown && offer->showActionId == 0); ++i)
            screentest::Tick(*screen, *context);
        ASSERT_TRUE(offer->isShown && offer->showActionId == 0) << "the offer faded in";
        service->ads->rewarded->loading = true;
        for (bool down : {true, false}) {
            screentest::Touch(*context, b2Vec2(0.0f, 0.0f), down);
            Frame();
        }
    }
    // What the advertising network answers, from its own thread, as the next frame hears it.
    void NetworkSays(int id)
    {
        context->notification->NativeCallback(id);
        context->notification->FlushNativeCallback();
    }
    // How many pixels of a shot inside `box` (the view at zoom 1 on the centre) are of the
    // offer's reds: its video revive button and its hearts. Nothing else on the overlay or the
    // darkened fight is that red.
    static int OfferReds(platform::Image const& shot, Box const& box)
    {
        return CountViewPixels(shot, box.lower, box.upper,
                               [](const uint8_t* c) { return c[0] > c[1] + 60 && c[0] > c[2] + 60; });
    }

    GameService* service = nullptr;

    std::unique_ptr<ScreenMain> screen;
};

TEST_F(OverlayFaultsScreenshot, AFallWithoutAVideoToHave)
{
    if (HasFatalFailure())
        return;
    StartWaves();
    for (int i = 0; i < 120; ++i)
        Frame();
    auto* mode = dynamic_cast<CampaignGame*>(screen->GetProcess());
    ASSERT_NE(mode, nullptr);
    Ragdoll* player = screen->GetPlayer();
    player->bone->SetHealth(0.0f);
    mode->RagdollBeAttacked(player, nullptr, 1000.0f, player->GetPosition(), HIT_NORMAL, nullptr);
    LostView* offer = mode->lostView.get();
    for (int i = 0; i < 300 && !(offer->isShown && offer->fadeValue >= 1.0f); ++i)
        Frame();
    ASSERT_TRUE(offer->isShown);
    ASSERT_LT(offer->cost, 0) << "a video revive";

    // "watch video" as it is drawn: its measured box ends inside the tag.
    {
        GameGraphic* graphic = context->graphic;
        graphic->BeginFrame();
        offer->Draw(graphic);
        TextFont const* font = graphic->text.currentFont;
        ASSERT_NE(font, nullptr);
        GameSprite const* tag = offer->priceTagSprite.get();
        const float left = tag->position.x - 2.48f;
        EXPECT_GT(font->lastSize.x, 1.0f) << "the price was drawn last";
        EXPECT_LE(left + font->lastSize.x, tag->position.x + tag->size.x / 2.0f) << "past the tag's right end";
    }
    platform::Image shot;
    Shot("revive_offer.png", shot);

    // No video to be had: the overlay comes up by itself, with the toast that says so.
    offer->ButtonClickEventHandler(offer->reviveButton.get());
    MainActionMenu* bar = screen->GetActionMenu();
    for (int i = 0; i < 60; ++i)
        Frame();
    ASSERT_TRUE(bar->shown);
    ASSERT_NEAR(bar->overlayAlpha, 1.0f, 1e-4f);
    ASSERT_TRUE(offer->isShown) << "the offer is still up under the overlay";
    ASSERT_NE(TOAST_MESSAGE, nullptr);
    ASSERT_FALSE(TOAST_MESSAGE->items.empty());
    ToastMessageItem const* toast = TOAST_MESSAGE->items.back();
    const Box toastBox{toast->position - 0.5f * toast->textExtent - b2Vec2(2.0f, 1.0f),
                       toast->position + 0.5f * toast->textExtent + b2Vec2(2.0f, 1.0f)};
    for (GameButton const* button : {bar->replayButton, bar->menuButton, bar->settingButton, bar->pauseButton})
        EXPECT_FALSE(toastBox.Overlaps(SpriteBox(button->sprite))) << "the toast over a button";
    platform::Image covered;
    Shot("game_over_overlay.png", covered);
    // Nothing of the offer's red video revive button inside the (blue) replay button.
    EXPECT_EQ(OfferReds(covered, SpriteBox(bar->replayButton->sprite)), 0)
        << "the revive button shows through the replay button";

    // The coin wallet at the top of the quick weapon menu: its free button beside the coin.
    ASSERT_NE(COIN_BAG, nullptr);
    {
        GameGraphic* graphic = context->graphic;
        graphic->BeginFrame();
        hud::ScreenSpace view;
        COIN_BAG->Draw(graphic, b2Vec2(0.0f, 65.0f / 2.0f - 10.0f), 3.2f);
    }
    EXPECT_FALSE(SpriteBox(COIN_BAG->freeButton->sprite).Overlaps(SpriteBox(COIN_BAG->icon.get())))
        << "the free button covers the coin";
}

// The player watched a video for a revive and falls again while the revive still slows the
// world; this time no video loads, and the overlay of the finished fight comes up. When the
// slow motion ends the action bar comes back, and with it what fades with the bar: nothing of
// the offer may show under the overlay then, nor while the overlay fades in again after a tap
// on the pause button that came back.
TEST_F(OverlayFaultsScreenshot, ASecondFallWhileTheReviveSlowsTheWorldAndNoVideoThisTime)
{
    if (HasFatalFailure())
        return;
    service = new GameService(new AdsService());
    GAME_SERVICE = service;
    service->ads->ready = true;
    StartWaves();
    for (int i = 0; i < 120; ++i)
        screentest::Tick(*screen, *context);
    auto* mode = dynamic_cast<CampaignGame*>(screen->GetProcess());
    ASSERT_NE(mode, nullptr);
    Ragdoll* player = screen->GetPlayer();
    LostView* offer = mode->lostView.get();
    MainActionMenu* bar = screen->GetActionMenu();

    FallAndTapTheVideo(mode);
    if (HasFatalFailure())
        return;
    NetworkSays(NATIVE_DID_RECEIVE_REWARD);
    for (int i = 0; i < 600 && !(player->bone->Health() > 0.0f && bar->pauseButton->opacity < 1e-3f); ++i)
        screentest::Tick(*screen, *context);
    ASSERT_GT(player->bone->Health(), 0.0f) << "revived by the video";
    ASSERT_LT(bar->pauseButton->opacity, 1e-3f) << "the revive's slow motion took the pause button away";

    FallAndTapTheVideo(mode);
    if (HasFatalFailure())
        return;
    NetworkSays(NATIVE_DID_LOAD_REWARDED_FAIL);
    for (int i = 0; i < 120 && bar->overlayAlpha < 1.0f; ++i)
        screentest::Tick(*screen, *context);
    ASSERT_TRUE(bar->shown && !bar->tapToResume) << "the overlay of a finished fight";
    ASSERT_GE(bar->overlayAlpha, 1.0f);
    ASSERT_TRUE(offer->isShown) << "the offer is still up under the overlay";

    // Past the slow motion's end: over a finished fight it gives no pause button back.
    for (int i = 0; i < 900; ++i)
        screentest::Tick(*screen, *context);
    EXPECT_LT(bar->pauseButton->opacity, 1e-3f) << "the pause button stands on the overlay of a finished fight";
    Frame();
    GameSprite const* replay = bar->replayButton->sprite;
    GameSprite const* tag = offer->priceTagSprite.get();
    // The revive button under the replay button, and the hearts' row under the price tag.
    const Box buttonAndHearts{b2Vec2(-10.0f, tag->position.y - 8.0f), b2Vec2(10.0f, replay->size.y / 2.0f)};
    platform::Image shot;
    Shot("second_fall_overlay.png", shot);
    EXPECT_EQ(OfferReds(shot, buttonAndHearts), 0) << "the offer shows under the overlay of the finished fight";

    // Were the pause button there all the same, a tap on it leaves the overlay over the offer.
    if (bar->pauseButton->opacity < 1.0f)
        return;
    for (bool down : {true, false}) {
        screentest::Touch(*context, bar->pauseButton->sprite->position, down);
        Frame();
    }
    ASSERT_TRUE(context->paused) << "the pause button took the tap";
    for (int i = 0; i < 30; ++i) {
        Frame();
        if (i % 5 != 0)
            continue;
        const std::string name = "paused_over_game_over_" + std::to_string(i) + ".png";
        Shot(name.c_str(), shot);
        EXPECT_EQ(OfferReds(shot, SpriteBox(replay)), 0)
            << "the revive button shows through the replay button, " << i << " frames after the tap";
    }
}

}  // namespace
