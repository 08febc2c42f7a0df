// Melee weapons on the host and their replicas on a joiner.

#include "ReplicaRecords.h"
#include "tests/fighters/ragdoll_scene.h"

#include "app/data/GameSoundManager.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/SoundText.h"
#include "items/melee/RDItemClaw.h"
#include "items/melee/RDItemGlove.h"
#include "items/melee/RDItemHammer.h"
#include "items/melee/RDItemSword.h"
#include "net/transport/NetNumber.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/melee/NetMeleeItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using replica_records::Words;

// Checks melee weapons from both ends: the record the host writes for a weapon in its world, and
// what a joiner's replica makes of such records. Apply takes a whole record and may sound swings
// and strikes, while Sync glides part of the way towards one. Sounds gather in the sound manager
// and words in the words member. Both run on through a test, so tests clear them before they start
// counting.
class MeleeReplica : public ragdoll_test::RagdollScene, protected replica_records::Records {
protected:
    // A joiner's replica of that type, hearing its words here.
    std::unique_ptr<NetMeleeItem> Replica(RDItemTypeEnum type)
    {
        std::unique_ptr<NetMeleeItem> made(dynamic_cast<NetMeleeItem*>(registry.CreateNetItem(type)));
        if (made != nullptr)
            made->soundText = &words;
        return made;
    }

    // A factory for replicas in most tests; the host test also lets it follow the world.
    NetItemManager registry;
    Words words;
};

TEST_F(MeleeReplica, EveryMeleeKindHasItsReplica)
{
    struct Case {
        RDItemTypeEnum type;
        bool stab;
    };
    // Glove, hammer and lightsaber are the three that do not stab.
    Case const cases[] = {{ITEM_GLOVE, false},     {ITEM_CLAW, true},      {ITEM_SABRE, true},  {ITEM_SWORD, true},
                          {ITEM_AXE, true},        {ITEM_HAMMER, false},   {ITEM_SPEAR, true},  {ITEM_SAIS, true},
                          {ITEM_CSWORD, true},     {ITEM_SMALL_AXE, true}, {ITEM_PUMA_CLAW, true},
                          {ITEM_KATANA, true},     {ITEM_NAVY_SWORD, true}, {ITEM_LIGHTSABER, false}};
    for (Case const& c : cases) {
        auto replica = Replica(c.type);
        ASSERT_NE(replica, nullptr) << c.type;
        EXPECT_EQ(replica->IsStabItem(), c.stab) << c.type;
        EXPECT_EQ(replica->kind, NetObjectItem);
        // One layout serves the fourteen kinds: x, y, angle, length, width, flip, alpha, swinging,
        // struck.
        Apply(replica.get(), Record(c.type, "12.5,-3,1.571,6,1.5,1,0.25,0,0"));
        EXPECT_TRUE(replica->active) << c.type;
        ASSERT_NE(replica->sprite, nullptr) << c.type;
        EXPECT_EQ(replica->objectId, 4);
        replica->Draw(context->graphic);
        // What it stores it writes back, in the record's own form.
        EXPECT_EQ(replica->GetNetData(), Record(c.type, "12.500,-3.000,1.571,6.000,1.500,1,0.250,0,0")) << c.type;
    }
}

TEST_F(MeleeReplica, TheHostWritesTheWorldWeaponAsItIs)
{
    auto* sword = new RDItemSword(physics, b2Vec2(12.5f, 3.0f));
    // The world takes ownership, and the plain pointer stays usable as long as the world keeps the
    // sword.
    world->AddItem(std::unique_ptr<RDItem>(sword));
    registry.Update(world);
    ASSERT_EQ(registry.items.size(), 1u);
    NetItem* host = registry.items[0];
    // Set by hand so that the id at the head of the record is known.
    host->objectId = 9;
    b2Vec2 const at = sword->body->GetPosition();
    std::string const record = host->GetNetData();
    // The header is the id 9, the object kind 2 and the item type 2, closed by a star.
    std::string expected = "9,2,2*";
    // The body's values need not be round, so the expected text goes through the same number
    // writer as the record. Formatting them in another way could differ in the last digit.
    for (float v : {at.x, at.y, sword->body->GetAngle(), sword->length, sword->width}) {
        NetNumber::AppendFloat(expected, v);
        expected += ',';
    }
    expected += "0,1.000,0,0";
    EXPECT_EQ(record, expected);

    auto replica = Replica(ITEM_SWORD);
    Apply(replica.get(), record);
    // Three decimals may be off by 0.0005, and the rest of the allowance covers float error.
    EXPECT_NEAR(replica->position.x, at.x, 0.0006f);
    EXPECT_NEAR(replica->size.x, sword->length, 0.0006f);
}

