// Thrown weapons on the host and their replicas on a joiner: the throw and the first hit
// heard once each, rocks shattering in the joiner's own physics world.

#include "tests/net/ItemReplicaScene.h"

#include "app/graphics/GameSprite.h"
#include "items/BrokenEffect.h"
#include "items/thrown/RDItemRock.h"
#include "items/thrown/RDItemShuriken.h"
#include "net/objects/thrown/NetRockDrops.h"
#include "net/objects/thrown/NetThrownItem.h"
#include "scene/BattleScene.h"
#include "world_plugins/pickups/RDWPWeapon.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using item_replica::ItemReplicaScene;

// Most tests here build only the joiner's replica and feed it hand-written records. The host test
// also uses physics, world and registry to produce a real record, then applies it to a replica.
class ThrownReplica : public ItemReplicaScene {
protected:
    // Gives null when the replica is some other kind of item. The pointer is borrowed, so it dies
    // with the unique_ptr it came from.
    static NetThrownItem* Thrown(std::unique_ptr<NetItem> const& replica)
    {
        return dynamic_cast<NetThrownItem*>(replica.get());
    }
    // Counts the whole world, including bodies the scene made itself, so compare it with an
    // earlier count and not with a fixed number.
    int Bodies(PhysicWorld* in) const { return in->world->GetBodyCount(); }
};

// Each kind goes from lying to flying to hit, with the records repeated, because sounds must
// follow a change of state and not the arrival of a record.
TEST_F(ThrownReplica, EachKindIsHeardAtItsThrowAndItsFirstHitOnce)
{
    struct Case {
        RDItemTypeEnum type;
        char const* lying;
        char const* flying;
        char const* hitFighter;
        char const* hitWall;  // a later, different hit kind
        char const* written;  // the record after all of them, as the replica writes it back
        char const* throwSound;
        char const* hitSound;
        bool shatters;
    };
    // Shuriken and rock records hold x, y, angle, size, alpha, thrown and hit kind. Kunai and tree
    // knife records have eight fields, with width and height in place of the single size.
    Case const cases[] = {
        {ITEM_SHURIKEN, "4.25,10,0.5,3.5,1,0,0", "4.25,10,0.5,3.5,1,1,0", "5,9,1,3.5,1,1,1", "5,9,1,3.5,0.5,1,2",
         "5.000,9.000,1.000,3.500,1.000,1,1", "slash", "take_slash", false},
        {ITEM_KUNAI, "0,1,0,5,1,1,0,0", "0,1,0,5,1,1,1,0", "1,2,3,5,1,1,1,1", "1,2,3,5,1,1,1,2",
         "1.000,2.000,3.000,5.000,1.000,1.000,1,1", "slash", "take_slash", false},
        {ITEM_TREE_KNIFE, "0,1,0,5,1,1,0,0", "0,1,0,5,1,1,1,0", "1,2,3,5,1,1,1,1", "1,2,3,5,1,1,1,2",
         "1.000,2.000,3.000,5.000,1.000,1.000,1,1", "throw_rock", "take_slash", false},
        {ITEM_ROCK, "0,1,0,3.5,1,0,0", "0,1,0,3.5,1,1,0", "1,2,3,3.5,1,1,1", "1,2,3,3.5,1,1,2",
         "1.000,2.000,3.000,3.500,1.000,1,1", "throw_rock", "rock_hit", true},
        {ITEM_SMALL_ROCK, "0,1,0,2.5,1,0,0", "0,1,0,2.5,1,1,0", "1,2,3,2.5,1,1,1", "1,2,3,2.5,1,1,2",
         "1.000,2.000,3.000,2.500,1.000,1,1", "throw_rock", "rock_hit", true},
    };
    for (Case const& c : cases) {
        auto replica = Replica(c.type);
        NetThrownItem* thrown = Thrown(replica);
        ASSERT_NE(thrown, nullptr) << c.type;
        EXPECT_TRUE(thrown->IsStabItem());
        // Clears what the previous kind left behind, since the checks below count every sound and
        // word heard.
        ClearHeard();
        Apply(thrown, Record(c.type, c.lying));
        ASSERT_TRUE(thrown->active);
        ASSERT_NE(thrown->sprite, nullptr);
        EXPECT_TRUE(context->soundManager->playing.empty()) << "lying is silent";
        // The first of the three turns thrown from 0 to 1 and makes the sound; the other two
        // change nothing and must stay silent.
        for (int i = 0; i < 3; ++i)
            Apply(thrown, Record(c.type, c.flying));
        EXPECT_EQ(Played(c.throwSound), 1) << c.type;
        EXPECT_EQ(words.shown, std::vector<int>{SOUND_TEXT_THROW}) << c.type;
        for (int i = 0; i < 3; ++i)
            Apply(thrown, Record(c.type, c.hitFighter));
        // After hit kind 1 come a 2 and then a 0. The first hit stands, so neither may sound
        // again, reset the kind or put a rock back together.
        Apply(thrown, Record(c.type, c.hitWall));
        Apply(thrown, Record(c.type, c.flying));
        EXPECT_EQ(Played(c.hitSound), 1) << c.type;
        EXPECT_EQ(context->soundManager->playing.size(), 2u) << "no second hit sound, " << c.type;
        EXPECT_EQ(thrown->hitKind, NetThrownItem::kHitFighter);
        EXPECT_EQ(thrown->thrown, true);
        if (c.shatters) {
            auto* rock = dynamic_cast<NetRockItem*>(thrown);
            ASSERT_NE(rock, nullptr);
            EXPECT_NE(rock->shatter, nullptr) << c.type;
            EXPECT_EQ(rock->sprite, nullptr) << "the fragments own the picture now";
        }
        thrown->Draw(context->graphic);
        // The flying record above moved the weapon back, a shuriken to x 4.25, so the hit record
        // is applied again to bring it to the 5.000 that the written form expects.
        Apply(thrown, Record(c.type, c.hitFighter));
        EXPECT_EQ(thrown->GetNetData(), Record(c.type, c.written)) << c.type;
    }
}

