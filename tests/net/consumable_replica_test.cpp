// Food and mana potions on the host and their replicas on a joiner.

#include "tests/net/ItemReplicaScene.h"

#include "app/graphics/GameSprite.h"
#include "net/objects/consumables/NetFood.h"
#include "net/objects/consumables/NetPotion.h"
#include "world_plugins/pickups/RDItemFood.h"
#include "world_plugins/pickups/RDItemPotion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using item_replica::ItemReplicaScene;

// Adds nothing to the scene; it gives these tests a suite name of their own.
class ConsumableReplica : public ItemReplicaScene {};

TEST_F(ConsumableReplica, RecordsRoundTripAndTheEatingIsHeardOnce)
{
    // The sixth field of a record says whether the item is being eaten. Once a replica has seen a
    // 1 there it keeps it, while the other fields go on following the records.
    struct Case {
        RDItemTypeEnum type;
        char const* lying;
        char const* eaten;
        char const* written;  // the eaten record as the replica writes it back
        char const* lyingAgain;  // the lying record after the eating
        char const* sound;
    };
    // For the food, lyingAgain has the height back at 1.000 and the fifth field back at 1.000 as
    // in lying, but the sixth field stays 1. Read values come back with three decimals, the ints
    // unchanged.
    Case const cases[] = {
        {ITEM_FOOD, "2.5,1,0.3,3.7,1,0,40,3", "2.5,1.5,0.3,3.7,0.75,1,40,3", "2.500,1.500,0.300,3.700,0.750,1,40,3",
         "2.500,1.000,0.300,3.700,1.000,1,40,3", "eating"},
        {ITEM_POTION, "-4,1,-0.3,3,1,0,80", "-4,2,3.1,3,1,1,80", "-4.000,2.000,3.100,3.000,1.000,1,80",
         "-4.000,1.000,-0.300,3.000,1.000,1,80", "potiondrink"},
    };
    for (Case const& c : cases) {
        auto replica = Replica(c.type);
        ASSERT_NE(replica, nullptr) << c.type;
        EXPECT_FALSE(replica->IsStabItem());
        // Cleared after the replica is made, so the counts below cover the applied records alone.
        ClearHeard();
        Apply(replica.get(), Record(c.type, c.lying));
        EXPECT_EQ(Played(c.sound), 0) << "lying is silent";
        // The eating is heard at the first record that shows it, and never again.
        for (int i = 0; i < 3; ++i)
            Apply(replica.get(), Record(c.type, c.eaten));
        EXPECT_EQ(replica->GetNetData(), Record(c.type, c.written));
        Apply(replica.get(), Record(c.type, c.lying));
        // Three eaten records and one lying record have been applied by now, and together they
        // gave one sound.
        EXPECT_EQ(Played(c.sound), 1) << c.type;
        EXPECT_EQ(replica->GetNetData(), Record(c.type, c.lyingAgain)) << "eating never goes back";
        EXPECT_TRUE(words.shown.empty()) << "no word at the start of eating";
    }
}

TEST_F(ConsumableReplica, TheHostWritesTheWorldPieceAsItLies)
{
    auto* food = new RDItemFood(2, 40, 3.7f, physics, b2Vec2(3.0f, 2.0f));
    auto* potion = new RDItemPotion(80, 3.0f, physics, b2Vec2(-3.0f, 2.0f));
    // The world takes ownership here; the raw pointers are not used after this.
    world->AddItem(std::unique_ptr<RDItem>(food));
    world->AddItem(std::unique_ptr<RDItem>(potion));
    registry.Update(world);
    ASSERT_EQ(registry.items.size(), 2u);
    for (NetItem* host : registry.items) {
        auto replica = Replica(static_cast<RDItemTypeEnum>(host->itemType));
        Apply(replica.get(), host->GetNetData());
        // The host's text goes through a replica and must come out the same, which shows that
        // reading and writing agree on the order and form of the fields.
        EXPECT_EQ(replica->GetNetData(), host->GetNetData()) << host->itemType;
    }
    auto* shown = dynamic_cast<NetFood*>(registry.items[0]);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->foodKind, 2);
    EXPECT_EQ(shown->usesLeft, 40);
    EXPECT_FLOAT_EQ(shown->width, 3.7f);
    EXPECT_FALSE(shown->eating);
}

