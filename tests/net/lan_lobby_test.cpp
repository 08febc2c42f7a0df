// The LAN lobby as the main screen's mode: what it answers before a room exists, how it
// floats the player's fighter, and how it hands over to the host and joiner it builds.

#include "LanRig.h"

#include "tests/fighters/ragdoll_scene.h"

#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "modes/GameProcessDelegate.h"
#include "modes/shared/FloatingFighter.h"
#include "platform/net/NetAddress.h"
#include "net/transport/UDPData.h"
#include "net/transport/NetPorts.h"
#include "net/lobby/ServerItem.h"
#include "net/lobby/ServerList.h"
#include "net/modes/coop/CoopWaveClient.h"
#include "net/modes/coop/CoopWaveServer.h"
#include "tests/net/LobbyToasts.h"
#include "net/modes/LanLaunch.h"
#include "net/modes/MultiplayerGame.h"
#include "net/modes/versus/VersusGameClient.h"
#include "net/modes/versus/VersusGameServer.h"
#include "platform/net/MemoryNetwork.h"
#include "scene/BattleScene.h"
#include "world_plugins/hit/RDWPDamageEffect.h"
#include "world_plugins/hit/ScoreEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

// A host on the in-memory network that announces a room with the bytes a real one
// broadcasts; the memory network delivers no broadcasts, so they go to the lobby's machine.
class Announcer {
public:
    Announcer(MemoryNetwork& network, char const* address) : machine_(network, address)
    {
        socket_ = machine_.OpenDatagram(0);
        if (socket_)
            socket_->AllowBroadcast();
    }
    void Announce(char const* payload, int version = NET_API_VERSION)
    {
        std::string const bytes = lanrig::Packed(lanrig::Message(DiscoveryBroadcast, {version}), payload);
        NetAddress to;
        NetAddress::ParseIp("192.168.77.1", to.ip);
        to.port = kReliablePort;
        if (socket_)
            socket_->SendTo(to, bytes.data(), bytes.size());
    }

private:
    MemoryHost machine_;
    std::unique_ptr<DatagramSocket> socket_;
};

// Keeps the speeds the lobby tells the main screen.
class Screen : public lanrig::QuietScreen {
public:
    void ChangeGameSpeed(float s) override { speeds.push_back(s); }
    std::vector<float> speeds;
};