// The first record already says thrown and hit, as for a joiner who missed the flight. The replica
// has to be made and broken in the same call.
TEST_F(ThrownReplica, ARockFirstSeenBrokenShattersAtOnceAndOnlyOnce)
{
    int const before = Bodies(joinerPhysics);
    auto replica = Replica(ITEM_ROCK);
    auto* rock = dynamic_cast<NetRockItem*>(replica.get());
    ClearHeard();
    Apply(rock, Record(ITEM_ROCK, "3,4,0,3.5,0.8,1,2"));
    ASSERT_TRUE(rock->active);
    ASSERT_NE(rock->shatter, nullptr);
    // Hit kind 2 has its own sound for rocks; hit kind 1 plays rock_hit.
    EXPECT_EQ(Played("rock_hit_metal"), 1);
    BrokenEffect* const first = rock->shatter.get();
    int const fragments = Bodies(joinerPhysics) - before;
    EXPECT_GE(fragments, 2) << "cut into pieces";
    // Same hit, with only alpha changed from 0.8 to 0.5. Cutting the rock again would replace the
    // effect and add bodies on every record.
    for (int i = 0; i < 5; ++i)
        Apply(rock, Record(ITEM_ROCK, "3,4,0,3.5,0.5,1,2"));
    EXPECT_EQ(rock->shatter.get(), first);
    EXPECT_EQ(Bodies(joinerPhysics) - before, fragments);
    EXPECT_EQ(Played("rock_hit_metal"), 1);
    // The fragments fly in the joiner's world and go with the replica.
    for (int i = 0; i < 10; ++i)
        joinerPhysics->Update();
    rock->Draw(context->graphic);
    // The replica owns the fragments, so freeing it must take their bodies out of the joiner's
    // world. The raw rock pointer is dead from here on.
    replica.reset();
    EXPECT_EQ(Bodies(joinerPhysics), before);
}

