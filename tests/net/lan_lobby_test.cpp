// The LAN lobby as the main screen's mode: what it answers before a room exists, and how it
// hands over to the versus host and joiner it builds.

#include "LanRig.h"

#include "tests/fighters/ragdoll_scene.h"

#include "modes/GameProcessDelegate.h"
#include "net/modes/LanLaunch.h"
#include "net/modes/MultiplayerGame.h"
#include "net/modes/versus/VersusGameClient.h"
#include "net/modes/versus/VersusGameServer.h"
#include "platform/net/MemoryNetwork.h"

#include <gtest/gtest.h>

namespace {

class Screen : public GameProcessDelegate {
public:
    void ChangeGameSpeed(float s) override { speeds.push_back(s); }
    void SwitchGame(ProcessMode) override {}
    void GameOver() override {}
    void GameEnd() override {}
    void GameLost() override {}
    bool IsRelaxTime() override { return false; }
    void DelayAds(float) override {}
    void ShowInterstitial() override {}
    void* GetExtendVariable(ExtendVariable) override { return nullptr; }
    std::vector<float> speeds;
};

class LanLobby : public ragdoll_test::RagdollScene {
protected:
    LanLobby()
    {
        LAN_LAUNCH = LanLaunch();
        context->setting = nullptr;
        auto* bone = new RDBone();
        bone->CreateRagdollBone(physics, b2Vec2(0.0f, 8.0f), 2.0f, physics->NextGroup(), RDBoneDef());
        bone->health = bone->maxHealth = 1000.0f;
        player = new Ragdoll(bone);
        player->SetSkin(new RDSkin());
        world->AddRagdoll(player);
        lobby = new MultiplayerGame();
        lobby->socketLayer = &machine;
        lobby->processDelegate = &screen;
        lobby->physicWorld = physics;
        lobby->ragdollWorld = world;
        lobby->playerRagdoll = player;
        world->worldDelegate = lobby->WorldDelegate();
    }
    ~LanLobby() override
    {
        world->worldDelegate = nullptr;
        delete lobby;
        LAN_LAUNCH = LanLaunch();
        lanrig::DrainSafeDelete();
    }

    MemoryNetwork network;
    MemoryHost machine{network, "192.168.77.1"};
    Screen screen;
    Ragdoll* player = nullptr;
    MultiplayerGame* lobby = nullptr;
};

TEST_F(LanLobby, WithoutARoomItAddsNoPlayTimeOffersNothingAndRunsAtSpeedOne)
{
    lobby->InitProcess();
    EXPECT_EQ(lobby->GetTimeTick(), 0);
    EXPECT_TRUE(lobby->GetGems().empty());
    EXPECT_FALSE(lobby->IsAllowWeapon());
    EXPECT_TRUE(lobby->IsPausable());
    ASSERT_FALSE(screen.speeds.empty());
    EXPECT_FLOAT_EQ(screen.speeds.back(), 1.0f);
    // A speed chosen while the lobby shows is kept for the room, not applied.
    lobby->SetGameSpeed(1.5f);
    EXPECT_FLOAT_EQ(screen.speeds.back(), 1.0f);
    lobby->DidCreateNewServer(NetModeVersus, {50, 50});
    EXPECT_EQ(lobby->lobbyClient, nullptr) << "the lobby part has ended";
    auto* host = dynamic_cast<VersusGameServer*>(lobby->modeProcess);
    ASSERT_NE(host, nullptr);
    EXPECT_FLOAT_EQ(screen.speeds[screen.speeds.size() - 2], 1.5f) << "ending the lobby gives the speed back";
    EXPECT_EQ(host->healthLevel, 50);
    EXPECT_EQ(host->strengthLevel, 50);
    EXPECT_FLOAT_EQ(host->ownFighter->bone->maxHealth, 2370.0f);
    EXPECT_FLOAT_EQ(host->ownFighter->bone->strength, 197.0f);
    EXPECT_TRUE(lobby->IsPausable()) << "a host can pause";
    // Calls reach the room: the host counts play time once its fight has started.
    EXPECT_EQ(lobby->GetTimeTick(), 0);
    host->DidPlayGame();
    EXPECT_EQ(lobby->GetTimeTick(), 1);
}

TEST_F(LanLobby, JoiningBuildsTheJoinerAndTheGameCannotBePaused)
{
    lobby->InitProcess();
    lobby->DidJoinServer(ServerInfo("192.168.77.5", NET_API_VERSION, "1,6"));
    auto* joiner = dynamic_cast<VersusGameClient*>(lobby->modeProcess);
    ASSERT_NE(joiner, nullptr);
    EXPECT_EQ(joiner->hostAddress, "192.168.77.5");
    EXPECT_FALSE(lobby->IsPausable());
}

TEST_F(LanLobby, RoomsOfOtherModesBuildNothing)
{
    lobby->InitProcess();
    lobby->DidJoinServer(ServerInfo("192.168.77.5", NET_API_VERSION, "7,6"));
    EXPECT_EQ(lobby->modeProcess, nullptr);
    lobby->Update();
}

TEST_F(LanLobby, TheCommandLineOpensItsRoomOnceARun)
{
    LAN_LAUNCH.host = true;
    LAN_LAUNCH.levels[0] = 3;
    LAN_LAUNCH.startWithJoiners = 2;
    lobby->InitProcess();
    auto* host = dynamic_cast<VersusGameServer*>(lobby->modeProcess);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->healthLevel, 3);
    EXPECT_EQ(host->startWithJoiners, 2);
    EXPECT_TRUE(LAN_LAUNCH.used);

    // The next lobby of the run (back from a room) waits for the player.
    world->worldDelegate = nullptr;
    delete lobby;
    lobby = new MultiplayerGame();
    lobby->socketLayer = &machine;
    lobby->processDelegate = &screen;
    lobby->physicWorld = physics;
    lobby->ragdollWorld = world;
    lobby->playerRagdoll = player;
    world->worldDelegate = lobby->WorldDelegate();
    lobby->InitProcess();
    lobby->Update();
    EXPECT_EQ(lobby->modeProcess, nullptr);
}

}  // namespace
