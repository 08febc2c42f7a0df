// The weapon bag: which weapons it offers, arming and disarming, counts across a fight for
// weapons that spend uses and those that leave the hand, and how the counts reach the save.

#include "app/data/Setting.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItem.h"
#include "modes/shared/WeaponBag.h"
#include "tests/modes/hud_scene.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Fixture with a settled fighter, a weapon factory and a bag filled from a saved loadout. The
// tests change the weapons in hand, call the bag's Update, and compare the hand, the icon and the
// saved count.
class Bag : public hud_test::HudScene {
protected:
    Bag() : factory(physics, nullptr)
    {
        // The global points into this fixture, so the destructor has to clear it before the
        // factory goes.
        RD_FACTORY = &factory;
        player = AddFighter(0.0f, -1);
        Run(20);
        // Kunai 3, sais 10, shuriken 1, swords 0; a lone last number belongs to no pair.
        setting()->weapons = {24, 3, 28, 10, 1, 1, 2, 0, 17};
        // Types 2 and 17 are in the loadout on purpose: one has a count of 0 and the other no
        // count, and neither may get an icon.
        setting()->equipWeapons = {24, 28, 1, 2, 17};
        // The fighter is set before the list is laid out, and the settings before both, since the
        // icons come from them.
        bag.fighter = player;
        bag.InitListPosition();
    }
    // Empties both hands while the fighter and the factory still exist, and only then clears the
    // global.
    ~Bag() override
    {
        player->TakeItem(nullptr, BODY_LEFT_HAND_BLOCK);
        player->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
        RD_FACTORY = nullptr;
    }
    // Null when the bag shows no such type; tests that dereference the result rely on the icon
    // being there.
    WeaponItem* Icon(int type)
    {
        for (const std::unique_ptr<WeaponItem>& item : bag.items) {
            if (item->type == type)
                return item.get();
        }
        return nullptr;
    }
    // Reads the settings in memory, not the file; -1 means that the type has no count.
    int SavedCount(int type) { return WeaponBag::FindCount(setting()->weapons, type); }

    RagdollFactory factory;
    Ragdoll* player = nullptr;
    WeaponBag bag;
};

TEST(WeaponBagPairs, FindCountIgnoresALoneLastNumber)
{
    // Types stand at even places and their counts at odd ones, so the 3 here is a count and must
    // not be found as a type.
    const std::vector<int> pairs = {24, 3, 28, 10, 17};
    EXPECT_EQ(WeaponBag::FindCount(pairs, 24), 3);
    EXPECT_EQ(WeaponBag::FindCount(pairs, 28), 10);
    EXPECT_EQ(WeaponBag::FindCount(pairs, 17), -1) << "17 has no count";
    EXPECT_EQ(WeaponBag::FindCount(pairs, 3), -1) << "counts are not types";
    EXPECT_EQ(WeaponBag::FindCount({}, 24), -1);
}

TEST_F(Bag, OffersTheOwnedLoadoutFromTheBottomLeft)
{
    ASSERT_EQ(bag.items.size(), 3u) << "no icon for a count of 0 or a type without a count";
    // Icons stand 9 units apart in loadout order.
    const float xs[] = {-31.0f, -22.0f, -13.0f};
    const int types[] = {24, 28, 1};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bag.items[i]->type, types[i]);
        EXPECT_FLOAT_EQ(bag.items[i]->button->sprite->position.x, xs[i]);
        EXPECT_FLOAT_EQ(bag.items[i]->button->sprite->position.y, -24.5f);
        EXPECT_FLOAT_EQ(bag.items[i]->button->margin, 1.0f);
    }
}

TEST_F(Bag, TapsArmAndDisarm)
{
    // The callback lets the bag update on the input as the tap is played.
    Tap(Icon(24)->button->sprite->position, [this] { bag.Update(GAME_CONTEXT->input); });
    ASSERT_EQ(bag.selected, Icon(24));
    // Either hand will do, as the test does not fix which one takes a single weapon.
    RDItem* kunai = player->LeftItem() != nullptr ? player->LeftItem() : player->RightItem();
    ASSERT_NE(kunai, nullptr);
    EXPECT_EQ(kunai->itemType, 24);
    EXPECT_EQ(kunai->usesLeft, 3);

    // A second tap on the selected icon puts the weapon away.
    Tap(Icon(24)->button->sprite->position, [this] { bag.Update(GAME_CONTEXT->input); });
    EXPECT_EQ(bag.selected, nullptr);
    EXPECT_EQ(player->LeftItem(), nullptr);
    EXPECT_EQ(player->RightItem(), nullptr);
}

