// Every hit reaches the world's plug-ins in the order of installation, then the owner.

#include "ragdoll_scene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ragdoll_test::LogPlugin;
using ragdoll_test::RagdollScene;

// Answers the first hit it hears with a hit of its own, reported through the world.
class EchoPlugin : public LogPlugin {
public:
    using LogPlugin::LogPlugin;
    // Logs first, so its name stands before the entries of the walk it starts. echoes is counted
    // down before the nested call: with 1, the nested hit finds 0 and is not answered. delegate is
    // the world, set when the plug-in was added.
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override
    {
        LogPlugin::RagdollBeAttacked(victim, part, damage, point, type, source);
        if (echoes-- > 0)
            delegate->RagdollBeAttacked(victim, part, damage, point, HIT_BLAST, nullptr);
    }
    int echoes = 1;
};

// Installs another plug-in while the hit is being handed round.
class InstallingPlugin : public LogPlugin {
public:
    InstallingPlugin(std::string tag, std::vector<std::string>* out, RagdollWorld* into)
        : LogPlugin(std::move(tag), out), world(into)
    {
    }
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override
    {
        LogPlugin::RagdollBeAttacked(victim, part, damage, point, type, source);
        // Sixteen additions make the list much longer than when the walk began, so a walk that
        // followed the live list would reach the new plug-ins within the same hit.
        for (int i = 0; i < 16; ++i)
            world->AddPlugin(std::make_unique<LogPlugin>("late" + std::to_string(i), log));
    }
    RagdollWorld* world;
};

// The owner and the plug-ins write into one vector, so the order between them can be checked, not
// just who was called. AddFighter makes the plug-ins log their greetings, so tests about hits
// clear the log once the fighters exist.
class WorldHits : public RagdollScene {
protected:
    WorldHits() { owner.log = &log; }
    std::vector<std::string> log;
};

TEST_F(WorldHits, AFightersHitReachesPluginsInOrderThenTheOwner)
{
    for (const char* name : {"smoke", "bleeding", "coins"})
        world->AddPlugin(std::make_unique<LogPlugin>(name, &log));
    Ragdoll* victim = AddFighter(0.0f, -1);
    log.clear();
    victim->BeAttacked(victim->bone->Head(), 5.0f, b2Vec2(1.0f, 0.0f), HIT_NORMAL, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"smoke", "bleeding", "coins", "owner"}));
}

TEST_F(WorldHits, PluginsGreetEveryNewFighterInOrder)
{
    world->AddPlugin(std::make_unique<LogPlugin>("first", &log));
    world->AddPlugin(std::make_unique<LogPlugin>("second", &log));
    AddFighter(0.0f, -1);
    EXPECT_EQ(log, (std::vector<std::string>{"first hello", "second hello"}));
}

// A real strike, from the attack order through the physics to the owner. The two groups differ,
// which makes the fighters opponents.
TEST_F(WorldHits, AStrikeOnTheGroundTravelsTheWholeRoad)
{
    world->AddPlugin(std::make_unique<LogPlugin>("smoke", &log));
    world->AddPlugin(std::make_unique<LogPlugin>("dead", &log));
    Ragdoll* striker = AddFighter(0.0f, -1);
    Ragdoll* victim = AddFighter(4.0f, -2);
    victim->bone->ResetHealth(100.0f);
    log.clear();
    Run(30);
    const float before = victim->bone->Health();
    // A single strike may miss, so a new one is ordered whenever no striker is under way, for up
    // to 240 frames. The head's position is read again for each order because the fighters move in
    // between.
    const bool hit = RunUntil(240, [&] {
        if (striker->bone->Striker() == nullptr)
            striker->AttackControl(ATTACK_RIGHT_HAND, victim->bone->Head()->GetPosition(), 1.0f, false);
        return owner.hits > 0;
    });
    ASSERT_TRUE(hit);
    EXPECT_LT(victim->bone->Health(), before);
    // The frame that ends the loop may log more than one hit, so only the first three entries are
    // compared.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ((std::vector<std::string>(log.begin(), log.begin() + 3)),
              (std::vector<std::string>{"smoke", "dead", "owner"}));
}

TEST_F(WorldHits, ABodyHeldFromAttackingLandsNoStrikeUntilReleased)
{
    Ragdoll* striker = AddFighter(0.0f, -1);
    Ragdoll* victim = AddFighter(4.0f, -2);
    victim->bone->ResetHealth(100.0f);
    Run(30);
    // Returns whether a hit landed within the frames given. owner.hits is not reset between calls;
    // the second call can tell something only because the first one has to leave the count at 0.
    auto strikeFor = [&](int frames) {
        return RunUntil(frames, [&] {
            if (striker->bone->Striker() == nullptr)
                striker->AttackControl(ATTACK_RIGHT_HAND, victim->bone->Head()->GetPosition(), 1.0f, false);
            return owner.hits > 0;
        });
    };
    RDBoneTestAccess::Attack(striker->bone).noAttack = true;
    EXPECT_FALSE(strikeFor(240));
    EXPECT_EQ(victim->bone->Health(), 100.0f);
    RDBoneTestAccess::Attack(striker->bone).noAttack = false;
    EXPECT_TRUE(strikeFor(240));
    EXPECT_LT(victim->bone->Health(), 100.0f);
}