TEST_F(ThrownReplica, WithoutWordsOrPhysicsEverySoundStillPlays)
{
    auto replica = Replica(ITEM_SMALL_ROCK);
    auto* rock = dynamic_cast<NetRockItem*>(replica.get());
    // Both pointers are cleared before the first record, so making, throwing and hitting all run
    // without them.
    rock->soundText = nullptr;
    rock->physics = nullptr;
    ClearHeard();
    // One record carries both changes, so the throw and the hit are each heard from it. With no
    // physics world to hold fragments, the sprite stays.
    Apply(rock, Record(ITEM_SMALL_ROCK, "0,0,0,2.5,1,1,1"));
    EXPECT_EQ(Played("throw_rock"), 1);
    EXPECT_EQ(Played("rock_hit"), 1);
    EXPECT_EQ(rock->shatter, nullptr);
    EXPECT_NE(rock->sprite, nullptr) << "still drawn whole";
}

TEST_F(ThrownReplica, TheHostTellsAFighterStruckFromAnythingElse)
{
    Ragdoll* target = AddFighter(10.0f, 2);
    b2Body* wall = AddGroundBox(b2Vec2(-20.0f, 5.0f), 1.0f, 5.0f);
    struct Case {
        char const* name;
        b2Body* struck;
        int hitKind;
    };
    b2Body* gone = AddGroundBox(b2Vec2(30.0f, 5.0f), 1.0f, 1.0f);
    // Only the address is left after this. The host has to sort it as "not a fighter" without
    // reading through it.
    physics->world->DestroyBody(gone);
    Case const cases[] = {
        {"nothing yet", nullptr, 0},
        {"a fighter's head", target->bone->Head(), 1},
        {"a wall", wall, 2},
        {"a body since destroyed", gone, 2},
    };
    for (Case const& c : cases) {
        auto* shuriken = new RDItemShuriken(physics, b2Vec2(0.0f, 3.0f));
        world->AddItem(std::unique_ptr<RDItem>(shuriken));
        registry.Update(world);
        NetItem* host = registry.FindReplicaOf(shuriken);
        ASSERT_NE(host, nullptr);
        host->objectId = 4;
        shuriken->thrown = true;
        shuriken->stuckBody = c.struck;
        // This first call settles the hit kind if something has been struck; the calls below must
        // return the same text.
        std::string const record = host->GetNetData();
        auto replica = Replica(ITEM_SHURIKEN);
        Apply(replica.get(), record);
        EXPECT_EQ(Thrown(replica)->hitKind, c.hitKind) << c.name;
        EXPECT_EQ(replica->GetNetData(), record) << c.name;
        // Worked out once: what the weapon points at later changes nothing.
        shuriken->stuckBody = c.hitKind == 1 ? wall : target->bone->Head();
        // With nothing struck yet the kind is still open, so the fighter's head set above turns 0
        // into 1 and the record changes. Kinds 1 and 2 are fixed and the record stays equal.
        EXPECT_EQ(host->GetNetData() == record, c.hitKind != 0) << c.name;
        world->TakeItemOutWorld(shuriken).reset();
        // Lets the registry see that the item is gone before the next case adds its own.
        registry.Update(world);
    }
}

