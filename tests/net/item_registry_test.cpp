// The host's item registry following a battle, and what every item replica shares.

#include "tests/fighters/ragdoll_scene.h"

#include "net/objects/NetItem.h"
#include "net/objects/NetItemManager.h"
#include "world_plugins/pickups/RDWPFood.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A replica whose record is just its header and one field.
class PlainReplica : public NetItem {
public:
    explicit PlainReplica(RDItemTypeEnum type) : NetItem(type) {}
    void ApplyNetData(NetData const&) override {}
    void SyncDisplay(NetData const&, float) override {}
    std::string GetNetData() override { return PackRecord(sourceItem != nullptr ? "1" : "0"); }
};

// Swords and food have a replica class here; everything else has none.
class Registry : public NetItemManager {
public:
    using NetItemManager::NetItemManager;
    std::vector<int> asked;

protected:
    NetItem* MakeReplica(RDItemTypeEnum type) override
    {
        asked.push_back(type);
        return type == ITEM_SWORD || type == ITEM_FOOD ? new PlainReplica(type) : nullptr;
    }
};

// The host mode's side: a log of what it heard, with the item id of each replica.
class HostLog : public NetItemManagerDelegate {
public:
    void DidRevemoNetItem(NetItem* replica) override { log.push_back("drop " + std::to_string(replica->sourceItemId)); }
    void DidAddNetItem(NetItem* replica) override
    {
        replica->objectId = nextId++;
        log.push_back("add " + std::to_string(replica->sourceItemId));
    }
    std::vector<std::string> log;
    int nextId = 0;
};

class ItemRegistry : public ragdoll_test::RagdollScene {
protected:
    RDItem* AddLoose(RDItemTypeEnum type)
    {
        auto* item = new RDItem(type);
        world->AddItem(std::unique_ptr<RDItem>(item));
        return item;
    }
    std::string Id(RDItem* item) const { return std::to_string(item->itemId); }

    HostLog host;
    Registry registry{&host};
};

TEST_F(ItemRegistry, FollowsItemsFromTheGroundIntoAHandAndOut)
{
    Ragdoll* fighter = AddFighter(0.0f, -1);
    RDItem* sword = AddLoose(ITEM_SWORD);
    std::string const swordId = Id(sword);
    registry.Update(world);
    ASSERT_EQ(registry.items.size(), 1u);
    NetItem* replica = registry.items[0];
    EXPECT_EQ(replica->sourceItem, sword);
    EXPECT_EQ(replica->kind, NetObjectItem);
    EXPECT_EQ(replica->itemType, ITEM_SWORD);

    // Picked up: out of the world's list into a hand, the same replica and object id.
    fighter->TakeItem(world->TakeItemOutWorld(sword), BODY_LEFT_HAND_BLOCK);
    registry.Update(world);
    ASSERT_EQ(registry.items.size(), 1u);
    EXPECT_EQ(registry.items[0], replica);
    EXPECT_EQ(replica->objectId, 0);

    // Back on the ground while still in the hand for a frame: still one replica.
    world->AddItem(std::unique_ptr<RDItem>(sword));
    registry.Update(world);
    EXPECT_EQ(registry.items.size(), 1u);
    (void)world->TakeItemOutWorld(sword).release();  // the hand holds it still

    // One goes (the hand deletes it), another comes in the same frame: the drop is told
    // first.
    fighter->TakeItem(nullptr, BODY_LEFT_HAND_BLOCK);
    RDItem* other = AddLoose(ITEM_SWORD);
    registry.Update(world);
    EXPECT_EQ(host.log, (std::vector<std::string>{"add " + swordId, "drop " + swordId, "add " + Id(other)}));
    ASSERT_EQ(registry.items.size(), 1u);
    EXPECT_EQ(registry.items[0]->objectId, 1);
}

TEST_F(ItemRegistry, ATypeWithoutReplicaIsAskedForAgainAndNothingElse)
{
    AddLoose(ITEM_LAZER);
    registry.Update(world);
    registry.Update(world);
    EXPECT_EQ(registry.asked, (std::vector<int>{ITEM_LAZER, ITEM_LAZER}));
    EXPECT_TRUE(registry.items.empty());
    EXPECT_TRUE(host.log.empty());

    // Types outside the table never reach the classes.
    for (int type : {-1, 0, 40, 1000})
        EXPECT_EQ(registry.CreateNetItem(static_cast<RDItemTypeEnum>(type)), nullptr) << type;
    EXPECT_EQ(registry.asked.size(), 2u);
}

