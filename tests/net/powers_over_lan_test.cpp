// A host's power-up and teleports, a bot's among them, reaching a joiner over the in-memory
// network through the replication layer: each shown once, the bot's control made after its
// fighter.

#include "FighterReplicaScene.h"
#include "LanRig.h"

#include "app/data/GameSoundManager.h"
#include "fighters/control/RDControlAI.h"
#include "net/replication/NetClient.h"
#include "net/replication/NetServer.h"
#include "net/objects/bots/NetBotControl.h"
#include "net/objects/bots/NetBotControlManager.h"
#include "net/objects/power/NetPowerItem.h"
#include "net/objects/power/NetPowerManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using fighter_replica::FighterReplicaScene;

class HostMode : public NetServerDelegate {
public:
    void WelcomeNewPlayer(int) override {}
    void GoodbyePlayer(int) override {}
    void ActionFromPlayer(int, char*) override {}
};

// Fighter replicas with switched-off bodies, a power item for each player fighter, and a
// bot control for each kind-3 object, as the joiner modes make them.
class JoinerMode : public NetClientDelegate {
public:
    JoinerMode(std::function<NetRagdoll*(int)> make, NetPowerManager& powers) : make(std::move(make)), powers(powers) {}
    NetObject* CreateNetObject(NetData const& record) override
    {
        if (record.ints[1] == NetObjectBotControl) {
            NetBotControl* control = NetBotControl::CreateReplica(record, client);
            if (control != nullptr)
                controls.push_back(control);
            return control;
        }
        if (record.ints[1] != NetObjectFighter)
            return nullptr;
        NetRagdoll* replica = make(record.ints[0]);
        for (b2Body* body : replica->bone->Bodies())
            body->SetEnabled(false);
        replica->ApplyNetData(record);
        if (record.ints.size() > 3 && record.ints[3] == 1)
            powers.AddPlayer(replica);
        fighters.push_back(replica);
        return replica;
    }
    std::function<NetRagdoll*(int)> make;
    NetPowerManager& powers;
    NetClient* client = nullptr;
    std::vector<NetRagdoll*> fighters;
    std::vector<NetBotControl*> controls;
};

class PowersOverLan : public FighterReplicaScene, protected lanrig::HostAndJoiner {};

TEST_F(PowersOverLan, APowerUpAndTwoTeleportsAreEachShownOnceOnTheJoiner)
{
    NetRagdoll* player = HostFighter(-10.0f, -1);
    NetRagdoll* bot = HostFighter(10.0f, -2);
    bot->type = 2;
    auto made = std::make_unique<RDControlAI>(context);
    auto* ai = made.get();
    bot->SetControl(std::move(made));
    HostMode hostMode;
    auto server = std::make_unique<NetServer>(&hostMode, hostMachine);
    NetPowerManager hostPowers;
    server->AddObject(player);
    hostPowers.AddPlayer(player);
    server->AddObject(bot);
    NetBotControlManager bots(server.get());
    bots.Add(bot);
    ASSERT_TRUE(server->server->Start());

    NetPowerManager joinerPowers;
    JoinerMode joinerMode([this](int id) { return JoinerFighter(id); }, joinerPowers);
    auto joiner = std::make_unique<NetClient>(&joinerMode, joinerMachine);
    joinerMode.client = joiner.get();
    joiner->connected = joiner->client->Connect("192.168.77.1");
    ASSERT_TRUE(joiner->connected);

    // One game frame on each side.
    auto frame = [&] {
        hostPowers.Update();
        bots.Update(context);
        server->Update(1.0f);
        // What the host sent this frame has arrived before the joiner's frame reads it.
        ASSERT_TRUE(lanrig::Delivered(network));
        joiner->ListenData(1.0f);
        joinerPowers.Update();
        for (NetBotControl* control : joinerMode.controls)
            control->Update(context);
    };
    ASSERT_TRUE(lanrig::PumpUntil([&] { return joinerMode.controls.size() == 1; }, frame));
    ASSERT_EQ(joinerMode.fighters.size(), 2u);
    NetRagdoll* shownBot = NetRagdoll::FromObject(joiner->FindNetObject(bot->objectId));
    ASSERT_NE(shownBot, nullptr);
    EXPECT_EQ(shownBot->control.get(), joinerMode.controls[0]);
    ASSERT_EQ(joinerPowers.items.size(), 1u);  // the player only
    NetPowerItem* shownPowers = joinerPowers.items[0];

    player->bone->SetMana(1000.0f);
    ASSERT_TRUE(hostPowers.PowerUp(player));
    ASSERT_TRUE(hostPowers.ToggleTeleport(player));
    ASSERT_TRUE(hostPowers.Teleport(player, player->GetPosition() + b2Vec2(25.0f, 0.0f)));
    ai->justTeleported = true;
    frame();
    ai->justTeleported = false;
    ASSERT_TRUE(lanrig::PumpUntil(
        [&] { return shownPowers->auraShown && Played("teleport") >= 3 && !joinerMode.controls[0]->teleportEffects.empty(); },
        frame));
    // Let every snapshot still in flight play out.
    for (int i = 0; i < 90; ++i)
        frame();
    // Host and joiner each played the player's arrival once; the bot's streaks once.
    EXPECT_EQ(Played("teleport"), 3);
    EXPECT_EQ(Played("aura_start"), 2);
    EXPECT_EQ(shownPowers->teleportEffects.size(), 2u);
    EXPECT_EQ(joinerMode.controls[0]->teleportEffects.size(), 2u);
    EXPECT_NEAR(shownPowers->fighter->GetPosition().x, player->GetPosition().x, 0.01f);

    joiner.reset();
    server.reset();
    EXPECT_TRUE(lanrig::DrainSafeDelete());
}

}  // namespace