TEST_F(Bag, APairSpendsOneUseWhicheverHandStrikes)
{
    bag.DidSelectWeapon(Icon(28));
    ASSERT_NE(player->LeftItem(), nullptr);
    ASSERT_NE(player->RightItem(), nullptr);
    ASSERT_NE(player->LeftItem(), player->RightItem());
    EXPECT_EQ(player->LeftItem()->usesLeft, 10);
    // Stands in for a strike with the right hand. The update must carry the 9 over to the left
    // sai, the icon and the settings, taking one use off the pair, not two.
    player->RightItem()->usesLeft = 9;
    bag.Update(GAME_CONTEXT->input);
    EXPECT_EQ(player->LeftItem()->usesLeft, 9);
    EXPECT_EQ(player->RightItem()->usesLeft, 9);
    EXPECT_EQ(Icon(28)->count, 9);
    EXPECT_EQ(SavedCount(28), 9);
    bag.Update(GAME_CONTEXT->input);
    EXPECT_EQ(Icon(28)->count, 9) << "no change, no count";
}

TEST_F(Bag, AThrownLastShurikenEmptiesItsIcon)
{
    bag.DidSelectWeapon(Icon(1));
    RDItem* hand = player->LeftItem() != nullptr ? player->LeftItem() : player->RightItem();
    ASSERT_NE(hand, nullptr);
    // The shuriken leaves the hand as a throw does; the world has it now.
    player->ReleaseItem(hand).reset();
    // The first update notices the empty hand, takes the count from 1 to 0 and drops the
    // selection; the icon itself stays until the second.
    bag.Update(GAME_CONTEXT->input);
    EXPECT_EQ(bag.selected, nullptr);
    EXPECT_EQ(SavedCount(1), 0);
    bag.Update(GAME_CONTEXT->input);
    ASSERT_EQ(bag.items.size(), 2u) << "the used-up icon goes at the next update";
    EXPECT_FLOAT_EQ(Icon(24)->button->sprite->position.x, -31.0f);
    EXPECT_FLOAT_EQ(Icon(28)->button->sprite->position.x, -22.0f);
}

TEST_F(Bag, CountsReachTheSaveFileEveryFifthChange)
{
    bag.DidSelectWeapon(Icon(28));
    // Four changes, 9 down to 6, are counted but not yet written to disk.
    for (int uses = 9; uses >= 6; --uses) {
        player->LeftItem()->usesLeft = uses;
        bag.Update(GAME_CONTEXT->input);
    }
    EXPECT_EQ(bag.changeCounter, 4);
    EXPECT_FALSE(SaveFileExists());
    // The fifth change writes the file and starts the counter again from 0.
    player->LeftItem()->usesLeft = 5;
    bag.Update(GAME_CONTEXT->input);
    EXPECT_EQ(bag.changeCounter, 0);
    ASSERT_TRUE(SaveFileExists());
    // A separate Setting loaded from disk proves that the count is in the file and not just in
    // memory.
    Setting reread;
    reread.Load("setting.dat");
    EXPECT_EQ(WeaponBag::FindCount(reread.weapons, 28), 5);
}

TEST_F(Bag, RefreshKeepsTheWeaponInHand)
{
    bag.DidSelectWeapon(Icon(28));
    // Index 3 is the count paired with type 28 at index 2.
    setting()->weapons[3] = 25;  // more sais bought meanwhile
    bag.Refresh();
    ASSERT_NE(bag.selected, nullptr);
    EXPECT_EQ(bag.selected->type, 28);
    EXPECT_EQ(player->LeftItem()->usesLeft, 25);
    EXPECT_EQ(player->RightItem()->usesLeft, 25);

    // Type 28 is still owned here but no longer equipped, which is enough for Refresh to empty
    // both hands.
    setting()->equipWeapons = {24};
    bag.Refresh();
    EXPECT_EQ(bag.selected, nullptr);
    EXPECT_EQ(player->LeftItem(), nullptr) << "a weapon no longer in the loadout is put down";
    EXPECT_EQ(player->RightItem(), nullptr);
}

}  // namespace