TEST_F(ItemRegistry, FoodBeingEatenStaysRegisteredThroughTheLastFoodPlugin)
{
    Ragdoll* eater = AddFighter(0.0f, -1);
    auto* ignored = world->AddPlugin(std::make_unique<RDWPFood>(nullptr, false, false));
    auto* read = world->AddPlugin(std::make_unique<RDWPFood>(nullptr, false, false));
    RDItem* food = AddLoose(ITEM_FOOD);
    registry.Update(world);
    ASSERT_EQ(registry.items.size(), 1u);

    // Taken to be eaten: gone from the world's list, held by the meal.
    auto meal = std::make_unique<EatingInfo>();
    meal->fighter = eater;
    meal->items.push_back(world->TakeItemOutWorld(food));
    read->eating.push_back(std::move(meal));
    auto hidden = std::make_unique<EatingInfo>();
    hidden->items.push_back(std::make_unique<RDItem>(ITEM_FOOD));
    ignored->eating.push_back(std::move(hidden));
    registry.Update(world);
    ASSERT_EQ(registry.items.size(), 1u);
    EXPECT_EQ(registry.items[0]->sourceItemId, food->itemId);

    // Eaten up.
    read->eating.clear();
    registry.Update(world);
    EXPECT_TRUE(registry.items.empty());
}

TEST_F(ItemRegistry, ASnapshotNeverReadsAnItemFreedSinceTheUpdate)
{
    RDItem* sword = AddLoose(ITEM_SWORD);
    registry.Update(world);
    ASSERT_EQ(registry.items.size(), 1u);
    NetItem* replica = registry.items[0];
    EXPECT_EQ(replica->GetNetData(), "0,2,2*1");

    // Freed between the registry's update and the snapshot (a joiner's action ran).
    world->TakeItemOutWorld(sword).reset();
    registry.ConfirmSources(world);
    EXPECT_EQ(replica->sourceItem, nullptr);
    EXPECT_EQ(replica->GetNetData(), "0,2,2*0");
    registry.Update(world);
    EXPECT_TRUE(registry.items.empty());
}

TEST_F(ItemRegistry, AHitIsMatchedToItsReplicaByItemId)
{
    RDItem* sword = AddLoose(ITEM_SWORD);
    registry.Update(world);
    RDItem stranger(ITEM_SWORD);
    EXPECT_EQ(registry.FindReplicaOf(sword), registry.items[0]);
    EXPECT_EQ(registry.FindReplicaOf(&stranger), nullptr);
    EXPECT_EQ(registry.FindReplicaOf(nullptr), nullptr);
}

TEST(ItemReplica, JoinerRegistryRemovesOnlyItsOwnReplicas)
{
    Registry registry;
    NetItem* made = registry.CreateNetItem(ITEM_SWORD);
    ASSERT_NE(made, nullptr);
    registry.items.push_back(made);
    PlainReplica stray(ITEM_SWORD);
    registry.RemoveItem(&stray);
    EXPECT_EQ(registry.items.size(), 1u);
    registry.RemoveItem(made);
    EXPECT_TRUE(registry.items.empty());
}

TEST(ItemReplica, EachReplicaTakesOneItemId)
{
    Registry registry;
    int32_t const before = RDItem::ItemIdCounter();
    NetItem* made = registry.CreateNetItem(ITEM_SWORD);
    EXPECT_EQ(made->itemId, before);
    EXPECT_EQ(RDItem::ItemIdCounter(), before + 1);
    delete made;
}

TEST(ItemReplica, RecordHeaderMustNameItsOwnKindAndType)
{
    PlainReplica sword(ITEM_SWORD);
    struct Case {
        std::vector<int32_t> ints;
        bool own;
    };
    Case const cases[] = {
        {{4, 2, 2}, true},  {{4, 2, 2, 9}, true}, {{4, 2}, false},
        {{4, 1, 2}, false}, {{4, 2, 3}, false},   {{}, false},
    };
    for (Case const& c : cases) {
        NetData record;
        record.ints = c.ints;
        EXPECT_EQ(sword.IsOwnRecord(record), c.own) << ::testing::PrintToString(c.ints);
    }
    sword.objectId = 7;
    EXPECT_EQ(sword.PackRecord("1.500,2"), "7,2,2*1.500,2");
}

TEST(ItemReplica, FindsOnlyItemsAmongObjects)
{
    PlainReplica sword(ITEM_SWORD);
    PlainReplica posing(ITEM_SWORD);
    posing.kind = NetObjectFighter;
    EXPECT_EQ(NetItem::FromObject(&sword), &sword);
    EXPECT_EQ(NetItem::FromObject(&posing), nullptr);
    EXPECT_EQ(NetItem::FromObject(nullptr), nullptr);
}

TEST(ItemReplica, AnglesTurnTheShortWay)
{
    struct Case {
        float current, target, t, expected;
    };
    Case const cases[] = {
        {6.2f, 0.1f, 0.5f, 6.2916f},   // forward past a whole turn, not back through 3.1
        {0.1f, 6.2f, 0.5f, 0.0084f},   // back below 0
        {-0.5f, 0.5f, 1.0f, 6.7832f},  // the record's direction, a turn up
        {1.0f, 2.0f, 0.25f, 1.25f},
        {1.0f, 2.0f, 1.0f, 2.0f},
    };
    for (Case const& c : cases)
        EXPECT_NEAR(NetItem::ShortWayAngle(c.current, c.target, c.t), c.expected, 1e-4f) << c.current << " " << c.target;
    // A replica's own angle gone wild still ends in a bounded step.
    EXPECT_TRUE(std::isfinite(NetItem::ShortWayAngle(3e30f, 1.0f, 0.5f)));
}

}  // namespace