class LanLobby : public ragdoll_test::RagdollScene {
protected:
    LanLobby()
    {
        LAN_LAUNCH = LanLaunch();
        context->setting = nullptr;
        auto bone = std::make_unique<RDBone>();
        bone->CreateRagdollBone(physics, b2Vec2(0.0f, 8.0f), 2.0f, physics->NextGroup(), RDBoneDef());
        bone->ResetHealth(1000.0f);
        player = new Ragdoll(std::move(bone));
        player->SetSkin(std::make_unique<RDSkin>());
        world->AddRagdoll(std::unique_ptr<Ragdoll>(player));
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

    // One tick in the game's order: the mode, the physics, the fighters, then the timers.
    void Frame()
    {
        lobby->Update();
        physics->Update();
        world->Update(context);
        GameActionManager::Process();
        context->input->ResetInput();
    }

    // A battle scene over the fixture's world whose map has its fixed point at `fixed`.
    void WithScene(b2Vec2 fixed)
    {
        scene = std::make_unique<BattleScene>(nullptr, physics, world);
        scene->fixedPoint = fixed;
        lobby->battleScene = scene.get();
    }

    MemoryNetwork network;
    MemoryHost machine{network, "192.168.77.1"};
    Screen screen;
    Ragdoll* player = nullptr;
    std::unique_ptr<BattleScene> scene;  // after the lobby, which may change its map back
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
    EXPECT_FLOAT_EQ(host->ownFighter->bone->MaxHealth(), 2370.0f);
    EXPECT_FLOAT_EQ(host->ownFighter->bone->Strength(), 197.0f);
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

// The creation dialog's choice, passed on by the room list, builds the host of that kind with
// the dialog's two levels, and the list fades out.
TEST_F(LanLobby, TheCreationDialogsRoomIsHostedFromTheList)
{
    lobby->InitProcess();
    lobby->roomList->DidSelectServerMode(NetModeCoopWave, {3, 7});
    auto* host = dynamic_cast<CoopWaveServer*>(lobby->modeProcess);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(dynamic_cast<CoopExtremeServer*>(host), nullptr);
    EXPECT_EQ(host->enemyLevel, 3);
    EXPECT_EQ(host->playerLevel, 7);
    EXPECT_EQ(lobby->lobbyClient, nullptr);
    EXPECT_NE(lobby->roomList->hideFade, 0) << "the list fades out";
    lobby->Update();
}

// A room this build cannot play never ends the lobby: the list stays, still taking rooms.
TEST_F(LanLobby, ARoomOfAnUnknownModeMapOrVersionLeavesTheLobbyOpen)
{
    lobby->InitProcess();
    for (ServerInfo const& room : {ServerInfo("192.168.77.5", NET_API_VERSION, "0,6"),
                                   ServerInfo("192.168.77.5", NET_API_VERSION, "4,6"),
                                   ServerInfo("192.168.77.5", NET_API_VERSION, "1,-1"),
                                   ServerInfo("192.168.77.5", NET_API_VERSION, "1,12"),
                                   ServerInfo("192.168.77.5", 51, "1,6")}) {
        SCOPED_TRACE(room.gameMode * 100 + room.mapId);
        lobby->DidJoinServer(room);
        EXPECT_EQ(lobby->modeProcess, nullptr);
        EXPECT_NE(lobby->lobbyClient, nullptr) << "still listening";
        EXPECT_EQ(lobby->roomList->hideFade, 0) << "the list does not fade";
        EXPECT_TRUE(lobby->IsPausable());
    }
    lobby->Update();
}

TEST_F(LanLobby, RoomsHeardOnTheNetworkAreListedAndASilentHostExpires)
{
    Announcer first(network, "192.168.77.5");
    Announcer second(network, "192.168.77.6");
    lobby->InitProcess();
    ServerList* list = lobby->roomList;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->visible);
    first.Announce("1,6");
    ASSERT_TRUE(lanrig::PumpUntil([&] { return list->rooms.size() == 1; }, [&] { Frame(); }));
    second.Announce("2,4");
    ASSERT_TRUE(lanrig::PumpUntil([&] { return list->rooms.size() == 2; }, [&] { Frame(); }));
    ASSERT_NE(list->selected, nullptr);
    EXPECT_EQ(list->selected->room.address, "192.168.77.5") << "the first room heard is selected";
    EXPECT_EQ(list->rooms[1]->room.gameMode, NetModeCoopWave);

    // Only the second host goes on announcing, twice per room lifetime and more.
    for (int frame = 0; frame < 240; ++frame) {
        if (frame % 10 == 0) {
            second.Announce("2,4");
            // Heard before the lobby's frame looks, however late the listener's thread runs.
            ASSERT_TRUE(lanrig::Delivered(network));
        }
        Frame();
    }
    ASSERT_EQ(list->rooms.size(), 1u);
    EXPECT_EQ(list->rooms[0]->room.address, "192.168.77.6");
    EXPECT_EQ(list->selected, list->rooms[0]) << "the remaining room takes the selection";
}

TEST_F(LanLobby, JoiningARoomOfAnotherVersionIsRefusedWithItsMessage)
{
    lobby_toasts::LobbyToasts toasts;
    Announcer old(network, "192.168.77.5");
    lobby->InitProcess();
    old.Announce("1,6", 51);
    ServerList* list = lobby->roomList;
    ASSERT_TRUE(lanrig::PumpUntil([&] { return !list->rooms.empty(); }, [&] { Frame(); }));
    EXPECT_FALSE(ServerItem::IsJoinable(list->selected->room));
    list->ButtonClickEventHandler(list->joinButton);
    EXPECT_EQ(toasts.Texts(), std::vector<std::string>{"API does not match\nPlease update to newest version"});
    EXPECT_EQ(lobby->modeProcess, nullptr);
    EXPECT_NE(lobby->lobbyClient, nullptr);
}

// The joiner is built for the kind of room the named host announces, not taken for versus.
TEST_F(LanLobby, JoiningTheCommandLinesAddressWaitsForItsAnnouncement)
{
    LAN_LAUNCH.join = true;
    LAN_LAUNCH.joinAddress = "192.168.77.6";
    Announcer other(network, "192.168.77.5");
    Announcer named(network, "192.168.77.6");
    lobby->InitProcess();
    EXPECT_EQ(lobby->modeProcess, nullptr) << "nothing known of the room yet";
    other.Announce("1,6");
    ASSERT_TRUE(lanrig::PumpUntil([&] { return !lobby->roomList->rooms.empty(); }, [&] { Frame(); }));
    EXPECT_EQ(lobby->modeProcess, nullptr) << "another host's room is not joined";
    // A first announcement of the named host that cannot be used (a mode this build does not
    // play) is passed over; the run keeps listening for that host.
    named.Announce("7,3");
    ASSERT_TRUE(lanrig::PumpUntil([&] { return lobby->roomList->rooms.size() == 2; }, [&] { Frame(); }));
    EXPECT_EQ(lobby->modeProcess, nullptr);
    named.Announce("2,3");
    ASSERT_TRUE(lanrig::PumpUntil([&] { return lobby->modeProcess != nullptr; }, [&] { Frame(); }));
    auto* joiner = dynamic_cast<CoopWaveClient*>(lobby->modeProcess);
    ASSERT_NE(joiner, nullptr);
    EXPECT_EQ(joiner->hostAddress, "192.168.77.6");
    EXPECT_FALSE(lobby->IsPausable());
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

// Each part's place relative to the hip, as seen from the hip.
std::vector<b2Vec2> PoseOf(RDBone const* body)
{
    std::vector<b2Vec2> out;
    for (b2Body* part : body->Bodies())
        out.push_back(part->GetPosition() - body->Hip()->GetPosition());
    return out;
}

// The fighter hangs over the map's fixed point in the floating pose, stunned for good, and
// bobs 4.2 units up by about +-0.7 (a little over the smooth +-0.675, as the swing is stepped
// frame by frame) with a period of 180 frame units without falling.
TEST_F(LanLobby, TheFighterFloatsInTheFloatingPoseOverTheFixedPoint)
{
    b2Vec2 const fixed(6.0f, 2.0f);
    WithScene(fixed);
    player->bone->Hip()->SetLinearVelocity(b2Vec2(0.0f, -20.0f));
    lobby->InitProcess();
    RDBone* body = player->bone;
    EXPECT_GE(body->PainTimer(), 1e9f) << "stunned";
    EXPECT_EQ(body->Striker(), nullptr) << "no attack under way";
    // The same pose on a fighter built in it, far away.
    auto model = std::make_unique<RDBone>();
    model->CreateRagdollBone(physics, b2Vec2(-60.0f, 30.0f), 2.0f, physics->NextGroup(), FloatingFighter::Pose());
    std::vector<b2Vec2> const want = PoseOf(model.get());
    std::vector<b2Vec2> const got = PoseOf(body);
    model.reset();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f);
    }
    EXPECT_NEAR(body->Hip()->GetPosition().y, fixed.y + 3.0f, 1e-3f) << "first put 3 units up";

