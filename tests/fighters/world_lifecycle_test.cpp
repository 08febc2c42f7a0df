// The ragdoll world's bookkeeping: who is a target, who is listed, and how the dead leave.

#include "fighters/body/RDBone.h"
#include "fighters/body/RDControl.h"
#include "fighters/physics/PhysicWorld.h"
#include "fighters/held/RDItem.h"
#include "ragdoll_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using ragdoll_test::LogPlugin;
using ragdoll_test::RagdollScene;

// Names every fighter of a test so that calls can be logged while the fighters still exist.
using Names = std::map<const Ragdoll*, std::string>;

class LoggingControl : public RDControl {
public:
    LoggingControl(std::string me, const Names* names, std::vector<std::string>* out)
        : name(std::move(me)), fighters(names), log(out)
    {
    }
    // Looks the name up by address, so the leaving fighter itself is not read. at() throws for a
    // fighter that has no entry in the map, so fighters that leave have to be made through Named.
    void GoodbyeRagdoll(Ragdoll* leaving) override { log->push_back(name + " hears " + fighters->at(leaving)); }
    void Update(GameContext*) override {}
    void Draw(GameGraphic*) override {}

    std::string name;
    const Names* fighters;
    std::vector<std::string>* log;
};

class LoggingItem : public RDItem {
public:
    LoggingItem(std::string me, const Names* names, std::vector<std::string>* out)
        : RDItem(ITEM_NONE), name(std::move(me)), fighters(names), log(out)
    {
    }
    void GoodbyeRagdoll(Ragdoll* leaving) override
    {
        RDItem::GoodbyeRagdoll(leaving);
        log->push_back(name + " hears " + fighters->at(leaving));
    }

    std::string name;
    const Names* fighters;
    std::vector<std::string>* log;
};

class WorldLifecycle : public RagdollScene {
protected:
    // The name is entered before the control that uses the map is set. The world owns the fighter
    // and the fighter owns its control, whose empty Update gives no orders.
    Ragdoll* Named(const std::string& name, float x, int group)
    {
        Ragdoll* fighter = AddFighter(x, group);
        names[fighter] = name;
        fighter->SetControl(std::make_unique<LoggingControl>(name, &names, &log));
        return fighter;
    }
    // Health 0 makes the fighter dead, and dyingTime sets how long it stays: at 0 the next world
    // update removes it, above 0 it is counted down first.
    static void Kill(Ragdoll* fighter, float dyingTime)
    {
        fighter->bone->SetHealth(0.0f);
        fighter->dyingTime = dyingTime;
    }

    Names names;
    std::vector<std::string> log;
};

// The fighters are listed as a, b, c, d. d, the last, goes first, then b, and the survivors are
// told from the back as well: c, then a, whose control comes before its item. b hears nothing of
// d, so the dead are not told of one another.
TEST_F(WorldLifecycle, TwoDeadInOneTickLeaveTogetherAndOnlySurvivorsHearOfThem)
{
    Ragdoll* a = Named("a", -20.0f, -1);
    Ragdoll* b = Named("b", -10.0f, -2);
    Ragdoll* c = Named("c", 0.0f, -2);
    Ragdoll* d = Named("d", 10.0f, -2);
    a->TakeItem(std::unique_ptr<RDItem>(new LoggingItem("a's item", &names, &log)), BODY_RIGHT_HAND_BLOCK);
    auto* plugin = world->AddPlugin(std::make_unique<LogPlugin>("plugin", &log));
    Kill(b, 0.0f);
    Kill(d, 0.0f);

    world->Update(context);

    ASSERT_EQ(world->Ragdolls().size(), 2u);
    EXPECT_EQ(world->Ragdolls()[0], a);
    EXPECT_EQ(world->Ragdolls()[1], c);
    // The later one leaves first; each survivor's control, then its held items, hear of both.
    const std::vector<std::string> expected{"c hears d", "a hears d", "a's item hears d",
                                            "c hears b", "a hears b", "a's item hears b"};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(owner.goodbyes.size(), 2u);
    // These fighters have left the world by now; the pointers serve as addresses to compare and
    // are not followed.
    EXPECT_EQ(owner.goodbyes[0], d);
    EXPECT_EQ(owner.goodbyes[1], b);
    ASSERT_EQ(plugin->goodbyes.size(), 2u);
    EXPECT_EQ(plugin->goodbyes[0], d);
    EXPECT_EQ(plugin->goodbyes[1], b);
}

