// What a fallen player meets on the real main screen, drawn with real GL on SDL's offscreen
// driver at a phone's proportions: the revive offer's price inside its tag, the overlay that
// comes up when no video can be had with nothing of the offer showing through its replay
// button, the toast that says so beside the overlay's buttons, and a wallet's free button clear
// of its coin. What must not overlap is measured from the widgets themselves. Set
// TAMBERK_TEST_SHOTS to a folder to keep the pictures for a look.

#include "app/data/Setting.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/TextFont.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/ToastMessageItem.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "modes/CampaignGame.h"
#include "modes/shared/LostView.h"
#include "screens/LaunchChoice.h"
#include "screens/ScreenMain.h"
#include "screens/play/MainActionMenu.h"
#include "tests/support/OffscreenGameTest.h"
#include "sprite_box.h"
#include "widgets/CoinBag.h"
#include "widgets/HudSupport.h"

#include <gtest/gtest.h>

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
        LAUNCH_CHOICE = LaunchChoice();
        StopGame();
    }
    void Frame()
    {
        screen->Update();
        GameActionManager::Process();
        context->graphic->BeginFrame();
        screen->Draw(context->graphic);
        context->input->ResetInput();
    }
    void Shot(char const* name, platform::Image& shot)
    {
        GameCustomImage target(kWidth, kHeight);
        ASSERT_NE(target.renderTarget, nullptr);
        GameGraphic* graphic = context->graphic;
        graphic->BeginFrame();
        graphic->PushTarget(&target, GameColor(0, 0, 0, 1));
        screen->Draw(graphic);
        graphic->PopTarget();
        ASSERT_TRUE(target.renderTarget->SaveToFile(name));
        testsupport::KeepShot(dir.Path(), name);
        ASSERT_TRUE(shot.DecodeFile(dir.Path() + name));
    }

    std::unique_ptr<ScreenMain> screen;
};

TEST_F(OverlayFaultsScreenshot, AFallWithoutAVideoToHave)
{
    if (HasFatalFailure())
        return;
    context->setting = new Setting();
    std::srand(3);
    LAUNCH_CHOICE.mode = PROCESS_WAVES;
    LAUNCH_CHOICE.map = 4;
    screen = std::make_unique<ScreenMain>();
    screen->StartScreen();
    for (int i = 0; i < 120; ++i)
        Frame();
    auto* mode = dynamic_cast<CampaignGame*>(screen->GetProcess());
    ASSERT_NE(mode, nullptr);
    Ragdoll* player = screen->GetPlayer();
    player->bone->health = 0.0f;
    mode->RagdollBeAttacked(player, nullptr, 1000.0f, player->GetPosition(), HIT_NORMAL, nullptr);
    LostView* offer = mode->lostView;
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
        GameSprite const* tag = offer->priceTagSprite;
        const float left = tag->position.x - 2.48f;
        EXPECT_GT(font->lastSize.x, 1.0f) << "the price was drawn last";
        EXPECT_LE(left + font->lastSize.x, tag->position.x + tag->size.x / 2.0f) << "past the tag's right end";
    }
    platform::Image shot;
    Shot("revive_offer.png", shot);

    // No video to be had: the overlay comes up by itself, with the toast that says so.
    offer->ButtonClickEventHandler(offer->reviveButton);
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
    GameSprite const* replay = bar->replayButton->sprite;
    int differing = 0;
    for (float y = -replay->size.y / 2.0f; y <= replay->size.y / 2.0f; y += 0.2f) {
        for (float x = -replay->size.x / 2.0f; x <= replay->size.x / 2.0f; x += 0.2f) {
            const uint8_t* c = ViewPixel(covered, replay->position + b2Vec2(x, y));
            differing += c[0] > c[1] + 60 && c[0] > c[2] + 60 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "the revive button shows through the replay button";

    // The coin wallet at the top of the quick weapon menu: its free button beside the coin.
    ASSERT_NE(COIN_BAG, nullptr);
    {
        GameGraphic* graphic = context->graphic;
        graphic->BeginFrame();
        hud::ScreenSpace view;
        COIN_BAG->Draw(graphic, b2Vec2(0.0f, 65.0f / 2.0f - 10.0f), 3.2f);
    }
    EXPECT_FALSE(SpriteBox(COIN_BAG->freeButton->sprite).Overlaps(SpriteBox(COIN_BAG->icon)))
        << "the free button covers the coin";
}

}  // namespace