TEST_F(ConsumableReplica, FoodIsBittenAndChewedWithTwoWordsThenItsGainFloatsAway)
{
    // Words follow the time counted by frameFactor, while the gain follows the number of draws. At
    // 0.5 the words come at frames 30 and 60, still times 15 and 30, and the gain still takes 50
    // draws. A value of 0 gives no gain to show.
    struct Case {
        int value;
        float frameFactor;
        int scoreDraws;  // draws until the gain has gone; 0: never shown
    };
    // The food's gain steps per drawn frame, whatever the frame rate.
    Case const cases[] = {{40, 1.0f, 50}, {0, 1.0f, 0}, {40, 0.5f, 50}};
    for (Case const& c : cases) {
        context->frameFactor = c.frameFactor;
        words.shown.clear();
        auto replica = Replica(ITEM_FOOD);
        auto* food = dynamic_cast<NetFood*>(replica.get());
        // A food already being eaten when first seen starts everything at once.
        Apply(food, Record(ITEM_FOOD, ("1,2,0,4,1,1," + std::to_string(c.value) + ",9").c_str()));
        ASSERT_TRUE(food->active);
        ASSERT_NE(food->sprite, nullptr);
        EXPECT_EQ(food->scoreAlpha > 0.0f, c.value > 0);
        std::vector<float> wordTimes;
        for (int frame = 1; frame * c.frameFactor <= 40.0f; ++frame) {
            size_t const before = words.shown.size();
            food->Update();
            if (words.shown.size() > before)
                wordTimes.push_back(frame * c.frameFactor);
        }
        // Comparing floats exactly works because the times are multiples of 0.5, which a float
        // holds without rounding.
        EXPECT_EQ(wordTimes, (std::vector<float>{15.0f, 30.0f})) << c.frameFactor;
        EXPECT_EQ(words.Count(SOUND_TEXT_EATING), 2);

        int draws = 0;
        // The bound of 1000 ends the loop if the gain should never fade, so the test fails on the
        // count instead of hanging.
        while (food->scoreAlpha > 0.0f && draws < 1000) {
            food->Draw(context->graphic);
            ++draws;
        }
        EXPECT_EQ(draws, c.scoreDraws) << c.value << " at " << c.frameFactor;
        if (c.scoreDraws > 0) {
            EXPECT_NEAR(food->scorePosition.y, 2.0f + 2.5f, 1e-3f);
        }
        // Chewed down to a fifth of its width, with the picture's aspect.
        food->Draw(context->graphic);
        // The record's width is 4, and a fifth of it is 0.8. The extra Draw above matters for the
        // case without a gain, whose loop has drawn nothing.
        EXPECT_NEAR(food->sprite->size.x, 0.8f, 1e-4f);
        EXPECT_NEAR(food->sprite->size.y / food->sprite->size.x,
                    food->sprite->naturalSize.y / food->sprite->naturalSize.x, 1e-4f);
    }
}

