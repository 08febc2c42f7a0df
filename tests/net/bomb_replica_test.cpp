// Bombs on the host and their replicas on a joiner: the burst started once, from the record
// that first shows it, and run on the joiner's own clock.

#include "tests/net/ItemReplicaScene.h"

#include "app/graphics/GameSprite.h"
#include "items/RDExploreEffect.h"
#include "items/bombs/FrozenEffect.h"
#include "items/bombs/RDItemBombFrozen.h"
#include "net/objects/bombs/NetBombItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using item_replica::ItemReplicaScene;

// Feeds replicas of the three bomb types host records and checks what each record starts, draws or
// leaves alone. A record's seven values are x, y, angle, size, opacity, thrown and exploded, so
// "-8,2.5,3.1,2.8,1,1,0" is an opaque bomb of size 2.8 that was thrown and has not gone off. Apply
// starts the sounds, words and effects, Update moves the ring's clock and Draw reads the state
// these left.
class BombReplica : public ItemReplicaScene {
protected:
    // Null when the replica is of another class; the unique_ptr keeps ownership.
    static NetBombItem* Bomb(std::unique_ptr<NetItem> const& replica) { return dynamic_cast<NetBombItem*>(replica.get()); }
    // Compares whole picture paths, so "bomb" does not count pictures whose names merely begin
    // with it.
    int DrawnCount(char const* picture)
    {
        std::vector<std::string> const drawn = DrawnPictures();
        return static_cast<int>(std::count(drawn.begin(), drawn.end(), std::string("game_images/rdworld/") + picture));
    }
};

TEST_F(BombReplica, EachBombBurstsOnceWithItsOwnSoundEffectAndShake)
{
    struct Case {
        RDItemTypeEnum type;
        char const* sound;
        bool smoke;
        bool frost;
        bool ring;
        std::vector<float> shakes;
    };
    Case const cases[] = {
        {ITEM_BOMB, "explosion", true, false, false, {}},
        {ITEM_BOMB_BLASH, "blast", false, false, true, {1.8f}},
        {ITEM_BOMB_FROZEN, "frozen", false, true, true, {}},
    };
    for (Case const& c : cases) {
        auto replica = Replica(c.type);
        NetBombItem* bomb = Bomb(replica);
        ASSERT_NE(bomb, nullptr) << c.type;
        EXPECT_FALSE(bomb->IsStabItem());
        ClearHeard();
        // Neither thrown nor exploded yet: the sprite, and the ring for the types that have one,
        // must exist before any burst.
        Apply(bomb, Record(c.type, "-8,2.5,3.1,2.8,1,0,0"));
        ASSERT_NE(bomb->sprite, nullptr);
        EXPECT_EQ(bomb->ring != nullptr, c.ring) << c.type;
        // The host repeats its state, so the same thrown flag arrives three times; only the change
        // from 0 to 1 may show the word.
        for (int i = 0; i < 3; ++i)
            Apply(bomb, Record(c.type, "-8,2.5,3.1,2.8,1,1,0"));
        EXPECT_EQ(words.shown, std::vector<int>{SOUND_TEXT_THROW}) << c.type;
        EXPECT_TRUE(context->soundManager->playing.empty()) << "a throw makes no sound";
        // Updates run between the repeated burst records, so a burst started again would show as a
        // second sound, word or shake.
        for (int i = 0; i < 3; ++i) {
            Apply(bomb, Record(c.type, "-8,2.5,3.1,2.8,1,1,1"));
            bomb->Update();
        }
        // Both flags fall back to 0 here. The replica must keep them at 1 and still take the new
        // opacity, which the text written below shows as 0.500,1,1.
        Apply(bomb, Record(c.type, "-8,2.5,3.1,2.8,0.5,0,0"));
        EXPECT_EQ(Played(c.sound), 1) << c.type;
        EXPECT_EQ(words.shown, (std::vector<int>{SOUND_TEXT_THROW, SOUND_TEXT_BURST})) << c.type;
        EXPECT_EQ(shakes.shakes, c.shakes) << c.type;
        EXPECT_EQ(bomb->explosion != nullptr, c.smoke) << c.type;
        EXPECT_EQ(bomb->frost != nullptr, c.frost) << c.type;
        if (c.smoke) {
            EXPECT_EQ(bomb->explosion->centre, b2Vec2(-8.0f, 2.5f));
        }
        if (c.ring) {
            EXPECT_LT(bomb->ringClock, 1.0f) << "the ring's clock was never reset";
            EXPECT_GT(bomb->ringClock, 0.0f);
        }
        EXPECT_EQ(bomb->GetNetData(), Record(c.type, "-8.000,2.500,3.100,2.800,0.500,1,1")) << "neither goes back";
    }
}

// No earlier record shows the flags at 0, so the burst must start within Apply itself, without an
// Update. The one sound is the burst's, since a throw is silent.
TEST_F(BombReplica, ABombFirstSeenGoneOffStartsItsBurstInThatRecord)
{
    for (RDItemTypeEnum type : {ITEM_BOMB, ITEM_BOMB_BLASH, ITEM_BOMB_FROZEN}) {
        auto replica = Replica(type);
        ClearHeard();
        Apply(replica.get(), Record(type, "0,1,0,3,0.4,1,1"));
        NetBombItem* bomb = Bomb(replica);
        EXPECT_TRUE(bomb->active && bomb->thrown && bomb->exploded) << type;
        EXPECT_EQ(context->soundManager->playing.size(), 1u) << type;
        EXPECT_EQ(words.Count(SOUND_TEXT_BURST), 1) << type;
        EXPECT_EQ(shakes.shakes.size(), type == ITEM_BOMB_BLASH ? 1u : 0u) << type;
    }
}

