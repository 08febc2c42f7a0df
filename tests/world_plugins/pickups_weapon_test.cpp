/*
 * Checks the two ways in which the weapon plug-in puts items into the world: a fallen fighter's
 * weapon comes back renewed, and rocks fall at random intervals once they have been started.
 * Weapons are handed out with spoilt values, so a renewed one can be told from one merely dropped.
 * The fixture puts its own factory into the global `RD_FACTORY` before it makes the scene and the
 * plug-in, and gives the old one back after both are gone.
 */
#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItem.h"
#include "scene/BattleScene.h"
#include "tests/world_plugins/pickup_scene.h"
#include "world_plugins/pickups/RDWPWeapon.h"

#include <memory>
#include <utility>

namespace {

using plugin_test::PickupScene;

class Weapons : public PickupScene {
protected:
    Weapons()
    {
        // The global outlives this test, so the earlier value is kept for the destructor to
        // restore.
        savedFactory = RD_FACTORY;
        factory = std::make_unique<RagdollFactory>(physics, nullptr);
        RD_FACTORY = factory.get();
        scene = std::make_unique<BattleScene>(nullptr, physics, world);
        weapons = world->AddPlugin(std::make_unique<RDWPWeapon>(scene.get()));
        player = AddSide(-10.0f, 1, 0);
    }
    // The world goes first, because its plug-in points at the scene. The global is restored before
    // the fixture's own factory is destroyed as a member, so it is not left pointing at a freed
    // object.
    ~Weapons() override
    {
        delete world;
        world = nullptr;
        scene.reset();
        RD_FACTORY = savedFactory;
    }
    RDItem* Arm(Ragdoll* fighter, RDItemTypeEnum type, BodyTypeEnum hand)
    {
        std::unique_ptr<RDItem> made = RD_FACTORY->CreateRDItem(type, fighter->GetPosition());
        RDItem* item = made.get();
        fighter->TakeItem(std::move(made), hand);
        // No uses and a power of 999 are marks: whatever differs later was set by the plug-in.
        item->power = 999.0f;
        item->usesLeft = 0;
        return item;
    }
    bool Lying(RDItem* item) const { return std::find(world->Items().begin(), world->Items().end(), item) != world->Items().end(); }

    RagdollFactory* savedFactory = nullptr;
    std::unique_ptr<RagdollFactory> factory;
    std::unique_ptr<BattleScene> scene;
    RDWPWeapon* weapons = nullptr;
    Ragdoll* player = nullptr;
};

TEST_F(Weapons, AFallenFightersWeaponComesBackRenewedUnlessItIsSpentMagic)
{
    struct Case {
        RDItemTypeEnum type;
        bool returned;
        int uses;
    };
    const Case cases[] = {{ITEM_SWORD, true, 1}, {ITEM_GUN, true, 3}, {ITEM_FIRE, false, 0}};
    for (const Case& c : cases) {
        Ragdoll* bot = AddSide(10.0f, 2, 3);
        RDItem* item = Arm(bot, c.type, BODY_LEFT_HAND_BLOCK);
        // Copied before the kill, because a weapon that does not come back may be freed with its
        // fighter. The search below therefore compares ids and does not touch `item` again.
        const int id = item->itemId;
        Kill(bot);
        Frame();
        RDItem* back = nullptr;
        for (RDItem* lying : world->Items()) {
            if (lying->itemId == id)
                back = lying;
        }
        EXPECT_EQ(back != nullptr, c.returned) << c.type;
        if (back == nullptr)
            continue;
        EXPECT_EQ(back->owner, nullptr);
        // One frame of game time has already been taken off the 300 that a returned weapon gets.
        EXPECT_FLOAT_EQ(back->groundLife, 300.0f - 1.0f) << "and it has lain one frame";
        EXPECT_EQ(back->usesLeft, c.uses);
        EXPECT_FLOAT_EQ(back->power, static_cast<float>(RD_FACTORY->WeaponDamage(c.type)));
        EXPECT_TRUE(back->IsUsable()) << "anyone may pick it up";
        EXPECT_GT(back->GetBody()->GetLinearVelocity().y, 0.0f) << "tossed up";
    }
}

TEST_F(Weapons, OnlyTheFirstHandsWeaponReturnsAndAnEmptyTableKeepsItsPower)
{
    Ragdoll* bot = AddSide(10.0f, 2, 3);
    RDItem* first = Arm(bot, ITEM_SWORD, BODY_LEFT_HAND_BLOCK);
    Arm(bot, ITEM_KATANA, BODY_RIGHT_HAND_BLOCK);
    // Without an entry there is no damage to look up, so the 999 set by `Arm` must survive the
    // return.
    RD_FACTORY->weaponDefs.clear();
    Kill(bot);
    Frame();
    ASSERT_EQ(world->Items().size(), 1u);
    // Comparing pointers shows that the very same object came back, not a new sword.
    EXPECT_EQ(world->Items()[0], first);
    EXPECT_FLOAT_EQ(first->power, 999.0f);

    // A fighter without maximum health (a mode's leftover) returns nothing.
    Ragdoll* leftover = AddSide(10.0f, 2, 3);
    RDItem* kept = Arm(leftover, ITEM_SWORD, BODY_RIGHT_HAND_BLOCK);
    // Set after arming, so the weapon is there to be returned and only the missing maximum health
    // prevents it.
    leftover->bone->ResetHealth(0.0f);
    const int id = kept->itemId;
    Kill(leftover);
    Frame();
    for (RDItem* lying : world->Items())
        EXPECT_NE(lying->itemId, id);
}

TEST_F(Weapons, RocksFallOnlyOnceStartedAndThenEveryTenToTwentySeconds)
{
    // Longer than the longest wait for a first rock, 1202 frames, so an empty world proves that
    // nothing was started.
    Frames(1300);
    EXPECT_TRUE(world->Items().empty());
    weapons->StartRockDrops();
    // The action's number would change if the second call scheduled another round of drops.
    const int first = weapons->rockAction;
    weapons->StartRockDrops();
    EXPECT_EQ(weapons->rockAction, first) << "started once";
    // Even with the longest waits the second rock falls by frame 2404, so 3000 frames are sure to
    // hold two.
    const std::vector<int> drops = DropFrames(ITEM_SMALL_ROCK, 3000);
    ASSERT_GE(drops.size(), 2u);
    EXPECT_LE(drops[0], 1202);
    for (size_t i = 1; i < drops.size(); ++i) {
        // Ten seconds are 600 frames and twenty are 1200, with 2 of slack.
        EXPECT_GE(drops[i] - drops[i - 1], 600);
        EXPECT_LE(drops[i] - drops[i - 1], 1202);
    }
    // A rock lies 500 frame units of game time before it fades.
    const int lain = 3000 - drops.back();
    // The last rock can be checked only while it still lies: dropped at frame 2700 it has lain 300
    // and has 200 left, but after 500 it may be gone.
    if (lain < 500) {
        ASSERT_FALSE(world->Items().empty());
        EXPECT_EQ(world->Items().back()->itemType, ITEM_SMALL_ROCK);
        EXPECT_FLOAT_EQ(world->Items().back()->groundLife, 500.0f - static_cast<float>(lain));
    }
}

}  // namespace