TEST_F(ConsumableReplica, APotionDrainsAfterItsDelayAndItsGainFollowsTheFrameFactor)
{
    context->frameFactor = 0.5f;
    auto replica = Replica(ITEM_POTION);
    auto* potion = dynamic_cast<NetPotion*>(replica.get());
    Apply(potion, Record(ITEM_POTION, "0,0,0,3,1,1,60"));
    // A record that no longer shows the drinking does not stop it.
    Apply(potion, Record(ITEM_POTION, "0,0,0,3,1,0,60"));
    // 0 means not empty yet and also keeps the loop going. If the level never reached 0 in the 200
    // frames, the check below would fail on it.
    float emptyAt = 0.0f;
    for (int frame = 1; frame <= 200 && emptyAt == 0.0f; ++frame) {
        potion->Update();
        if (potion->level <= 0.0f)
            emptyAt = frame * 0.5f;
    }
    // A delay of 15 and a drain of 40 make 55, about frame 110 at half a unit a frame. The
    // tolerance of 0.6 leaves room for one frame either way.
    EXPECT_NEAR(emptyAt, 15.0f + 40.0f, 0.6f);
    EXPECT_TRUE(words.shown.empty()) << "drinking has no word";

    int draws = 0;
    while (potion->scoreAlpha > 0.0f && draws < 1000) {
        potion->Draw(context->graphic);
        ++draws;
    }
    // Twice the food's 50 draws: at a factor of 0.5 each draw moves the potion's gain half as far.
    // The rise is still 2.5 in all.
    EXPECT_EQ(draws, 100);
    EXPECT_NEAR(potion->scorePosition.y, 2.5f, 1e-3f);
}

TEST_F(ConsumableReplica, ThePotionsLiquidFillsItsBottle)
{
    auto replica = Replica(ITEM_POTION);
    auto* potion = dynamic_cast<NetPotion*>(replica.get());
    Apply(potion, Record(ITEM_POTION, "0,0,0,3,1,0,60"));
    ASSERT_NE(potion->sprite, nullptr);
    ASSERT_NE(potion->liquid, nullptr);
    EXPECT_FLOAT_EQ(potion->sprite->size.x, 3.0f);
    // At the full level of 1 the liquid's picture has the size of the bottle's, so the two cover
    // each other.
    EXPECT_NEAR(potion->liquid->size.x, potion->sprite->size.x, 1e-4f);
    EXPECT_NEAR(potion->liquid->size.y, potion->sprite->size.y, 1e-4f);
    // A later width moves the drawn place only: the sizes were set once.
    Apply(potion, Record(ITEM_POTION, "0,0,0,6,1,0,60"));
    EXPECT_FLOAT_EQ(potion->sprite->size.x, 3.0f);
}

TEST_F(ConsumableReplica, AMalformedRecordLeavesTheReplicaAsItWas)
{
    // The replica starts from the good record in the second argument. The broken ones differ from
    // it in height, width and other fields as well, so a record taken in part before its fault was
    // noticed would show.
    ExpectEachDropped(ITEM_FOOD, "0,0,0,3,1,0,10,1",
                      {
                          {"one field short", Record(ITEM_FOOD, "1,1,0,4,1,1,40")},
                          {"one field long", Record(ITEM_FOOD, "1,1,0,4,1,1,40,0,0")},
                          {"eating 2", Record(ITEM_FOOD, "1,1,0,4,1,2,40,0")},
                          {"negative width", Record(ITEM_FOOD, "1,1,0,-4,1,1,40,0")},
                          {"a letter", Record(ITEM_FOOD, "1,1,0,4,1,1,4x,0")},
                          {"value no int holds", Record(ITEM_FOOD, "1,1,0,4,1,1,99999999999,0")},
                          {"beyond any map", Record(ITEM_FOOD, "1,300000,0,4,1,1,40,0")},
                          {"a potion's record", Record(ITEM_POTION, "1,1,0,4,1,1,40")},
                      });
    // A potion's record has seven fields and a food's has eight, so neither can pass for the
    // other.
    ExpectEachDropped(ITEM_POTION, "0,0,0,3,1,0,10",
                      {
                          {"one field short", Record(ITEM_POTION, "1,1,0,4,1,1")},
                          {"a food's record", Record(ITEM_FOOD, "1,1,0,4,1,1,40,0")},
                          {"drinking -1", Record(ITEM_POTION, "1,1,0,4,1,-1,40")},
                          {"empty", Record(ITEM_POTION, "")},
                          {"another kind", "4,1,35*1,1,0,4,1,1,40"},
                      });
}

}  // namespace