TEST_F(BombReplica, TheRingsClockFallsWithTheGameSpeedAndStopsAtZero)
{
    struct Case {
        RDItemTypeEnum type;
        float speed;
        float step;  // per frame unit
    };
    // The clock also falls at speed 0, only slower: a blast ring goes from 1 to 0.96 in one update
    // there and to 0.91 at speed 1. The frozen ring takes half those steps.
    Case const cases[] = {
        {ITEM_BOMB_BLASH, 0.0f, 0.04f},
        {ITEM_BOMB_BLASH, 1.0f, 0.09f},
        {ITEM_BOMB_FROZEN, 0.0f, 0.02f},
        {ITEM_BOMB_FROZEN, 1.0f, 0.045f},
    };
    for (Case const& c : cases) {
        WORLD_SPEED_RATIO = c.speed;
        auto replica = Replica(c.type);
        NetBombItem* bomb = Bomb(replica);
        Apply(bomb, Record(c.type, "0,0,0,2.8,1,0,0"));
        bomb->Update();
        EXPECT_FLOAT_EQ(bomb->ringClock, 1.0f) << "still until the burst";
        Apply(bomb, Record(c.type, "0,0,0,2.8,1,1,1"));
        bomb->Update();
        EXPECT_NEAR(bomb->ringClock, 1.0f - c.step, 1e-5f) << c.type << " at " << c.speed;
        // Even the slowest step, 0.02, would take off 2 in 100 updates, so the exact zero below
        // holds only if the clock is clamped.
        for (int i = 0; i < 100; ++i)
            bomb->Update();
        EXPECT_EQ(bomb->ringClock, 0.0f);
        // Still drawn, invisibly, at its full width.
        bomb->Draw(context->graphic);
        EXPECT_FLOAT_EQ(bomb->ring->size.x, NetBombItem::kRingSize);
    }
}

TEST_F(BombReplica, AFadedBombIsNoLongerDrawnWhileItsSmokeGoesOn)
{
    auto replica = Replica(ITEM_BOMB);
    NetBombItem* bomb = Bomb(replica);
    // Opacity 0 with the burst on: the bomb's own picture goes while the smoke is still drawn.
    Apply(bomb, Record(ITEM_BOMB, "0,5,0,3,0,1,1"));
    bomb->Update();
    ClearDrawn();
    bomb->Draw(context->graphic);
    EXPECT_EQ(DrawnCount("bomb"), 0);
    EXPECT_GT(DrawnCount("smoke"), 0);
    // Opacity comes from the latest record, so a visible value brings the picture back.
    Apply(bomb, Record(ITEM_BOMB, "0,5,0,3,0.5,1,1"));
    ClearDrawn();
    bomb->Draw(context->graphic);
    EXPECT_EQ(DrawnCount("bomb"), 1);
}

TEST_F(BombReplica, TheHostWritesTheWorldBombAsItIs)
{
    // The world owns the bomb after AddItem; this pointer only looks at it.
    auto* frozen = new RDItemBombFrozen(physics, b2Vec2(3.0f, 4.0f));
    world->AddItem(std::unique_ptr<RDItem>(frozen));
    registry.Update(world);
    ASSERT_EQ(registry.items.size(), 1u);
    NetItem* host = registry.items[0];
    // The id that Record writes too; the texts compared below include it.
    host->objectId = 4;
    frozen->thrown = true;
    frozen->burst = true;
    frozen->opacity = 0.25f;
    std::string const record = host->GetNetData();
    auto replica = Replica(ITEM_BOMB_FROZEN);
    Apply(replica.get(), record);
    EXPECT_EQ(replica->GetNetData(), record);
    EXPECT_FLOAT_EQ(Bomb(replica)->size, 2.8f);
    // Three decimals round a position by up to 0.0005, hence the tolerance.
    EXPECT_NEAR(Bomb(replica)->position.x, frozen->body->GetPosition().x, 6e-4f);
    EXPECT_TRUE(Bomb(replica)->exploded);
}

TEST_F(BombReplica, AMalformedRecordLeavesTheReplicaAsItWas)
{
    // The bad records carry values that differ from the starting one, so a record applied in part
    // before being refused would show. The last two are well formed but name another bomb type and
    // another object kind.
    ExpectEachDropped(ITEM_BOMB, "0,0,0,3,1,0,0",
                      {
                          {"one field short", Record(ITEM_BOMB, "1,1,1,3,1,1")},
                          {"one field long", Record(ITEM_BOMB, "1,1,1,3,1,1,1,1")},
                          {"exploded 2", Record(ITEM_BOMB, "1,1,1,3,1,1,2")},
                          {"thrown -1", Record(ITEM_BOMB, "1,1,1,3,1,-1,1")},
                          {"negative size", Record(ITEM_BOMB, "1,1,1,-3,1,1,1")},
                          {"an exponent", Record(ITEM_BOMB, "1,1,1,3,1e3,1,1")},
                          {"angle beyond any map", Record(ITEM_BOMB, "1,1,300000,3,1,1,1")},
                          {"empty", Record(ITEM_BOMB, "")},
                          {"another bomb type", Record(ITEM_BOMB_BLASH, "1,1,1,3,1,1,1")},
                          {"another kind", "4,1,8*1,1,1,3,1,1,1"},
                      });
}

}  // namespace
