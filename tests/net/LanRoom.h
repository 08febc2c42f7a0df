#pragma once

// A LAN room in one process: the real host and joiner modes, each phone with a battle of its
// own (physics world, ragdoll world, the lobby's floating fighter), over the in-memory
// network. The versus and co-op room tests build on it.

#include "LanRig.h"

#include "tests/fighters/ragdoll_scene.h"

#include "app/ui/GameActionManager.h"
#include "app/ui/SafeDelete.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDBoneDef.h"
#include "fighters/body/RDSkin.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/GameProcessDelegate.h"
#include "net/modes/LanJoinerRoom.h"
#include "net/replication/NetClient.h"
#include "net/replication/NetObject.h"
#include "net/transport/UDPClient.h"
#include "net/transport/UDPData.h"
#include "net/objects/NetRagdoll.h"
#include "platform/net/MemoryNetwork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace lan_room {

// Every room's host is at this address; joiners and raw peers take others of its network.
inline constexpr char kHostAddress[] = "192.168.77.1";

class FakeScreen : public GameProcessDelegate {
public:
    void ChangeGameSpeed(float s) override { speed = s; }
    void SwitchGame(ProcessMode mode) override { switches.push_back(mode); }
    void GameOver() override {}
    void GameEnd() override {}
    void GameLost() override { ++lost; }
    bool IsRelaxTime() override { return false; }
    void DelayAds(float frames) override { delayedAds += frames; }
    void ShowInterstitial() override {}
    void* GetExtendVariable(ExtendVariable) override { return nullptr; }
    float speed = 1.0f;
    std::vector<ProcessMode> switches;
    float delayedAds = 0.0f;
    int lost = 0;
};

// The lobby's own fighter, in world, that a mode's own fighter takes the place of.
inline Ragdoll* LobbyFighter(PhysicWorld* physics, RagdollWorld* world)
{
    auto bone = std::make_unique<RDBone>();
    bone->CreateRagdollBone(physics, b2Vec2(0.0f, 8.0f), 2.0f, physics->NextGroup(), RDBoneDef());
    bone->ResetHealth(1000.0f);
    auto* fighter = new Ragdoll(std::move(bone));
    fighter->SetSkin(std::make_unique<RDSkin>());
    world->AddRagdoll(std::unique_ptr<Ragdoll>(fighter));
    return fighter;
}

// One joiner phone: its machine on the network, its battle, its lobby fighter and the joiner
// mode (made by the caller for this phone's screen, owned here), not yet initialised.
template <class Mode>
struct JoinerPhone {
    template <class Make>
    JoinerPhone(MemoryNetwork& network, char const* address, Make const& make) : machine(network, address)
    {
        lobby = LobbyFighter(&physics, &world);
        mode = make(&screen);
        mode->socketLayer = &machine;
        mode->physicWorld = &physics;
        mode->ragdollWorld = &world;
        mode->playerRagdoll = lobby;
        world.worldDelegate = mode->WorldDelegate();
    }
    ~JoinerPhone()
    {
        world.worldDelegate = nullptr;
        delete mode;
    }
    JoinerPhone(JoinerPhone const&) = delete;
    JoinerPhone& operator=(JoinerPhone const&) = delete;

    // The fighters the joiner shows (its own among them), of one ragdoll type or of any.
    int Replicas(int type) const
    {
        int n = 0;
        for (NetObject* object : mode->room->netClient->replicas) {
            NetRagdoll* fighter = NetRagdoll::FromObject(object);
            n += fighter != nullptr && (type < 0 || fighter->type == type) ? 1 : 0;
        }
        return n;
    }
    int Fighters() const { return Replicas(-1); }

    MemoryHost machine;
    PhysicWorld physics;
    RagdollWorld world{nullptr};
    Ragdoll* lobby = nullptr;
    FakeScreen screen;
    Mode* mode = nullptr;
};

// A bare connection to the host that sends whatever a test writes: a hostile or odd phone.
// The connection goes through the deferred deletion with the peer.
struct RawPeer {
    RawPeer(MemoryNetwork& network, char const* address) : machine(network, address), client(new UDPClient(machine)) {}
    ~RawPeer() { SAFE_DELETE->AddSafeObject(client); }
    RawPeer(RawPeer const&) = delete;
    RawPeer& operator=(RawPeer const&) = delete;