TEST_F(MeleeReplica, SwingStartsAndStrikesAreHeardOnce)
{
    // The two counts are running totals, since the list of sounds is not cleared between steps.
    struct Step {
        char const* fields;
        int slashes;
        int struck;
    };
    // The first record of a weapon already swinging with two struck sounds both.
    Step const steps[] = {
        {"0,0,0,6,1.5,0,1,1,2", 1, 1}, {"0,0,0,6,1.5,0,1,1,2", 1, 1}, {"0,0,0,6,1.5,0,1,0,0", 1, 1},
        {"0,0,0,6,1.5,0,1,1,1", 2, 2}, {"0,0,0,6,1.5,0,1,1,1", 2, 2}, {"0,0,0,6,1.5,0,1,1,2", 2, 3},
    };
    auto sword = Replica(ITEM_SWORD);
    auto hammer = Replica(ITEM_HAMMER);
    context->soundManager->playing.clear();
    for (Step const& step : steps) {
        Apply(sword.get(), Record(ITEM_SWORD, step.fields));
        EXPECT_EQ(Played("slash"), step.slashes) << step.fields;
        EXPECT_EQ(Played("take_slash"), step.struck) << step.fields;
    }
    std::vector<int> swordWords = words.shown;
    // Two swings give two words, so the sword's three strikes were heard but showed none.
    EXPECT_EQ(swordWords, (std::vector<int>{SOUND_TEXT_SWING, SOUND_TEXT_SWING}));

    // The hammer: only a word at the swing, a sound and a word at each strike.
    words.shown.clear();
    context->soundManager->playing.clear();
    for (Step const& step : steps)
        Apply(hammer.get(), Record(ITEM_HAMMER, step.fields));
    EXPECT_EQ(Played("slash"), 0);
    EXPECT_EQ(Played("hammer_hit"), 3);
    // Within one record the swing's word comes before the strike's. The last word stands alone
    // because the final step adds a strike to a swing already running.
    EXPECT_EQ(words.shown, (std::vector<int>{SOUND_TEXT_WIND, SOUND_TEXT_STRONG, SOUND_TEXT_WIND, SOUND_TEXT_STRONG, SOUND_TEXT_STRONG}));
}

TEST_F(MeleeReplica, ClawsKeepTheirFirstFlipSwordsTakeEachOne)
{
    auto claw = Replica(ITEM_CLAW);
    auto sword = Replica(ITEM_SWORD);
    // Flip 2 is vertical and 0 is none. Both weapons get 2 and then 0, the claw stays vertical and
    // the sword follows.
    Apply(claw.get(), Record(ITEM_CLAW, "0,0,0,5,1,2,1,0,0"));
    Apply(sword.get(), Record(ITEM_SWORD, "0,0,0,5,1,2,1,0,0"));
    Apply(claw.get(), Record(ITEM_CLAW, "0,0,0,5,1,0,1,0,0"));
    Apply(sword.get(), Record(ITEM_SWORD, "0,0,0,5,1,0,1,0,0"));
    EXPECT_EQ(claw->sprite->flip, FLIP_VERTICAL);
    EXPECT_EQ(sword->sprite->flip, FLIP_NONE);
}

TEST_F(MeleeReplica, TheLightsaberHumsAndMirrorsBladeAndHandle)
{
    auto saber = Replica(ITEM_LIGHTSABER);
    auto* both = dynamic_cast<NetLightsaber*>(saber.get());
    ASSERT_NE(both, nullptr);
    context->soundManager->playing.clear();
    Apply(saber.get(), Record(ITEM_LIGHTSABER, "0,0,0,11,1,0,1,1,1"));
    // Still swinging, with the struck count up from 1 to 2 and a flip of 1. A second hit is due
    // but no second hum, and blade and handle must turn together.
    Apply(saber.get(), Record(ITEM_LIGHTSABER, "0,0,0,11,1,1,1,1,2"));
    ASSERT_NE(both->handle, nullptr);
    EXPECT_EQ(both->sprite->flip, FLIP_HORIZONTAL);
    EXPECT_EQ(both->handle->flip, FLIP_HORIZONTAL);
    EXPECT_EQ(Played("lightsaber"), 1);
    EXPECT_EQ(Played("lightsaber_hit"), 2);
    EXPECT_EQ(words.shown, std::vector<int>{SOUND_TEXT_SABER});
    float const clock = both->flickerClock;
    both->Draw(context->graphic);
    both->Draw(context->graphic);
    // Drawing drives the flicker: two draws add 0.8 with no record between them.
    EXPECT_NEAR(both->flickerClock, clock + 0.8f, 1e-4f);
    EXPECT_NE(both->trail, nullptr) << "drawn while swinging";
}