TEST_F(WorldLifecycle, TheDyingStayListedButAreNoTarget)
{
    Ragdoll* seeker = Named("seeker", 0.0f, -1);
    Ragdoll* dying = Named("dying", 5.0f, -2);
    Ragdoll* far = Named("far", 40.0f, -2);
    // The dying time of 5 outlasts the one update below. The dying fighter is 5 away from the
    // seeker and the other 40, so nearness alone would pick the dying one.
    Kill(dying, 5.0f);

    world->Update(context);

    ASSERT_EQ(world->Ragdolls().size(), 3u);
    const std::vector<Ragdoll*> listed = world->GetRagdollList();
    EXPECT_EQ(listed, (std::vector<Ragdoll*>{seeker, dying, far}));
    EXPECT_EQ(world->GetTargetRagdoll(seeker), far);
    EXPECT_EQ(world->GetTargetRagdolls(seeker), std::vector<Ragdoll*>{far});
    EXPECT_TRUE(log.empty());
}

// From the seeker at 0 the ally is 3 away, the inactive one 6, and near and tie are both 12. The
// first two drop out by side and by activity, and between the equal ones the order of adding
// decides. Seen from near, the ally is 9 away and the seeker 12, so the ally is its target.
TEST_F(WorldLifecycle, TargetsAreTheNearestLivingActiveFighterOfAnotherSide)
{
    Ragdoll* seeker = Named("seeker", 0.0f, -1);
    Ragdoll* ally = Named("ally", 3.0f, -1);
    Ragdoll* inactive = Named("inactive", 6.0f, -2);
    Ragdoll* near = Named("near", 12.0f, -2);
    Ragdoll* tie = Named("tie", -12.0f, -3);
    inactive->SetActive(false);

    EXPECT_EQ(world->GetTargetRagdoll(seeker), near) << "the first of two equally near wins";
    EXPECT_EQ(world->GetTargetRagdolls(seeker), (std::vector<Ragdoll*>{near, tie}));
    EXPECT_EQ(world->GetRagdollList().size(), 4u) << "inactive fighters are not listed";
    EXPECT_EQ(world->GetTargetRagdoll(near), ally) << "either fighter of the other side";
}

TEST_F(WorldLifecycle, DyingTimeRunsAtGameSpeedThenAtLeastSixTenthsOfRealTime)
{
    Ragdoll* fighter = Named("fighter", 0.0f, -1);
    WORLD_SPEED_RATIO = 0.25f;
    Kill(fighter, 100.0f);
    struct Case {
        float before;
        float after;
    };
    // 0.25 a frame unit above 10, 0.4 x 0.25 + 0.6 = 0.7 from 10 down.
    const Case cases[] = {{100.0f, 99.75f}, {10.5f, 10.25f}, {10.0f, 9.3f}, {0.5f, -0.2f}};
    for (const Case& c : cases) {
        fighter->dyingTime = c.before;
        fighter->Update(context);
        EXPECT_NEAR(fighter->dyingTime, c.after, 1e-5f) << "from " << c.before;
    }
    fighter->dyingCountdown = false;
    fighter->dyingTime = 50.0f;
    fighter->Update(context);
    EXPECT_EQ(fighter->dyingTime, 50.0f);
}