    // One PlayerAction record with text.
    void Send(std::string const& text)
    {
        UDPData record;
        record.type = PlayerAction;
        client->Send(record, text.c_str());
    }
    int Id() const { return client->OwnId(); }

    MemoryHost machine;
    UDPClient* client;
};

// The host phone of the test's battle and its joiners. Host and Joiner are the modes' types;
// a Joiner is built from the network and the arguments of AddJoiner.
template <class Host, class Joiner>
class RoomScene : public ragdoll_test::RagdollScene {
protected:
    ~RoomScene() override { CloseRoom(); }

    // The host mode takes this battle, this machine and the lobby fighter; not initialised.
    void SeatHost(Host* mode)
    {
        host = mode;
        host->processDelegate = &hostScreen;
        host->socketLayer = &hostMachine;
        host->physicWorld = physics;
        host->ragdollWorld = world;
        host->playerRagdoll = lobby;
        world->worldDelegate = host->WorldDelegate();
    }

    void CloseHost()
    {
        if (host == nullptr)
            return;
        world->worldDelegate = nullptr;
        delete host;
        host = nullptr;
    }

    // Every phone closes and the deferred deletions run.
    void CloseRoom()
    {
        CloseHost();
        joiners.clear();
        lanrig::DrainSafeDelete();
    }

    // A joiner phone, initialised (its first connect done).
    template <class... Args>
    Joiner& AddJoiner(Args&&... args)
    {
        joiners.push_back(std::make_unique<Joiner>(network, std::forward<Args>(args)...));
        joiners.back()->mode->InitProcess();
        return *joiners.back();
    }

    // One frame of every phone. A joiner's fingers are its own: they are set only around its
    // own update, so the host's player never sees them.
    void Frame(std::function<void(Joiner&)> const& touch = {})
    {
        if (processTimers)
            GameActionManager::Process();
        if (host != nullptr) {
            // As the main screen does: the mode is handed the frame's touches first.
            host->TakeTouches(context->input);
            physics->Update();
            world->Update(context);
            host->Update();
            context->input->ResetInput();
        }
        for (auto& joiner : joiners) {
            if (touch)
                touch(*joiner);
            joiner->mode->TakeTouches(context->input);
            joiner->physics.Update();
            joiner->world.Update(context);
            joiner->mode->Update();
            context->input->ResetInput();
        }
        // Whatever the phones sent this frame has arrived, and the connections they asked for
        // are made, before their next frame looks.
        ASSERT_TRUE(lanrig::Delivered(network, [this] { return Connecting(); }));
    }

    // A joiner phone's connection to the host still being made.
    bool Connecting() const
    {
        for (auto const& joiner : joiners) {
            LanJoinerRoom const* room = joiner->mode->room;
            if (room != nullptr && room->netClient != nullptr && lanrig::Connecting(room->netClient->client))
                return true;
        }
        return false;
    }

    bool FramesUntil(int frames, std::function<bool()> const& done)
    {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    // The peer connects to the host and has its Onboard within a few hundred frames.
    bool Connect(RawPeer& peer)
    {
        return peer.client->Connect(kHostAddress) &&
               lanrig::Delivered(network, [&] { return lanrig::Connecting(peer.client); }) && FramesUntil(300, [&] {
                   peer.client->GetData();
                   return peer.Id() >= 0;
               });
    }

    static void FatalHit(Ragdoll* fighter, float damage = 1e6f)
    {
        fighter->bone->TakeHit(fighter->bone->Head(), damage, 0.0f, b2Vec2(1.0f, 0.0f), HIT_NORMAL, nullptr);
    }

    MemoryNetwork network;
    MemoryHost hostMachine{network, kHostAddress};
    FakeScreen hostScreen;
    Ragdoll* lobby = nullptr;
    Host* host = nullptr;
    std::vector<std::unique_ptr<Joiner>> joiners;
    // The action managers of every phone run once a frame (the co-op modes' timers do).
    bool processTimers = false;
};

}  // namespace lan_room
