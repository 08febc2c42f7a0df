#pragma once

// A host and joiners on an in-memory network, with bounded pumping helpers.

#include "app/ui/SafeDelete.h"
#include "modes/GameProcessDelegate.h"
#include "net/transport/UDPBuffer.h"
#include "net/transport/UDPClient.h"
#include "net/transport/UDPConnection.h"
#include "net/transport/UDPServer.h"
#include "platform/net/MemoryNetwork.h"
#include "tests/support/Eventually.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lanrig {

// A main screen that answers every call of a mode and does nothing with it.
class QuietScreen : public GameProcessDelegate {
public:
    void ChangeGameSpeed(float) override {}
    void SwitchGame(ProcessMode) override {}
    void GameOver() override {}
    void GameEnd() override {}
    void GameLost() override {}
    bool IsRelaxTime() override { return false; }
    void DelayAds(float) override {}
    void ShowInterstitial() override {}
    void* GetExtendVariable(ExtendVariable) override { return nullptr; }
};

// Calls step until done() or about two seconds passed; answers done().
inline bool PumpUntil(std::function<bool()> done, std::function<void()> step = [] {})
{
    for (int i = 0; i < 400; ++i) {
        step();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// Waits until no connection is still being made (connecting(), when given, answers false)
// and everything sent on the network so far has been taken in by its readers and queued
// (MemoryNetwork::Delivered), for up to ten seconds; false when that time passed. In place of
// a pause "as a frame of a real game would": on a busy machine a socket thread may not run
// for many milliseconds, and a record that comes a frame late, or a connection made after
// the frames a test gives it, fails the test. The short sleeps only pace the polling.
inline bool Delivered(MemoryNetwork const& network, std::function<bool()> const& connecting = {})
{
    return testsupport::Eventually([&] { return !(connecting && connecting()) && network.Delivered(); },
                                   std::chrono::microseconds(100));
}

// Whether a joiner endpoint is still making its connection.
inline bool Connecting(UDPClient const* client) { return client != nullptr && client->ConnectionPending(); }

// One host and one joiner machine on an in-memory network of their own, the host at
// 192.168.77.1: a fixture's second base.
struct HostAndJoiner {
    MemoryNetwork network;
    MemoryHost hostMachine{network, "192.168.77.1"};
    MemoryHost joinerMachine{network, "192.168.77.2"};
};

// Connects a replication joiner (a NetClient) to the host (a NetServer) at 192.168.77.1 and
// pumps both until the host has given it an id; false when it could not connect or got none.
template <class Server, class Client>
bool JoinHost(Server& server, Client& joiner)
{
    joiner.connected = joiner.client->Connect("192.168.77.1");
    return joiner.connected && PumpUntil([&] { return joiner.ownId >= 0; }, [&] {
               server.Update(0.0f);
               joiner.ListenData(1.0f);
           });
}

// Frees everything handed to SAFE_DELETE, waiting (bounded) for their threads; false when some
// thread did not end.
inline bool DrainSafeDelete()
{
    return PumpUntil([] { return SAFE_DELETE->objects.empty(); }, [] { SAFE_DELETE->Update(); });
}

// Records what the server tells, and welcomes each joiner with its Onboard as the host's
// replication layer does.
struct Delegate : UDPServerDelegate {
    UDPServer* server = nullptr;
    std::vector<std::pair<char, int>> calls;  // 'W' or 'G', connection id
    void WelcomeNewClient(int id) override
    {
        calls.emplace_back('W', id);
        if (UDPConnection* connection = server->FindConnection(id)) {
            UDPData onboard;
            onboard.sender = server->Id();
            onboard.type = Onboard;
            onboard.ints = {id};
            connection->Send(onboard, "");
        }
    }
    void GoodbyeClient(int id) override { calls.emplace_back('G', id); }
};

inline UDPData Message(int type, std::vector<int32_t> ints = {})
{
    UDPData record;
    record.type = type;
    record.ints = std::move(ints);
    return record;
}

inline std::string Packed(UDPData const& record, char const* text)
{
    UDPBuffer buffer;
    buffer.PackData(record, text);
    return std::string(buffer.Packed(), buffer.PackedSize());
}

struct Rig {
    MemoryNetwork network;
    MemoryHost hostMachine{network, "192.168.77.1"};
    MemoryHost joinerMachine1{network, "192.168.77.2"};
    MemoryHost joinerMachine2{network, "192.168.77.3"};
    MemoryHost strangerMachine{network, "192.168.77.9"};
    Delegate delegate;
    UDPServer* server = nullptr;
    std::vector<UDPClient*> joiners;

    Rig()
    {
        server = new UDPServer(&delegate, hostMachine);
        delegate.server = server;
    }
    ~Rig()
    {
        for (UDPClient* joiner : joiners)
            SAFE_DELETE->AddSafeObject(joiner);
        if (server != nullptr)
            SAFE_DELETE->AddSafeObject(server);
        DrainSafeDelete();
    }

    // Connects a joiner and pumps until it has its Onboard; null when that did not happen.
    UDPClient* Join(MemoryHost& machine)
    {
        auto* joiner = new UDPClient(machine);
        joiners.push_back(joiner);
        if (!joiner->Connect("192.168.77.1"))
            return nullptr;
        bool const onboard = PumpUntil([&] { return joiner->OwnId() >= 0; }, [&] {
            server->WelcomeNewClients();
            joiner->GetData();
        });
        return onboard ? joiner : nullptr;
    }

    // Pumps the host until it has received count records; returns what it got.
    std::vector<std::unique_ptr<UDPData>> HostReceives(size_t count)
    {
        std::vector<std::unique_ptr<UDPData>> got;
        PumpUntil([&] { return got.size() >= count; }, [&] {
            server->WelcomeNewClients();
            for (auto& record : server->GetData())
                got.push_back(std::move(record));
        });
        return got;
    }

    static std::vector<std::unique_ptr<UDPData>> JoinerReceives(UDPClient* joiner, size_t count)
    {
        std::vector<std::unique_ptr<UDPData>> got;
        PumpUntil([&] { return got.size() >= count; }, [&] {
            for (auto& record : joiner->GetData())
                got.push_back(std::move(record));
        });
        return got;
    }
};

}  // namespace lanrig