    float low = 1e9f;
    float high = -1e9f;
    float lowAt = 0.0f;
    float const height = fixed.y + MultiplayerGame::kFloatHeight;
    for (int frame = 1; frame <= 360; ++frame) {
        // Where the lobby holds the hip, then where one step of the world leaves it.
        lobby->Update();
        b2Vec2 const hip = body->Hip()->GetPosition();
        float const rise = hip.y - height;
        ASSERT_NEAR(hip.x, fixed.x, 1e-3f) << frame;
        ASSERT_LT(std::fabs(rise), 0.75f) << frame;
        physics->Update();
        world->Update(context);
        GameActionManager::Process();
        ASSERT_LT((body->Hip()->GetPosition() - hip).Length(), 0.1f) << "does not fall, frame " << frame;
        if (rise < low) {
            low = rise;
            lowAt = static_cast<float>(frame);
        }
        high = std::max(high, rise);
    }
    EXPECT_LT(low, -0.6f) << "bobs down";
    EXPECT_GT(high, 0.6f) << "and up";
    EXPECT_NEAR(std::fmod(lowAt, 180.0f), 45.0f, 5.0f) << "lowest a quarter period in";
    EXPECT_GE(body->PainTimer(), 1e9f - 400.0f) << "the stun holds";
    EXPECT_GT(body->Head()->GetPosition().y, body->Hip()->GetPosition().y) << "still upright, not lying";
}