// a hears the hit, then echo, which reports its own from inside the walk. That inner walk runs to
// its end through a, echo, c and the owner, and only then does the outer one go on with c and the
// owner. The nested hit is handed round at once, not queued.
TEST_F(WorldHits, AHitReportedDuringTheWalkReachesEveryPluginAgain)
{
    world->AddPlugin(std::make_unique<LogPlugin>("a", &log));
    world->AddPlugin(std::make_unique<EchoPlugin>("echo", &log));
    world->AddPlugin(std::make_unique<LogPlugin>("c", &log));
    Ragdoll* victim = AddFighter(0.0f, -1);
    log.clear();
    world->RagdollBeAttacked(victim, nullptr, 1.0f, b2Vec2_zero, HIT_NORMAL, nullptr);
    const std::vector<std::string> expected{"a", "echo", "a", "echo", "c", "owner", "c", "owner"};
    EXPECT_EQ(log, expected);
}

// The walk covers the plug-ins that were there when it started. The installer's sixteen are listed
// afterwards, 2 + 16 = 18, yet none of them logs this hit.
TEST_F(WorldHits, PluginsInstalledDuringTheWalkHearOnlyLaterHits)
{
    world->AddPlugin(std::make_unique<InstallingPlugin>("installer", &log, world));
    world->AddPlugin(std::make_unique<LogPlugin>("b", &log));
    Ragdoll* victim = AddFighter(0.0f, -1);
    log.clear();
    world->RagdollBeAttacked(victim, nullptr, 1.0f, b2Vec2_zero, HIT_NORMAL, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"installer", "b", "owner"}));
    EXPECT_EQ(world->Plugins().size(), 18u);
}

// Each walk sets off one more from inside itself until the world refuses to go deeper. Every walk
// that was let in reaches the owner once on the way back, so the owner's count equals
// kMaxHitDepth, although a million echoes were allowed.
TEST_F(WorldHits, APluginThatAlwaysAnswersAHitWithAHitCannotRecurseForEver)
{
    world->AddPlugin(std::make_unique<EchoPlugin>("echo", &log))->echoes = 1000000;
    Ragdoll* victim = AddFighter(0.0f, -1);
    log.clear();
    world->RagdollBeAttacked(victim, nullptr, 1.0f, b2Vec2_zero, HIT_NORMAL, nullptr);
    EXPECT_EQ(owner.hits, RagdollWorld::kMaxHitDepth);
}

TEST_F(WorldHits, BlocksReachThePluginsButNotTheOwner)
{
    class BlockLog : public LogPlugin {
    public:
        using LogPlugin::LogPlugin;
        void RagdollBeBlocked(Ragdoll*, Ragdoll*, b2Vec2 const&) override { log->push_back(name + " block"); }
    };
    world->AddPlugin(std::make_unique<BlockLog>("p", &log));
    Ragdoll* a = AddFighter(0.0f, -1);
    Ragdoll* b = AddFighter(3.0f, -2);
    log.clear();
    a->BeBlocked(b->bone, b2Vec2(1.5f, 3.0f));
    EXPECT_EQ(log, std::vector<std::string>{"p block"});
}

// Plug-ins a mode puts first or takes out again: the world hands hits and departures only to
// what is listed, and a plug-in taken out is handed back to the caller.
class WorldPluginList : public WorldHits {
protected:
    // The cast holds because these tests install nothing but plug-ins derived from LogPlugin.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (RDWorldPlugin* plugin : world->Plugins())
            names.push_back(static_cast<LogPlugin*>(plugin)->name);
        return names;
    }
};

TEST_F(WorldPluginList, APluginPutInFrontIsGivenTheWorldAndHearsHitsFirst)
{
    world->AddPlugin(std::make_unique<LogPlugin>("a", &log));
    world->AddPlugin(std::make_unique<LogPlugin>("b", &log));
    auto* hook = world->InsertPluginFront(std::make_unique<LogPlugin>("hook", &log));
    EXPECT_EQ(hook->delegate, static_cast<RDWPDelegate*>(world));
    Ragdoll* victim = AddFighter(0.0f, -1);
    EXPECT_EQ(log, (std::vector<std::string>{"hook hello", "a hello", "b hello"}));
    log.clear();
    world->RagdollBeAttacked(victim, nullptr, 1.0f, b2Vec2_zero, HIT_NORMAL, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "a", "b", "owner"}));
}