TEST_F(MeleeReplica, BetweenRecordsOnlyPlaceAngleAndAlphaMove)
{
    auto sword = Replica(ITEM_SWORD);
    Apply(sword.get(), Record(ITEM_SWORD, "0,0,6.2,6,1.5,0,1,0,0"));
    // Halfway to the new record. The angle takes the short way round: 0.1 is the same as 6.3832,
    // which is 0.1832 past 6.2, and half of that gives 6.2916. A plain average would be 3.15 and
    // swing the sword through half a turn.
    Sync(sword.get(), Record(ITEM_SWORD, "4,-2,0.1,9,3,1,0,1,5"), 0.5f);
    EXPECT_NEAR(sword->position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(sword->position.y, -1.0f, 1e-4f);
    EXPECT_NEAR(sword->angle, 6.2916f, 1e-4f);
    EXPECT_NEAR(sword->alpha, 0.5f, 1e-4f);
    EXPECT_EQ(sword->size, b2Vec2(6.0f, 1.5f));
    EXPECT_EQ(sword->flip, 0);
    // Swing and strikes wait for Apply, which has to see them change in order to sound them.
    EXPECT_FALSE(sword->swinging);
    EXPECT_EQ(sword->struckCount, 0);
}

TEST_F(MeleeReplica, AMalformedRecordLeavesTheReplicaAsItWas)
{
    struct Case {
        char const* name;
        std::string record;
    };
    // Sixty nines exceed the largest float. The sabre's record is well formed and fails on a sword
    // by its type alone; the last two entries break the header and leave the fields valid.
    Case const cases[] = {
        {"one field short", Record(ITEM_SWORD, "1,1,1,6,1.5,0,1,1")},
        {"one field long", Record(ITEM_SWORD, "1,1,1,6,1.5,0,1,1,1,1")},
        {"empty", Record(ITEM_SWORD, "")},
        {"a letter", Record(ITEM_SWORD, "1,1,1,6,1.5,0,1,x,1")},
        {"no float holds it", Record(ITEM_SWORD, (std::string(60, '9') + ",1,1,6,1.5,0,1,1,1").c_str())},
        {"beyond any map", Record(ITEM_SWORD, "1,300000,1,6,1.5,0,1,1,1")},
        {"no such flip", Record(ITEM_SWORD, "1,1,1,6,1.5,7,1,1,1")},
        {"another item type", Record(ITEM_SABRE, "1,1,1,6,1.5,0,1,1,1")},
        {"another kind", "4,1,2*1,1,1,6,1.5,0,1,1,1"},
        {"no type", "4,2*1,1,1,6,1.5,0,1,1,1"},
    };
    auto sword = Replica(ITEM_SWORD);
    Apply(sword.get(), Record(ITEM_SWORD, "0,0,0,6,1.5,0,1,0,0"));
    context->soundManager->playing.clear();
    words.shown.clear();
    // Comparing the written record covers the stored fields in one go.
    std::string const before = sword->GetNetData();
    for (Case const& c : cases) {
        Apply(sword.get(), c.record);
        // A fraction of 1 would show the full effect of a record that was wrongly let through.
        Sync(sword.get(), c.record, 1.0f);
        EXPECT_EQ(sword->GetNetData(), before) << c.name;
    }
    EXPECT_TRUE(context->soundManager->playing.empty());
    EXPECT_TRUE(words.shown.empty());
    // Never made from a record it cannot read, a replica stays inactive.
    auto fresh = Replica(ITEM_SWORD);
    Apply(fresh.get(), cases[0].record);
    EXPECT_FALSE(fresh->active);
}

}  // namespace
