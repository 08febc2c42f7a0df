// The coin and gem wallets drawn with real GL on SDL's offscreen driver. Set TAMBERK_TEST_SHOTS
// to a folder to keep the picture for a look.

#include "app/data/Setting.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "tests/support/OffscreenGameTest.h"
#include "widgets/CoinBag.h"
#include "widgets/GemBag.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class WalletScreenshot : public testsupport::OffscreenGameTest {};

TEST_F(WalletScreenshot, CoinsAndGemsInTheirBoxes)
{
    context->setting = new Setting();
    context->setting->coin = 1250;
    context->setting->gem = 37;
    CoinBag coins(nullptr);
    GemBag gems(nullptr);
    platform::Image shot;
    auto draw = [&](GameGraphic* g) {
        g->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
        coins.Draw(g, b2Vec2(0.0f, 6.0f), 3.2f);
        gems.Draw(g, b2Vec2(0.0f, -6.0f), 3.2f);
    };
    // The first draw measures the balance; the box fits it from the second on.
    ASSERT_TRUE(Shoot("wallets.png", shot, draw, GameColor(0.35f, 0.45f, 0.6f, 1.0f)));
    ASSERT_TRUE(Shoot("wallets.png", shot, draw, GameColor(0.35f, 0.45f, 0.6f, 1.0f)));
    testsupport::KeepShot(dir.Path(), "wallets.png");

    auto gold = [](const uint8_t* c) { return c[0] > 170 && c[1] > 120 && c[2] < 90; };
    auto green = [](const uint8_t* c) { return c[1] > 140 && c[0] < 110 && c[2] < 110; };
    auto cyan = [](const uint8_t* c) { return c[2] > 180 && c[1] > 140 && c[0] < 120; };
    const float coinRight = coins.freeButton->sprite->position.x;
    EXPECT_GT(CountPixels(shot, b2Vec2(coinRight - 5.0f, 3.5f), b2Vec2(coinRight + 5.0f, 7.5f), gold), 200)
        << "the free coin button";
    EXPECT_GT(CountPixels(shot, b2Vec2(-12.0f, -8.0f), b2Vec2(12.0f, -4.0f), green), 100)
        << "the gem balance and free gem button";
    EXPECT_GT(CountPixels(shot, b2Vec2(gems.icon->position.x - 1.5f, -7.5f), b2Vec2(gems.icon->position.x + 1.5f, -4.5f),
                          cyan),
              50)
        << "the gem";
}

}  // namespace
