// Every hit reaches the world's plug-ins in the order of installation, then the owner.

#include "ragdoll_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ragdoll_test::LogPlugin;
using ragdoll_test::RagdollScene;

// Answers the first hit it hears with a hit of its own, reported through the world.
class EchoPlugin : public LogPlugin {
public:
    using LogPlugin::LogPlugin;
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
        for (int i = 0; i < 16; ++i)
            world->AddPlugin(new LogPlugin("late" + std::to_string(i), log));
    }
    RagdollWorld* world;
};

class WorldHits : public RagdollScene {
protected:
    WorldHits() { owner.log = &log; }
    std::vector<std::string> log;
};

TEST_F(WorldHits, AFightersHitReachesPluginsInOrderThenTheOwner)
{
    for (const char* name : {"smoke", "bleeding", "coins"})
        world->AddPlugin(new LogPlugin(name, &log));
    Ragdoll* victim = AddFighter(0.0f, -1);
    log.clear();
    victim->BeAttacked(victim->bone->head, 5.0f, b2Vec2(1.0f, 0.0f), HIT_NORMAL, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"smoke", "bleeding", "coins", "owner"}));
}

TEST_F(WorldHits, PluginsGreetEveryNewFighterInOrder)
{
    world->AddPlugin(new LogPlugin("first", &log));
    world->AddPlugin(new LogPlugin("second", &log));
    AddFighter(0.0f, -1);
    EXPECT_EQ(log, (std::vector<std::string>{"first hello", "second hello"}));
}

TEST_F(WorldHits, AStrikeOnTheGroundTravelsTheWholeRoad)
{
    world->AddPlugin(new LogPlugin("smoke", &log));
    world->AddPlugin(new LogPlugin("dead", &log));
    Ragdoll* striker = AddFighter(0.0f, -1);
    Ragdoll* victim = AddFighter(4.0f, -2);
    victim->bone->health = victim->bone->maxHealth = 100.0f;
    log.clear();
    Run(30);
    const float before = victim->bone->health;
    const bool hit = RunUntil(240, [&] {
        if (striker->bone->striker == nullptr)
            striker->AttackControl(ATTACK_RIGHT_HAND, victim->bone->head->GetPosition(), 1.0f, false);
        return owner.hits > 0;
    });
    ASSERT_TRUE(hit);
    EXPECT_LT(victim->bone->health, before);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ((std::vector<std::string>(log.begin(), log.begin() + 3)),
              (std::vector<std::string>{"smoke", "dead", "owner"}));
}

TEST_F(WorldHits, AHitReportedDuringTheWalkReachesEveryPluginAgain)
{
    world->AddPlugin(new LogPlugin("a", &log));
    world->AddPlugin(new EchoPlugin("echo", &log));
    world->AddPlugin(new LogPlugin("c", &log));
    Ragdoll* victim = AddFighter(0.0f, -1);
    log.clear();
    world->RagdollBeAttacked(victim, nullptr, 1.0f, b2Vec2_zero, HIT_NORMAL, nullptr);
    const std::vector<std::string> expected{"a", "echo", "a", "echo", "c", "owner", "c", "owner"};
    EXPECT_EQ(log, expected);
}

TEST_F(WorldHits, PluginsInstalledDuringTheWalkHearOnlyLaterHits)
{
    world->AddPlugin(new InstallingPlugin("installer", &log, world));
    world->AddPlugin(new LogPlugin("b", &log));
    Ragdoll* victim = AddFighter(0.0f, -1);
    log.clear();
    world->RagdollBeAttacked(victim, nullptr, 1.0f, b2Vec2_zero, HIT_NORMAL, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"installer", "b", "owner"}));
    EXPECT_EQ(world->plugins.size(), 18u);
}

TEST_F(WorldHits, APluginThatAlwaysAnswersAHitWithAHitCannotRecurseForEver)
{
    auto* echo = new EchoPlugin("echo", &log);
    echo->echoes = 1000000;
    world->AddPlugin(echo);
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
    world->AddPlugin(new BlockLog("p", &log));
    Ragdoll* a = AddFighter(0.0f, -1);
    Ragdoll* b = AddFighter(3.0f, -2);
    log.clear();
    a->BeBlocked(b->bone, b2Vec2(1.5f, 3.0f));
    EXPECT_EQ(log, std::vector<std::string>{"p block"});
}

}  // namespace