// Nothing of the float moves while the game is paused, and it goes on afterwards.
TEST_F(LanLobby, ThePausedGameLeavesTheFighterWhereItIs)
{
    WithScene(b2Vec2(0.0f, 2.0f));
    lobby->InitProcess();
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    context->paused = true;
    RDBone* body = player->bone;
    body->SetPosition(b2Vec2(10.0f, 20.0f));
    body->Hip()->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
    float const offset = lobby->hover.offset;
    float const speed = lobby->hover.speed;
    for (int frame = 0; frame < 20; ++frame) {
        lobby->Update();
        GameActionManager::Process();
    }
    EXPECT_EQ(body->Hip()->GetPosition(), b2Vec2(10.0f, 20.0f));
    EXPECT_EQ(body->Hip()->GetLinearVelocity(), b2Vec2(1.0f, 0.0f));
    EXPECT_EQ(lobby->hover.offset, offset);
    EXPECT_EQ(lobby->hover.speed, speed) << "the lobby's tweens stop too";
    context->paused = false;
    Frame();
    EXPECT_NEAR(body->Hip()->GetPosition().x, 0.0f, 0.05f) << "held again";
    EXPECT_NE(lobby->hover.speed, speed);
}

// The film cover is held shown while the lobby lasts and fades out with it; the float and
// the timers stop with the lobby part.
TEST_F(LanLobby, TheFilmCoverIsHeldUntilTheLobbyEnds)
{
    WithScene(b2Vec2(0.0f, 2.0f));
    lobby->InitProcess();
    scene->StopFilmCover(true);
    Frame();
    EXPECT_EQ(scene->filmCover->opacity, 1.0f);
    EXPECT_EQ(scene->filmStartAction, 0);
    EXPECT_EQ(scene->filmStopAction, 0);

    lobby->DidCreateNewServer(NetModeVersus, {1, 1});
    ASSERT_NE(lobby->modeProcess, nullptr);
    EXPECT_NE(scene->filmStopAction, 0) << "fading out";
    EXPECT_EQ(lobby->hover.tween, 0);
    EXPECT_EQ(lobby->pollTimer, 0);
    EXPECT_EQ(lobby->listenRetryTimer, 0);
    float const speed = lobby->hover.speed;
    for (int frame = 0; frame < 40; ++frame)
        Frame();
    EXPECT_LT(scene->filmCover->opacity, 1.0f) << "no longer held";
    EXPECT_EQ(lobby->hover.speed, speed) << "the float's swing has stopped";
}

// The damage numbers are in the world's list while the lobby lives, report through the world,
// and are gone (not left dangling) once it is deleted.
TEST_F(LanLobby, TheDamageNumbersLiveAsLongAsTheLobby)
{
    size_t const before = world->Plugins().size();
    lobby->InitProcess();
    RDWPDamageEffect* numbers = lobby->damageEffect;
    ASSERT_NE(numbers, nullptr);
    ASSERT_NE(numbers->scoreEffect, nullptr);
    EXPECT_EQ(world->Plugins().size(), before + 1);
    EXPECT_EQ(world->Plugins().back(), numbers) << "appended";
    EXPECT_EQ(numbers->delegate, static_cast<RDWPDelegate*>(world));
    world->RagdollBeAttacked(player, player->bone->Head(), 12.0f, b2Vec2(1.0f, 0.0f), HIT_NORMAL, nullptr);
    EXPECT_EQ(numbers->scoreEffect->items.size(), 1u) << "a hit shows its number";

    world->worldDelegate = nullptr;
    delete lobby;
    lobby = nullptr;
    EXPECT_EQ(world->Plugins().size(), before);
    EXPECT_EQ(std::count(world->Plugins().begin(), world->Plugins().end(), numbers), 0);
    // The world goes on hitting and drawing with what is left.
    world->RagdollBeAttacked(player, player->bone->Head(), 12.0f, b2Vec2(1.0f, 0.0f), HIT_NORMAL, nullptr);
    physics->Update();
    world->Update(context);
    world->Draw(context->graphic);
}

// The arrows toward fighters out of sight come only with the room, not in the lobby.
TEST_F(LanLobby, TheBotPointerIsDrawnOnceARoomRuns)
{
    AddFighter(300.0f, physics->NextGroup());
    lobby->InitProcess();
    auto arrows = [&] {
        ClearDrawn();
        lobby->SufDrawLayer(context->graphic);
        std::vector<std::string> const drawn = DrawnPictures();
        return std::count(drawn.begin(), drawn.end(), std::string("game_images/bot_pointer"));
    };
    EXPECT_EQ(arrows(), 0);
    lobby->DidCreateNewServer(NetModeVersus, {1, 1});
    ASSERT_NE(lobby->modeProcess, nullptr);
    EXPECT_GE(arrows(), 1);
}

}  // namespace
