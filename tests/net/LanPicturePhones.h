#pragma once

// Phones of a versus room in one process for the custom-head tests: each has its own machine
// on the in-memory network, physics, fighters' world, lobby fighter and saved look. The saved
// settings are the one global the modes read, so each phone's look is put in place around its
// own calls, as if each phone had its own save.

#include "app/GameContext.h"
#include "app/data/Setting.h"
#include "app/ui/SafeDelete.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/PhysicWorld.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "modes/GameProcessDelegate.h"
#include "tests/net/LanRig.h"
#include "net/modes/LanJoinerRoom.h"
#include "net/modes/coop/CoopWaveClient.h"
#include "net/modes/coop/CoopWaveServer.h"
#include "net/modes/versus/VersusGameClient.h"
#include "net/modes/versus/VersusGameServer.h"
#include "platform/Image.h"
#include "platform/net/MemoryNetwork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace lan_picture {

using lanrig::QuietScreen;

// A picture of w x h pixels whose colour changes with the position, so a picture shifted or
// cut short shows.
inline platform::Image Pattern(int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = r;
            p[1] = static_cast<uint8_t>(g ^ ((x + y) & 3));
            p[2] = b;
            p[3] = 255;
        }
    }
    platform::Image image;
    image.InitWithRGBA(w, h, rgba.data());
    return image;
}

enum class Kind { VersusHost, VersusJoiner, CoopHost, CoopJoiner };

struct Phone {
    // skin 25 with `number` for a custom head.
    Phone(MemoryNetwork& network, char const* address, Kind kind, int skin, int number)
        : network(network), machine(network, address), skin(skin), number(number)
    {
        auto bone = std::make_unique<RDBone>();
        bone->CreateRagdollBone(&physics, b2Vec2(0.0f, 8.0f), 2.0f, physics.NextGroup(), RDBoneDef());
        bone->ResetHealth(1000.0f);
        lobby = new Ragdoll(std::move(bone));
        lobby->SetSkin(std::make_unique<RDSkin>());
        world.AddRagdoll(std::unique_ptr<Ragdoll>(lobby));
        switch (kind) {
        case Kind::VersusHost:
            server = new VersusGameServer();
            server->processDelegate = &screen;
            server->socketLayer = &machine;
            mode = server;
            break;
        case Kind::VersusJoiner:
            client = new VersusGameClient(&screen, "192.168.77.1");
            client->socketLayer = &machine;
            mode = client;
            break;
        case Kind::CoopHost:
            coopServer = new CoopWaveServer();
            coopServer->processDelegate = &screen;
            coopServer->socketLayer = &machine;
            mode = coopServer;
            break;
        case Kind::CoopJoiner:
            coopClient = new CoopWaveClient(&screen, "192.168.77.1");
            coopClient->socketLayer = &machine;
            mode = coopClient;
            break;
        }
        mode->physicWorld = &physics;
        mode->ragdollWorld = &world;
        mode->playerRagdoll = lobby;
        world.worldDelegate = mode->WorldDelegate();
    }
    ~Phone()
    {
        world.worldDelegate = nullptr;
        delete mode;
    }
    void Own(GameContext* context) const
    {
        context->setting->selectedSkin = skin;
        context->setting->selectedSkinExt = number;
    }
    void Init(GameContext* context)
    {
        Own(context);
        mode->InitProcess();
    }
    void Frame(GameContext* context)
    {
        Own(context);
        physics.Update();
        world.Update(context);
        mode->Update();
        context->input->ResetInput();
    }
    // This joiner phone's connection to the host still being made.
    bool Connecting() const
    {
        for (LanJoinerRoom const* room : {client != nullptr ? client->room : nullptr,
                                          coopClient != nullptr ? coopClient->room : nullptr}) {
            if (room != nullptr && room->netClient != nullptr && lanrig::Connecting(room->netClient->client))
                return true;
        }
        return false;
    }
    int OwnId() const
    {
        if (client != nullptr && client->room != nullptr && client->room->netClient != nullptr)
            return client->room->netClient->ownId;
        if (coopClient != nullptr && coopClient->room != nullptr && coopClient->room->netClient != nullptr)
            return coopClient->room->netClient->ownId;
        return -1;
    }
    // This phone's fighter of the player with that connection id (-1: the host's own); bots
    // are no players, though they share the host's id.
    NetRagdoll* FighterOf(int ownerId)
    {
        for (Ragdoll* fighter : world.Ragdolls()) {
            auto* networked = dynamic_cast<NetRagdoll*>(fighter);
            if (networked != nullptr && networked->active && networked->type == 1 && networked->ownerId == ownerId)
                return networked;
        }
        return nullptr;
    }
    // Shows that player's own picture: the custom face is a raw-pixel image of that size.
    bool ShowsPicture(int ownerId, int w, int h)
    {
        NetRagdoll* fighter = FighterOf(ownerId);
        if (fighter == nullptr || fighter->skin == nullptr || !fighter->skin->customSkin ||
            fighter->skin->skinSprite == nullptr)
            return false;
        GameImage const* image = fighter->skin->skinSprite->CurrentImage();
        return image != nullptr && image->spriteOwned && image->pixelWidth == w && image->pixelHeight == h;
    }

    MemoryNetwork& network;
    MemoryHost machine;
    PhysicWorld physics;
    RagdollWorld world{nullptr};
    Ragdoll* lobby = nullptr;
    QuietScreen screen;
    GameProcess* mode = nullptr;  // owned: one of the four below
    VersusGameServer* server = nullptr;
    VersusGameClient* client = nullptr;
    CoopWaveServer* coopServer = nullptr;
    CoopWaveClient* coopClient = nullptr;
    int skin = 0;
    int number = 0;
};

// The host first, then the joiners; then whatever they sent has arrived, and the joiners'
// connections they asked for are made, before the next frame looks.
inline void FrameAll(std::vector<std::unique_ptr<Phone>>& phones, GameContext* context)
{
    GameActionManager::Process();
    for (auto& phone : phones)
        phone->Frame(context);
    if (!phones.empty()) {
        ASSERT_TRUE(lanrig::Delivered(phones.front()->network, [&] {
            for (auto const& phone : phones) {
                if (phone->Connecting())
                    return true;
            }
            return false;
        }));
    }
}

// Frames until done(), for at least `frames` frames and ten seconds: a picture goes over the
// picture port on threads of its own, in chunks that each wait for the last to be read, so how
// many frames it takes depends on how busy the machine is.
inline bool FramesUntil(std::vector<std::unique_ptr<Phone>>& phones, GameContext* context, int frames,
                        std::function<bool()> const& done)
{
    auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < frames || std::chrono::steady_clock::now() < until; ++i) {
        if (done())
            return true;
        FrameAll(phones, context);
    }
    return done();
}

}  // namespace lan_picture
