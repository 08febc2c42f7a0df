// The ragdoll world's answers about its loose items.

#include "fighters/held/RDItem.h"
#include "ragdoll_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using ragdoll_test::RagdollScene;

// An item without a body: it stands at a point and is found within a box grown by 1.
class PointItem : public RDItem {
public:
    PointItem(b2Vec2 at, bool usable = true) : RDItem(ITEM_ROCK), where(at), free(usable) {}
    b2Vec2 GetPosition() override { return where; }
    bool IsUsable() override { return free; }
    // The half extents are grown by 1 and the comparison is strict, so a point exactly on the
    // grown edge is outside. A box of zero size therefore still finds an item less than 1 away on
    // both axes.
    bool QueryAABB(b2Vec2 const& centre, b2Vec2 const& half) override
    {
        return std::fabs(where.x - centre.x) < half.x + 1.0f && std::fabs(where.y - centre.y) < half.y + 1.0f;
    }
    b2Vec2 where;
    bool free;
};

class WorldItems : public RagdollScene {
protected:
    PointItem* Add(b2Vec2 at, bool usable = true)
    {
        return static_cast<PointItem*>(world->AddItem(std::make_unique<PointItem>(at, usable)));
    }
};

TEST_F(WorldItems, TheHitTestFindsTheUsableItemNearestTheBoxCentre)
{
    PointItem* far = Add(b2Vec2(2.0f, 0.0f));
    PointItem* near = Add(b2Vec2(0.5f, 0.0f));
    // This unusable item is the closest to the first box's centre and would win if IsUsable were
    // not asked.
    Add(b2Vec2(0.1f, 0.0f), false);
    Add(b2Vec2(30.0f, 0.0f));
    struct Case {
        b2Vec2 lower;
        b2Vec2 upper;
        RDItem* expected;
    };
    // The first box has its centre at 0 and half extents of 1, so near at 0.5 is within 2 and far
    // at exactly 2.0 is not. The second has its centre at 2.5: far is 0.5 away, while near is
    // exactly 2.0 away and falls out.
    const Case cases[] = {
        {b2Vec2(-1.0f, -1.0f), b2Vec2(1.0f, 1.0f), near},
        {b2Vec2(1.5f, -1.0f), b2Vec2(3.5f, 1.0f), far},
        // A point query: zero half extents, the item's own margin of 1.
        {b2Vec2(2.5f, 0.0f), b2Vec2(2.5f, 0.0f), far},
        {b2Vec2(10.0f, 10.0f), b2Vec2(12.0f, 12.0f), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world->GetHittestItem(c.lower, c.upper), c.expected) << c.lower.x << ", " << c.lower.y;
}

// Both items are 1 from the centre at 0, so distance cannot decide between them.
TEST_F(WorldItems, AHitTestTieGoesToTheLaterItem)
{
    Add(b2Vec2(-1.0f, 0.0f));
    PointItem* later = Add(b2Vec2(1.0f, 0.0f));
    EXPECT_EQ(world->GetHittestItem(b2Vec2(-1.0f, -1.0f), b2Vec2(1.0f, 1.0f)), later);
}

TEST_F(WorldItems, OnlyItemsOfTheWorldThatAreUsableAndInTheBoxCanBeTaken)
{
    PointItem* lying = Add(b2Vec2(0.0f, 0.0f));
    PointItem* held = Add(b2Vec2(0.0f, 0.0f), false);
    // Usable and in the box but never added to the world, so being listed is the one condition it
    // fails.
    PointItem elsewhere(b2Vec2(0.0f, 0.0f));
    const b2Vec2 lo(-1.0f, -1.0f), hi(1.0f, 1.0f);
    EXPECT_TRUE(world->CanTakeItem(lying, lo, hi));
    EXPECT_FALSE(world->CanTakeItem(held, lo, hi));
    EXPECT_FALSE(world->CanTakeItem(&elsewhere, lo, hi));
    EXPECT_FALSE(world->CanTakeItem(lying, b2Vec2(5.0f, 5.0f), b2Vec2(6.0f, 6.0f)));
    EXPECT_EQ(world->GetUsableItems(), std::vector<RDItem*>{lying});
}

TEST_F(WorldItems, TakingOutHandsTheItemOverAndReturningAppendsIt)
{
    PointItem* a = Add(b2Vec2(0.0f, 0.0f));
    PointItem* b = Add(b2Vec2(1.0f, 0.0f));
    PointItem* c = Add(b2Vec2(2.0f, 0.0f));
    std::unique_ptr<RDItem> taken = world->TakeItemOutWorld(b);
    EXPECT_EQ(taken.get(), b);
    EXPECT_EQ(world->Items().ToVector(), (std::vector<RDItem*>{a, c}));
    PointItem outsider(b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(world->TakeItemOutWorld(&outsider), nullptr);
    // taken still owns b, so the pointer is valid, but the world no longer lists it and gives
    // null.
    EXPECT_EQ(world->TakeItemOutWorld(b), nullptr) << "taken out once";
    EXPECT_EQ(world->TakeItemOutWorld(nullptr), nullptr);
    EXPECT_EQ(world->Items().size(), 2u);
    // The item goes to the end of the list and not back to its old place between a and c; the null
    // return after it adds nothing.
    world->ReturnItemToWorld(std::move(taken));
    world->ReturnItemToWorld(nullptr);
    EXPECT_EQ(world->GetItemList(), (std::vector<RDItem*>{a, c, b}));
    EXPECT_EQ(b->delegate, static_cast<RDItemDelegate*>(world));
}

TEST_F(WorldItems, DeadItemsAreDeletedAfterEveryItemWasUpdated)
{
    PointItem* stays = Add(b2Vec2(0.0f, 0.0f));
    PointItem* dies = Add(b2Vec2(1.0f, 0.0f));
    dies->alive = false;
    // The update frees dies, so afterwards only the list is examined, not the item.
    world->Update(context);
    EXPECT_EQ(world->Items().ToVector(), std::vector<RDItem*>{stays});
}

}  // namespace
