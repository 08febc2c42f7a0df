// The modes' battle HUD drawn with real GL on SDL's offscreen driver: the player's panel with
// enemy cards and the fast-spawn toggle; the revive offer; the power potion with a blast; the
// weapon bag; edge arrows toward a fighter out of sight. Set TAMBERK_TEST_SHOTS to a folder to
// keep the pictures for a look.

#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "fighters/factories/RagdollFactory.h"
#include "modes/shared/BotInfo.h"
#include "modes/shared/BotPointer.h"
#include "modes/shared/BotSpawningSetting.h"
#include "modes/shared/InfoDisplayer.h"
#include "modes/shared/LostView.h"
#include "modes/shared/PlayerInfo.h"
#include "modes/shared/PowerPotion.h"
#include "modes/shared/WeaponBag.h"
#include "tests/support/OffscreenFightTest.h"
#include "widgets/GemBag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Poses fighters on flat ground, lets the world settle for 30 frames, sets health, mana or saved
// values by hand, then draws the world and the HUD objects into one picture. The checks count
// pixels of a colour inside a box given in world units, with thresholds and minimum counts loose
// enough for blended edges. HUD objects are drawn after the world, so they lie on top of it. Two
// globals, the gem wallet and the fighter factory, point at locals while a test needs them. The
// delegate here has empty callbacks because the pictures do not depend on them.
class Owner : public LostViewDelegate {
public:
    void LostViewDidShow() override {}
    void LostViewDidHide() override {}
    void DidRevive() override {}
};

class HudScreenshot : public testsupport::OffscreenFightTest {
protected:
    void SetUp() override
    {
        testsupport::OffscreenFightTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it touches the context.
        if (HasFatalFailure())
            return;
        context->setting = new Setting();
        // A fixed seed makes whatever draws on std::rand repeat from run to run.
        std::srand(5);
        AddGround();
        viewCentre.Set(0.0f, 0.0f);
    }

    void Keep(char const* name)
    {
        testsupport::KeepShot(dir.Path(), name);
    }
    // Advances tweens and timers without stepping the physics, so the fighters stay where Run left
    // them.
    static void Tick(int frames)
    {
        for (int i = 0; i < frames; ++i)
            GameActionManager::Process();
    }

    // About (140, 191, 242) in bytes. The colour tests below are chosen so that this backdrop
    // matches none of them.
    const GameColor sky{0.55f, 0.75f, 0.95f, 1.0f};
};

TEST_F(HudScreenshot, PanelCardsAndToggle)
{
    Ragdoll* player = AddFighter(-6.0f, -1, GameColor(0.15f, 0.15f, 0.15f, 1.0f));
    Ragdoll* bot = AddFighter(4.0f, -2, GameColor(0.8f, 0.2f, 0.2f, 1.0f));
    Ragdoll* hurt = AddFighter(8.0f, -3, GameColor(0.2f, 0.4f, 0.8f, 1.0f));
    Run(30);
    // ResetHealth comes first because it sets the maximum that SetHealth is held to.
    player->bone->ResetHealth(1000.0f);
    player->bone->SetHealth(700.0f);
    bot->bone->ResetHealth(120.0f);
    hurt->bone->ResetHealth(100.0f);
    // 15 of 100 is below a fifth, which turns this card's bar red, while the other bot at 120 of
    // 120 stays green.
    hurt->bone->SetHealth(15.0f);
    context->setting->level = 7;
    context->setting->score = 600;
    context->setting->targetScore = 1000;

    BotSpawningSetting toggle(nullptr);
    InfoDisplayer hud(player);
    // Set before the cards are added, so that they drop in at the shifted slots which
    // GetSlotPosition reports further down.
    hud.slotOffset = toggle.reservedWidth;
    hud.playerInfo->lifeCount = 3;
    hud.AddRagdoll(bot);
    hud.AddRagdoll(hurt);
    // The drop takes 15 frame units, so after 20 the cards rest in their slots at full opacity.
    Tick(20);

    platform::Image shot;
    ASSERT_TRUE(Shoot("hud_panel.png", shot,
                      [&](GameGraphic* g) {
                          world->Draw(g);
                          hud.Draw(g);
                          toggle.Draw(g);
                      },
                      sky));
    Keep("hud_panel.png");
    auto violet = [](const uint8_t* c) { return c[0] > 150 && c[2] > 180 && c[1] < 150; };
    auto green = [](const uint8_t* c) { return c[1] > 150 && c[0] < 100 && c[2] < 100; };
    auto red = [](const uint8_t* c) { return c[0] > 150 && c[1] < 90 && c[2] < 90; };
    EXPECT_GT(CountPixels(shot, b2Vec2(-15, 8), b2Vec2(0, 15), violet), 20) << "the experience fill";
    const b2Vec2 slot0 = hud.GetSlotPosition(0);
    const b2Vec2 slot1 = hud.GetSlotPosition(1);
    // The strip from 5 to 3.8 units below the slot's centre takes in the health bar and leaves out
    // the portrait.
    EXPECT_GT(CountPixels(shot, slot0 + b2Vec2(-4, -5), slot0 + b2Vec2(4, -3.8f), green), 10) << "the healthy card";
    // The red fill covers just 15 percent of the track, hence the lower count.
    EXPECT_GT(CountPixels(shot, slot1 + b2Vec2(-4, -5), slot1 + b2Vec2(4, -3.8f), red), 3) << "the hurt card";
}