// The update removes those whose time has already run out before it counts the rest down. At a
// speed ratio of 1 the step is 0.4 + 0.6 = 1, so 1.0 reaches 0 in the first update and the fighter
// goes in the second.
TEST_F(WorldLifecycle, AFighterWhoseTimeRanOutIsRemovedAtTheNextUpdate)
{
    Named("survivor", -10.0f, -1);
    Ragdoll* victim = Named("victim", 10.0f, -2);
    Kill(victim, 1.0f);
    world->Update(context);
    EXPECT_EQ(world->Ragdolls().size(), 2u) << "its dying time ran out during this update";
    EXPECT_LE(victim->dyingTime, 0.0f);
    world->Update(context);
    EXPECT_EQ(world->Ragdolls().size(), 1u);
    EXPECT_EQ(log, std::vector<std::string>{"survivor hears victim"});
}

// Fighters come in at the back or the front, each greeted once, and one taken out is handed
// back whole, with nobody told, for its taker to add again or to drop.
TEST_F(WorldLifecycle, FightersAddedFirstOrLastAndTakenOutAreHandedBackUntold)
{
    auto* plugin = world->AddPlugin(std::make_unique<LogPlugin>("plugin", &log));
    Ragdoll* a = Named("a", -10.0f, -1);
    Ragdoll* b = Named("b", 0.0f, -2);
    // Made without Named, so c has no entry in the map and no logging control of its own.
    Ragdoll* c = world->InsertRagdollFront(std::make_unique<Ragdoll>(nullptr));
    EXPECT_EQ(world->Ragdolls().ToVector(), (std::vector<Ragdoll*>{c, a, b}));
    EXPECT_EQ(c->world, world);
    EXPECT_EQ(log, (std::vector<std::string>{"plugin hello", "plugin hello", "plugin hello"}));
    EXPECT_EQ(world->AddRagdoll(nullptr), nullptr);

    std::unique_ptr<Ragdoll> out = world->RemoveRagdoll(a);
    ASSERT_EQ(out.get(), a);
    EXPECT_EQ(world->Ragdolls().ToVector(), (std::vector<Ragdoll*>{c, b}));
    EXPECT_EQ(world->RemoveRagdoll(a), nullptr) << "no longer listed";
    EXPECT_EQ(world->RemoveRagdoll(nullptr), nullptr);
    // A full update while a is out would bring up a goodbye that had only been put off.
    world->Update(context);
    EXPECT_TRUE(plugin->goodbyes.empty());
    EXPECT_TRUE(owner.goodbyes.empty());
    EXPECT_EQ(log.size(), 3u) << "nobody heard of the one taken out";

    EXPECT_EQ(world->AddRagdoll(std::move(out)), a);
    EXPECT_EQ(world->Ragdolls().ToVector(), (std::vector<Ragdoll*>{c, b, a}));
}

// A fighter deleted while it acts through a borrowed body (its slow-motion copy) deletes its
// own body only: the copy stays whole for its owner, which frees it before the copy's world.
TEST_F(WorldLifecycle, AFighterLeavingInABorrowedBodyLeavesThatBodyToItsOwner)
{
    Named("survivor", -10.0f, -1);
    Ragdoll* victim = Named("victim", 10.0f, -2);
    RDBone* own = victim->bone;
    auto copyWorld = std::make_unique<PhysicWorld>();
    std::unique_ptr<RDBone> copy = own->Clone(copyWorld.get());
    // The count is taken with the copy whole. The same count after the victim's removal means its
    // parts were left alone; a lower one after copy.reset() means the copy removes them itself.
    const int copyParts = copyWorld->world->GetBodyCount();
    victim->UseBone(copy.get());
    EXPECT_EQ(victim->bone, copy.get());
    EXPECT_EQ(victim->ownBone.get(), own);
    Kill(victim, 0.0f);
    world->Update(context);
    ASSERT_EQ(world->Ragdolls().size(), 1u);
    EXPECT_EQ(copyWorld->world->GetBodyCount(), copyParts) << "the copy keeps its parts";
    copy->SetHealth(1.0f);
    EXPECT_EQ(copy->Health(), 1.0f);
    // The copy's parts live in copyWorld, so the copy has to go first; the other way round it
    // would release parts of a world already freed.
    copy.reset();
    EXPECT_LT(copyWorld->world->GetBodyCount(), copyParts);
    copyWorld.reset();
}

}  // namespace
