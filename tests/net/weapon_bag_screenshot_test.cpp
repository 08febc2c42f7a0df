// The co-op weapon bag drawn with real GL on SDL's offscreen driver: the host's fighter armed
// with the sabres it chose, the row at the bottom left with the chosen button tinted green.
// Set TAMBERK_TEST_SHOTS to a folder to keep the picture for a look.

#include "app/data/Setting.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "fighters/factories/RagdollFactory.h"
#include "modes/shared/WeaponBag.h"
#include "net/objects/NetRagdoll.h"
#include "net/objects/bag/NetWBag.h"
#include "tests/support/OffscreenFightTest.h"

#include <gtest/gtest.h>

namespace {

class WeaponBagScreenshot : public testsupport::OffscreenFightTest {
protected:
    void SetUp() override
    {
        testsupport::OffscreenFightTest::SetUp();
        if (HasFatalFailure())
            return;
        context->setting = new Setting();
        AddGround();
        viewCentre.Set(0.0f, 0.0f);
    }
};

TEST_F(WeaponBagScreenshot, TheChosenWeaponIsInHandAndItsButtonGreen)
{
    auto bone = std::make_unique<RDBone>();
    bone->CreateRagdollBone(physics, b2Vec2(0.0f, 4.5f), 2.0f, -1, RDBoneDef());
    bone->ResetHealth(900.0f);
    auto* player = new NetRagdoll(nullptr);
    player->SetBone(std::move(bone));
    player->SetSkin(std::make_unique<RDSkin>());
    player->skin->bodyColor = GameColor(0.15f, 0.15f, 0.15f, 1.0f);
    world->AddRagdoll(std::unique_ptr<Ragdoll>(player));
    Run(30);

    context->setting->weapons = {24, 12, 3, 10, 1, 3, 2, 30};
    context->setting->equipWeapons = {24, 3, 1, 2};
    RagdollFactory factory(physics, nullptr);
    RD_FACTORY = &factory;
    NetWBag bag(nullptr, player);
    bag.InitListPosition();
    NetWBagItem handOut(player);
    ASSERT_EQ(bag.buttons.size(), 4u);
    bag.DidSelectWeapon(bag.buttons[1]);
    handOut.Update();
    bag.Update(GAME_CONTEXT->input);
    platform::Image shot;
    ASSERT_TRUE(Shoot("coop_bag.png", shot,
                      [&](GameGraphic* g) {
                          world->Draw(g);
                          bag.Draw(g);
                      },
                      GameColor(0.55f, 0.75f, 0.95f, 1.0f)));
    testsupport::KeepShot(dir.Path(), "coop_bag.png");
    EXPECT_NE(player->LeftItem(), nullptr) << "a sabre in each hand";
    EXPECT_NE(player->RightItem(), nullptr);

    // The view is 40 x 30: the row starts at (-11, -9.5), a button 7 wide every 9 units.
    auto green = [](const uint8_t* c) { return c[1] > c[0] + 40 && c[1] > c[2] + 20; };
    b2Vec2 const chosen = bag.buttons[1]->button->sprite->position;
    b2Vec2 const other = bag.buttons[0]->button->sprite->position;
    EXPECT_FLOAT_EQ(chosen.x, -2.0f);
    EXPECT_FLOAT_EQ(chosen.y, -9.5f);
    b2Vec2 const half(3.0f, 3.0f);
    EXPECT_GT(CountPixels(shot, chosen - half, chosen + half, green), 100) << "the chosen button is tinted";
    EXPECT_LT(CountPixels(shot, other - half, other + half, green), 20) << "the others are not";
    RD_FACTORY = nullptr;
    WeaponBag::EmptyHands(player);
}

}  // namespace