TEST_F(ThrownReplica, BetweenRecordsOnlyPlaceAngleAndAlphaMove)
{
    auto replica = Replica(ITEM_KUNAI);
    NetThrownItem* kunai = Thrown(replica);
    Apply(kunai, Record(ITEM_KUNAI, "0,0,6.2,5,1,1,0,0"));
    // Halfway between the two records: x goes from 0 to 2 and alpha from 1 to 0.5. The angle takes
    // the short way over the full turn: 0.1 counts as 6.3832, and half of the 0.1832 step gives
    // 6.2916.
    Sync(kunai, Record(ITEM_KUNAI, "4,-2,0.1,9,3,0,1,1"), 0.5f);
    EXPECT_NEAR(kunai->position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(kunai->position.y, -1.0f, 1e-4f);
    EXPECT_NEAR(kunai->angle, 6.2916f, 1e-4f);
    EXPECT_NEAR(kunai->alpha, 0.5f, 1e-4f);
    // Size, thrown and hit kind keep the earlier record's values; blending them would give sizes
    // and states that no record held.
    EXPECT_EQ(kunai->size, b2Vec2(5.0f, 1.0f));
    EXPECT_FALSE(kunai->thrown);
    EXPECT_EQ(kunai->hitKind, 0);
}

TEST_F(ThrownReplica, AMalformedRecordLeavesTheReplicaAsItWas)
{
    // The replica first gets the good record, then each bad one. Sixty nines are far above the
    // largest float, about 3.4e38, so that number cannot be read.
    ExpectEachDropped(ITEM_SHURIKEN, "0,0,0,3.5,1,0,0",
                      {
                          {"one field short", Record(ITEM_SHURIKEN, "1,1,1,3.5,1,1")},
                          {"a kunai's eight fields", Record(ITEM_SHURIKEN, "1,1,1,3.5,1,1,1,1")},
                          {"hit kind 3", Record(ITEM_SHURIKEN, "1,1,1,3.5,1,1,3")},
                          {"thrown 2", Record(ITEM_SHURIKEN, "1,1,1,3.5,1,2,1")},
                          {"negative size", Record(ITEM_SHURIKEN, "1,1,1,-3.5,1,1,1")},
                          {"a letter", Record(ITEM_SHURIKEN, "1,1,1,3.5,1,1,x")},
                          {"no float holds it", Record(ITEM_SHURIKEN, std::string(60, '9') + ",1,1,3.5,1,1,1")},
                          {"another item type", Record(ITEM_ROCK, "1,1,1,3.5,1,1,1")},
                      });
    ExpectEachDropped(ITEM_KUNAI, "0,0,0,5,1,1,0,0",
                      {
                          {"a shuriken's seven fields", Record(ITEM_KUNAI, "1,1,1,5,1,1,1")},
                          {"negative height", Record(ITEM_KUNAI, "1,1,1,5,-1,1,1,1")},
                          {"another kind", "4,1,24*1,1,1,5,1,1,1,1"},
                      });
    // 300000 fits a float easily, so this y is refused by a limit on positions and not by the
    // number parser.
    std::string const beyondAnyMap = Record(ITEM_ROCK, "1,300000,1,3.5,1,1,1");
    ExpectEachDropped(ITEM_ROCK, "0,0,0,3.5,1,0,0",
                      {
                          {"beyond any map", beyondAnyMap},
                          {"empty", Record(ITEM_ROCK, "")},
                          {"hit kind -1", Record(ITEM_ROCK, "1,1,1,3.5,1,1,-1")},
                      });
    auto fresh = Replica(ITEM_ROCK);
    Apply(fresh.get(), beyondAnyMap);
    EXPECT_FALSE(Thrown(fresh)->active) << "never made from a record it cannot read";
}

TEST_F(ThrownReplica, AVersusFightStartsItsRocksOnceWhateverDropPluginItHas)
{
    BattleScene scene(nullptr, physics, world);
    // Counts by type, so a second weapon plug-in added by a repeated start would show up.
    auto count = [this] {
        int n = 0;
        for (RDWorldPlugin* plugin : world->Plugins())
            n += dynamic_cast<RDWPWeapon*>(plugin) != nullptr ? 1 : 0;
        return n;
    };
    EXPECT_EQ(NetRockDrops::Start(&scene, nullptr), nullptr);
    RDWPWeapon* const weapons = NetRockDrops::Start(&scene, world);
    ASSERT_NE(weapons, nullptr);
    // A second start that set the timer anew would change this value, so it is kept for
    // comparison.
    int const timer = weapons->rockAction;
    EXPECT_NE(timer, 0) << "the rocks are on their way";
    EXPECT_EQ(NetRockDrops::Start(&scene, world), weapons);
    EXPECT_EQ(weapons->rockAction, timer) << "started once";
    EXPECT_EQ(count(), 1);

    // A world that already returns fallen fighters' weapons gets its rocks from that plug-in.
    RagdollWorld other(&owner);
    auto* returning = other.AddPlugin(std::make_unique<RDWPWeapon>(&scene));
    // The plug-in is found by its type in the world's list, so no second one is added, and its
    // rocks must still be started.
    EXPECT_EQ(NetRockDrops::Start(&scene, &other), returning);
    EXPECT_NE(returning->rockAction, 0);
    EXPECT_EQ(other.Plugins().size(), 1u);
}

}  // namespace
