// A host battle of two fighters replicated to a joiner over the in-memory network.

#include "FighterReplicaScene.h"
#include "LanRig.h"

#include "net/replication/NetClient.h"
#include "net/replication/NetServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

namespace {

using fighter_replica::FighterReplicaScene;

// Keeps the host's item list in step with the world at each snapshot and counts the snapshots.
// Joining, leaving and player actions need no answer in this test.
class HostMode : public NetServerDelegate {
public:
    // The world is held as a reference to the fixture's pointer, so the delegate follows it if the
    // fixture points it at another world.
    HostMode(NetItemManager& items, RagdollWorld*& world) : items(items), world(world) {}
    void WelcomeNewPlayer(int) override {}
    void GoodbyePlayer(int) override {}
    void ActionFromPlayer(int, char*) override {}
    void WillSendSnapshot() override
    {
        ++snapshots;
        items.ConfirmSources(world);
    }
    NetItemManager& items;
    RagdollWorld*& world;
    int snapshots = 0;
};

// Builds a fighter replica for each new fighter record, as the joiner modes do.
class JoinerMode : public NetClientDelegate {
public:
    explicit JoinerMode(std::function<NetRagdoll*(int)> make) : make(std::move(make)) {}
    NetObject* CreateNetObject(NetData const& record) override
    {
        // The header's second int is the kind of object and its first the object id. Other kinds
        // get no replica.
        if (record.ints[1] != NetObjectFighter)
            return nullptr;
        NetRagdoll* replica = make(record.ints[0]);
        // The record that announces the fighter is applied at once, so a new replica starts in the
        // host's pose.
        replica->ApplyNetData(record);
        // These pointers are only for looking at; the list does not own the replicas.
        made.push_back(replica);
        return replica;
    }
    void DestroyNetObject(NetObject*) override { ++destroyed; }
    std::function<NetRagdoll*(int)> make;
    std::vector<NetRagdoll*> made;
    int destroyed = 0;
};

class FighterReplication : public FighterReplicaScene, protected lanrig::HostAndJoiner {};

TEST_F(FighterReplication, JoinerPosesFollowTheHostWithinThePlaybackDelay)
{
    // The fighters are added to the server before the joiner connects, so they belong to the
    // battle it joins.
    NetRagdoll* fighters[2] = {HostFighter(-4.0f, -1, 9.0f), HostFighter(4.0f, -2, 7.0f)};
    HostMode hostMode(hostItems, world);
    // The delegate is declared before the server that points to it, so it outlives the server. The
    // joiner's mode below follows the same order.
    auto server = std::make_unique<NetServer>(&hostMode, hostMachine);
    for (NetRagdoll* fighter : fighters)
        server->AddObject(fighter);
    ASSERT_TRUE(server->server->Start());

    JoinerMode joinerMode([this](int id) { return JoinerFighter(id); });
    auto joiner = std::make_unique<NetClient>(&joinerMode, joinerMachine);
    ASSERT_TRUE(lanrig::JoinHost(*server, *joiner));

    // Where each host fighter's hip was in the last frames: the playback delay is at most the
    // jitter buffer's reset lag (about 21 frames) plus a snapshot period or two.
    constexpr size_t kWindow = 30;
    std::deque<b2Vec2> history[2];
    b2Vec2 const start = fighters[0]->GetBone()->Hip()->GetPosition();
    float travelled = 0.0f;
    int checked = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // They fall, land, and one strikes at the other now and then.
        if (frame % 40 == 20)
            fighters[0]->Attack(ATTACK_RIGHT_HAND, fighters[1]->GetBone()->Head()->GetPosition(), 1.0f, false);
        // The order within a frame matters: the world moves, the item list follows, the server
        // sends, and only then is the host's position noted and the joiner allowed to read.
        Tick();
        hostItems.Update(world);
        server->Update(1.0f);
        travelled = std::max(travelled, (fighters[0]->GetBone()->Hip()->GetPosition() - start).Length());
        for (int i = 0; i < 2; ++i) {
            // Positions are also stored during the warm-up frames, so the window of 30 is full
            // when checking starts at frame 60.
            history[i].push_back(fighters[i]->GetBone()->Hip()->GetPosition());
            if (history[i].size() > kWindow)
                history[i].pop_front();
        }
        // What the host sent this frame has arrived before the joiner's frame reads it.
        ASSERT_TRUE(lanrig::Delivered(network)) << "frame " << frame;
        joiner->ListenData(1.0f);
        // Frames 60 to 239 with two fighters allow 360 checks. The demand for more than 300 leaves
        // some room for a replica that is made late.
        if (frame < 60 || joinerMode.made.size() != 2)
            continue;
        for (int i = 0; i < 2; ++i) {
            NetObject* shown = joiner->FindNetObject(fighters[i]->objectId);
            ASSERT_NE(NetRagdoll::FromObject(shown), nullptr);
            b2Vec2 const at = NetRagdoll::FromObject(shown)->GetBone()->Hip()->GetPosition();
            // The limits start inverted, so the first stored point sets all four. A pose glided
            // between two stored points lies inside their box, so no exact delay has to be known;
            // the 0.01 margin takes up rounding.
            float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
            for (b2Vec2 const& p : history[i]) {
                lowX = std::min(lowX, p.x);
                highX = std::max(highX, p.x);
                lowY = std::min(lowY, p.y);
                highY = std::max(highY, p.y);
            }
            EXPECT_TRUE(at.x >= lowX - 0.01f && at.x <= highX + 0.01f && at.y >= lowY - 0.01f && at.y <= highY + 0.01f)
                << "frame " << frame << " fighter " << i << " shown at (" << at.x << ", " << at.y << "), host within x "
                << lowX << ".." << highX << " y " << lowY << ".." << highY;
            ++checked;
        }
    }
    ASSERT_EQ(joinerMode.made.size(), 2u);
    EXPECT_GT(checked, 300);
    EXPECT_GT(travelled, 2.0f) << "the host's fight must move for the test to mean anything";

    // The host holds still: the replicas come to its exact pose within the delay.
    bool const settled = lanrig::PumpUntil(
        [&] {
            // Nothing calls Tick here, so the host's pose stands still while the pump keeps both
            // ends talking. Rounding to three decimals can put a point off by about 0.0007, which
            // is within the 0.001 asked for.
            for (NetRagdoll* fighter : fighters) {
                auto* shown = NetRagdoll::FromObject(joiner->FindNetObject(fighter->objectId));
                b2Vec2 const d = shown->GetBone()->Head()->GetPosition() - fighter->GetBone()->Head()->GetPosition();
                if (d.Length() > 0.001f)
                    return false;
            }
            return true;
        },
        [&] {
            server->Update(1.0f);
            joiner->ListenData(1.0f);
        });
    EXPECT_TRUE(settled);
    // The replicas are listed in the order they were made, which need not be the order of the
    // host's fighters, so they are paired by object id.
    for (int i = 0; i < 2; ++i)
        ExpectSamePose(fighters[i], joinerMode.made[i]->objectId == fighters[i]->objectId ? joinerMode.made[i]
                                                                                          : joinerMode.made[1 - i],
                       0.0006f, "held still");
    // Checked before the joiner is torn down, so that nothing its end may destroy can enter the
    // count.
    EXPECT_EQ(joinerMode.destroyed, 0);
    EXPECT_GT(hostMode.snapshots, 100);

    // Both ends are taken down while their delegates and the fixture still exist, and the drain
    // comes after both, so it covers what they leave behind.
    joiner.reset();
    server.reset();
    EXPECT_TRUE(lanrig::DrainSafeDelete());
}

}  // namespace