TEST_F(HudScreenshot, ReviveOfferAndEdgeArrows)
{
    Ragdoll* player = AddFighter(0.0f, -1, GameColor(0.15f, 0.15f, 0.15f, 1.0f));
    // Far enough to the right to be out of view, which is what calls for an edge arrow.
    Ragdoll* far = AddFighter(60.0f, -2, GameColor(0.8f, 0.2f, 0.2f, 1.0f));
    Run(30);
    GemBag wallet{nullptr};
    GEM_BAG = &wallet;
    context->setting->gem = 12;
    Owner owner;
    LostView offer(&owner, player);
    offer.SetCost(3);
    // The player is dead before the first Update, so the offer has the whole 100 frames to come
    // up.
    player->bone->SetHealth(0.0f);
    for (int i = 0; i < 100; ++i) {
        GameActionManager::Process();
        offer.Update(GAME_CONTEXT->input);
    }
    BotPointer pointer;
    platform::Image shot;
    ASSERT_TRUE(Shoot("hud_revive.png", shot,
                      [&](GameGraphic* g) {
                          world->Draw(g);
                          // Drawn before the offer, so the offer's layers lie over the arrow as
                          // well.
                          pointer.Draw(g, world->Ragdolls().ToVector());
                          offer.Draw(g);
                      },
                      sky));
    // The wallet is a local of this test, and the global would outlive it.
    GEM_BAG = nullptr;
    Keep("hud_revive.png");
    (void)far;
    auto green = [](const uint8_t* c) { return c[1] > 150 && c[0] < 120 && c[2] < 120; };
    auto heart = [](const uint8_t* c) { return c[0] > 200 && c[1] < 120 && c[2] < 120; };
    // Bare sky also has red above 130, but its blue is about 100 higher, so the margin of red over
    // blue is what rejects it.
    auto dimRed = [](const uint8_t* c) { return c[0] > 130 && c[0] > c[2] + 20 && c[1] < 110; };
    EXPECT_GT(CountPixels(shot, b2Vec2(-6, -6), b2Vec2(6, 6), green), 200) << "the revive button";
    EXPECT_GT(CountPixels(shot, b2Vec2(-7, -14), b2Vec2(7, -9), heart), 20) << "the hearts";
    EXPECT_GT(CountPixels(shot, b2Vec2(15, 0), b2Vec2(20, 8), dimRed), 5) << "the arrow at the right edge";
    // The faint title (the sky darkened by a third) stands clear of the gem wallet, which on
    // this short view would otherwise cover it: its "G", left of the wallet's backing, starts
    // above the wallet's top.
    auto title = [](const uint8_t* c) {
        // 0.7 times the sky's (140, 191, 242) gives (98, 134, 170), with 14 of play for each
        // channel.
        return std::abs(c[0] - 98) < 14 && std::abs(c[1] - 134) < 14 && std::abs(c[2] - 170) < 14;
    };
    // The wallet's centre is taken 10 units below the top edge and its backing 4 units above that,
    // so its top is 6 units below the edge.
    const float walletTop = WORLD_HEIGHT / 2.0f - 10.0f + 4.0f;
    float lowest = 1e9f;
    // World y grows upward, so the smallest matching y is the title's lowest point. Stopping 0.2
    // short of the top keeps the samples inside the picture.
    for (float y = 0.0f; y < WORLD_HEIGHT / 2.0f - 0.2f; y += 0.1f)
        for (float x = -15.8f; x < -13.2f; x += 0.1f)
            if (title(Pixel(shot, b2Vec2(x, y))))
                lowest = std::min(lowest, y);
    // With no matching pixel the start value of 1e9 would remain and the comparison with the
    // wallet would pass for nothing.
    ASSERT_LT(lowest, 1e8f) << "the title is drawn";
    EXPECT_GT(lowest, walletTop) << "the title's lowest point, the wallet's top at " << walletTop;
}

