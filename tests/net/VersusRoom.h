#pragma once

// A versus room in one process: the real host and joiner modes, each with a battle of its own
// (physics world, ragdoll world, the lobby's floating fighter), over the in-memory network.

#include "LanRig.h"

#include "tests/fighters/ragdoll_scene.h"

#include "app/ui/SafeDelete.h"
#include "modes/GameProcessDelegate.h"
#include "net/modes/versus/VersusGameClient.h"
#include "net/modes/versus/VersusGameServer.h"
#include "platform/net/MemoryNetwork.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace versus_room {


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

inline Ragdoll* LobbyFighter(PhysicWorld* physics, RagdollWorld* world)
{
    auto* bone = new RDBone();
    bone->CreateRagdollBone(physics, b2Vec2(0.0f, 8.0f), 2.0f, physics->NextGroup(), RDBoneDef());
    bone->health = bone->maxHealth = 1000.0f;
    auto* fighter = new Ragdoll(bone);
    fighter->SetSkin(new RDSkin());
    world->AddRagdoll(fighter);
    return fighter;
}

struct Joiner {
    Joiner(MemoryNetwork& network, char const* address) : machine(network, address)
    {
        lobby = LobbyFighter(&physics, &world);
        mode = new VersusGameClient(&screen, "192.168.77.1");
        mode->socketLayer = &machine;
        mode->physicWorld = &physics;
        mode->ragdollWorld = &world;
        mode->playerRagdoll = lobby;
        world.worldDelegate = mode->WorldDelegate();
    }
    ~Joiner()
    {
        world.worldDelegate = nullptr;
        delete mode;
    }
    int Fighters() const
    {
        int n = 0;
        for (NetObject* object : mode->room->netClient->replicas)
            n += NetRagdoll::FromObject(object) != nullptr ? 1 : 0;
        return n;
    }

    MemoryHost machine;
    PhysicWorld physics;
    RagdollWorld world{nullptr};
    Ragdoll* lobby = nullptr;
    FakeScreen screen;
    VersusGameClient* mode = nullptr;
};

class VersusMatch : public ragdoll_test::RagdollScene {
protected:
    VersusMatch()
    {
        lobby = LobbyFighter(physics, world);
        host = new VersusGameServer();
        host->processDelegate = &hostScreen;
        host->socketLayer = &hostMachine;
        host->physicWorld = physics;
        host->ragdollWorld = world;
        host->playerRagdoll = lobby;
        world->worldDelegate = host->WorldDelegate();
    }
    ~VersusMatch() override
    {
        CloseHost();
        joiners.clear();
        lanrig::DrainSafeDelete();
    }

    void CloseHost()
    {
        if (host == nullptr)
            return;
        world->worldDelegate = nullptr;
        delete host;
        host = nullptr;
    }

    Joiner& AddJoiner(char const* address)
    {
        joiners.push_back(std::make_unique<Joiner>(network, address));
        joiners.back()->mode->InitProcess();
        return *joiners.back();
    }

    // One frame of every phone. A joiner's fingers are its own: they are set only around its
    // own update, so the host's player never sees them.
    void Frame(std::function<void(Joiner&)> const& touch = {})
    {
        if (host != nullptr) {
            physics->Update();
            world->Update(context);
            host->Update();
            context->input->ResetInput();
        }
        for (auto& joiner : joiners) {
            if (touch)
                touch(*joiner);
            joiner->physics.Update();
            joiner->world.Update(context);
            joiner->mode->Update();
            context->input->ResetInput();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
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

    std::vector<NetRagdoll*> HostFighters()
    {
        std::vector<NetRagdoll*> out;
        for (Ragdoll* fighter : world->ragdolls) {
            if (auto* networked = dynamic_cast<NetRagdoll*>(fighter); networked != nullptr && networked->active)
                out.push_back(networked);
        }
        return out;
    }

    static void FatalHit(NetRagdoll* fighter)
    {
        fighter->bone->TakeHit(fighter->bone->head, 1e6f, 0.0f, b2Vec2(1.0f, 0.0f), HIT_NORMAL, nullptr);
    }

    MemoryNetwork network;
    MemoryHost hostMachine{network, "192.168.77.1"};
    FakeScreen hostScreen;
    Ragdoll* lobby = nullptr;
    VersusGameServer* host = nullptr;
    std::vector<std::unique_ptr<Joiner>> joiners;
};

}  // namespace versus_room
