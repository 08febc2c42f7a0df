// The weapon store with its info panel, the loadout, and the quick weapon menu with its list,
// drawn with real GL on SDL's offscreen driver in an 80 x 60 view. Set TAMBERK_TEST_SHOTS to a
// folder to keep the pictures for a look.

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/physics/PhysicWorld.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/RenderTexture.h"
#include "platform/audio/AudioEngine.h"
#include "store/QuickWeaponMenu.h"
#include "store/WeaponTrade.h"
#include "tests/support/OffscreenEngine.h"
#include "tests/support/OffscreenGameTest.h"
#include "tests/support/SavedScreenGlobals.h"
#include "tests/support/TestFiles.h"
#include "widgets/CoinBag.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

class StoreScreenshot : public testsupport::OffscreenContextTest {
protected:
    void SetUp() override
    {
        StartGame(kWidth, kHeight, 80.0f, 60.0f);
        if (HasFatalFailure())
            return;
        context->setting = new Setting();
        context->setting->equipWeapons = {ITEM_GLOVE, ITEM_KUNAI, ITEM_NONE};
        context->setting->coin = 480;
        factory = new RagdollFactory(&physics, nullptr);
        RD_FACTORY = factory;
        coins = new CoinBag(nullptr);
        COIN_BAG = coins;
    }
    void TearDown() override
    {
        COIN_BAG = nullptr;
        delete coins;
        RD_FACTORY = nullptr;
        delete factory;
        StopGame();
    }

    // Draws into a picture of the whole view and reads it back.
    bool Shoot(char const* name, platform::Image& shot, const std::function<void(GameGraphic*)>& draw)
    {
        context->camera->centre.SetZero();
        context->camera->UpdateCamera();
        GameCustomImage target(kWidth, kHeight);
        if (target.renderTarget == nullptr)
            return false;
        GameGraphic* graphic = context->graphic;
        graphic->BeginFrame();
        graphic->PushTarget(&target, GameColor(0.45f, 0.55f, 0.4f, 1.0f));
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
        draw(graphic);
        graphic->PopTarget();
        if (!target.renderTarget->SaveToFile(name) || !shot.DecodeFile(dir.Path() + name))
            return false;
        testsupport::KeepShot(dir.Path(), name);
        return true;
    }
    const uint8_t* Pixel(const platform::Image& image, b2Vec2 p) const
    {
        const int px = static_cast<int>(p.x * 10.0f + kWidth * 0.5f);
        const int py = static_cast<int>(kHeight * 0.5f - p.y * 10.0f);
        return image.Data() + (static_cast<size_t>(py) * image.Width() + px) * 4;
    }
    static void Tick(int frames)
    {
        for (int i = 0; i < frames; ++i)
            GameActionManager::Process();
    }

    PhysicWorld physics;
    RagdollFactory* factory = nullptr;
    CoinBag* coins = nullptr;
};

TEST_F(StoreScreenshot, TheStoreOpenOverTheLoadoutWithAnInfoPanel)
{
    WeaponTrade trade(nullptr);
    trade.InitListPosition();
    trade.ShowWeaponList(trade.slots[2].get());
    Tick(32);
    trade.store->DidSelectWeapon(trade.store->FindItem(ITEM_KATANA));
    Tick(32);
    platform::Image shot;
    ASSERT_TRUE(Shoot("weapon_store.png", shot, [&](GameGraphic* g) { trade.Draw(g); }));
    // The background covers the view; the katana is picked (green) into the third slot.
    const uint8_t* bg = Pixel(shot, b2Vec2(30.0f, -25.0f));
    EXPECT_GT(bg[0], 190);
    EXPECT_GT(bg[2], 190);
    EXPECT_EQ(trade.EquippedTypes(), (std::vector<int>{ITEM_GLOVE, ITEM_KUNAI, ITEM_KATANA}));
}

TEST_F(StoreScreenshot, TheQuickMenuWithItsListAndCoins)
{
    QuickWeaponMenu menu(nullptr);
    menu.Show();
    Tick(31);
    menu.ShowWeaponList(menu.slots[2].get());
    Tick(16);
    menu.DidBuyWeapon(menu.slots[0].get());
    Tick(10);
    platform::Image shot;
    // The first picture measures the balance; the coin box fits it from the second on.
    ASSERT_TRUE(Shoot("quick_weapon_menu.png", shot, [&](GameGraphic* g) { menu.Draw(g); }));
    ASSERT_TRUE(Shoot("quick_weapon_menu.png", shot, [&](GameGraphic* g) { menu.Draw(g); }));
    // The free coin button sits at the top centre, golden.
    const b2Vec2 free = coins->freeButton->sprite->position;
    EXPECT_GT(free.y, 15.0f);
    EXPECT_LT(free.x, 12.0f);
    int golden = 0;
    for (float dx = -5.0f; dx <= 5.0f; dx += 0.5f) {
        const uint8_t* c = Pixel(shot, free + b2Vec2(dx, -2.8f));
        golden += c[0] > 180 && c[1] > 120 && c[2] < 90 ? 1 : 0;
    }
    EXPECT_GT(golden, 10);
}

}  // namespace