TEST_F(HudScreenshot, PotionAndWeaponBag)
{
    Ragdoll* player = AddFighter(-4.0f, -1, GameColor(0.15f, 0.15f, 0.15f, 1.0f));
    AddFighter(6.0f, -2, GameColor(0.8f, 0.2f, 0.2f, 1.0f));
    Run(30);
    // The maximum of 400 is set before the level, which then stands at 230 / 400 = 0.575 of the
    // flask.
    player->bone->ResetMana(400.0f);
    player->bone->SetMana(230.0f);
    {
        PowerPotion potion(player, true, true, true, true);
        // The blast is posed by hand in the middle of its course, so no tween has to run for the
        // picture.
        potion.blastCentre = player->GetPosition();
        potion.blastValue = 0.6f;
        platform::Image shot;
        ASSERT_TRUE(Shoot("hud_potion.png", shot,
                          [&](GameGraphic* g) {
                              world->Draw(g);
                              potion.Draw(g);
                          },
                          sky));
        Keep("hud_potion.png");
        auto yellow = [](const uint8_t* c) { return c[0] > 170 && c[1] > 170 && c[2] < 120; };
        const b2Vec2 gauge = potion.potionSprite->position;
        EXPECT_GT(CountPixels(shot, gauge - b2Vec2(3, 5), gauge + b2Vec2(3, 0), yellow), 30) << "the mana in the flask";
    }

    context->setting->weapons = {24, 12, 28, 10, 1, 3, 2, 30, 17, 5};
    context->setting->equipWeapons = {24, 28, 1, 2};
    RagdollFactory factory(physics, nullptr);
    // Set for as long as the bag works with weapons, and cleared again after the picture because
    // the factory is a local.
    RD_FACTORY = &factory;
    WeaponBag bag;
    bag.fighter = player;
    bag.InitListPosition();
    ASSERT_EQ(bag.items.size(), 4u);
    // A single selection is expected to fill both hands, as the two item checks below confirm.
    bag.DidSelectWeapon(bag.items[1].get());
    platform::Image shot;
    ASSERT_TRUE(Shoot("hud_bag.png", shot,
                      [&](GameGraphic* g) {
                          world->Draw(g);
                          bag.Draw(g);
                      },
                      sky));
    RD_FACTORY = nullptr;
    Keep("hud_bag.png");
    EXPECT_NE(player->LeftItem(), nullptr) << "the sais in both hands";
    EXPECT_NE(player->RightItem(), nullptr);
    // Sky is kept out twice: its green of 191 is over 175 and its blue of 242 is over 200.
    auto frame = [](const uint8_t* c) { return c[0] < 160 && c[1] < 175 && c[2] > 150 && c[2] < 200; };
    EXPECT_GT(CountPixels(shot, b2Vec2(-14, -14), b2Vec2(-8, -8), frame), 30) << "the first button";
}

}  // namespace