TEST_F(WorldPluginList, RemovingTakesOutThatPluginOnlyAndHandsItBack)
{
    struct Case {
        const char* label;
        std::vector<std::string> installed;
        int removedAt;  // the entry of `installed` that is the plug-in taken out; -1: not listed
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"the only one", {"x"}, 0, {}},
        {"first of three", {"x", "a", "b"}, 0, {"a", "b"}},
        {"last of three", {"a", "b", "x"}, 2, {"a", "b"}},
        {"between namesakes", {"x", "x", "x"}, 1, {"x", "x"}},
        {"not listed", {"a", "b"}, -1, {"a", "b"}},
    };
    // target stays valid in every case: the plug-in is owned by the list and then by back, or
    // still by removed when it was not listed. Names alone cannot tell which of three namesakes
    // went, so the count by address at the end shows that it was this one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RagdollWorld list(&owner);
        auto removed = std::make_unique<LogPlugin>("x", &log);
        LogPlugin* const target = removed.get();
        for (int i = 0; i < static_cast<int>(c.installed.size()); ++i) {
            if (i == c.removedAt)
                list.AddPlugin(std::move(removed));
            else
                list.AddPlugin(std::make_unique<LogPlugin>(c.installed[static_cast<size_t>(i)], &log));
        }
        std::unique_ptr<RDWorldPlugin> back = list.RemovePlugin(target);
        EXPECT_EQ(back.get(), c.removedAt >= 0 ? static_cast<RDWorldPlugin*>(target) : nullptr);
        std::vector<std::string> left;
        for (RDWorldPlugin* plugin : list.Plugins())
            left.push_back(static_cast<LogPlugin*>(plugin)->name);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(std::count(list.Plugins().begin(), list.Plugins().end(), target), 0);
    }
    EXPECT_EQ(world->RemovePlugin(nullptr), nullptr);
}

TEST_F(WorldPluginList, ARemovedPluginHearsNoMoreHits)
{
    world->AddPlugin(std::make_unique<LogPlugin>("a", &log));
    auto* gone = world->AddPlugin(std::make_unique<LogPlugin>("gone", &log));
    Ragdoll* victim = AddFighter(0.0f, -1);
    // The returned owner is a temporary, so the plug-in is deleted here and gone must not be used
    // afterwards.
    ASSERT_NE(world->RemovePlugin(gone), nullptr);
    log.clear();
    world->RagdollBeAttacked(victim, nullptr, 1.0f, b2Vec2_zero, HIT_NORMAL, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "owner"}));
    EXPECT_EQ(Names(), std::vector<std::string>{"a"});
}

// Takes other plug-ins out of the world (which deletes them) when it hears of a departure, as
// a mode that ends with a fighter's departure does with its own plug-ins.
class RemovingPlugin : public LogPlugin {
public:
    RemovingPlugin(std::string tag, std::vector<std::string>* out, RagdollWorld* from)
        : LogPlugin(std::move(tag), out), world(from)
    {
    }
    // RemovePlugin hands back an owner that nobody keeps, so a victim is deleted at once, while
    // the world is still telling plug-ins of the departure. Clearing the list keeps a second
    // departure from using the dead pointers.
    void GoodbyeRagdoll(Ragdoll* fighter) override
    {
        LogPlugin::GoodbyeRagdoll(fighter);
        log->push_back(name + " goodbye");
        for (LogPlugin* victim : victims)
            world->RemovePlugin(victim);
        victims.clear();
    }
    RagdollWorld* world;
    std::vector<LogPlugin*> victims;
};

class GoodbyeLog : public LogPlugin {
public:
    using LogPlugin::LogPlugin;
    void GoodbyeRagdoll(Ragdoll* fighter) override
    {
        LogPlugin::GoodbyeRagdoll(fighter);
        log->push_back(name + " goodbye");
    }
};

// Departures are told from the last plug-in to the first. The remover, at index 3, takes out a and
// b at 1 and 2 before their turn comes, and the walk must then find first at 0 without calling the
// remover again.
TEST_F(WorldPluginList, PluginsTakenOutDuringADepartureAreNotToldAndNobodyIsToldTwice)
{
    world->AddPlugin(std::make_unique<GoodbyeLog>("first", &log));
    auto* a = world->AddPlugin(std::make_unique<GoodbyeLog>("a", &log));
    auto* b = world->AddPlugin(std::make_unique<GoodbyeLog>("b", &log));
    auto* remover = world->AddPlugin(std::make_unique<RemovingPlugin>("remover", &log, world));
    remover->victims = {a, b};
    Ragdoll* leaving = AddFighter(0.0f, -1);
    leaving->bone->SetHealth(0.0f);
    // A dead fighter with no dying time left leaves at the next world update.
    leaving->dyingTime = 0.0f;
    log.clear();
    world->Update(context);
    EXPECT_EQ(log, (std::vector<std::string>{"remover goodbye", "first goodbye"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "remover"}));
}

}  // namespace
