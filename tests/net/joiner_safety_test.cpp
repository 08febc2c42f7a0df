// A joiner that a broken or hostile host can neither crash nor leave waiting in silence: the
// real versus joiner against a host scripted byte by byte on the in-memory network, and
// against the real host.

#include "LobbyToasts.h"
#include "VersusRoom.h"

#include "net/transport/NetPorts.h"
#include "net/transport/UDPBuffer.h"
#include "net/transport/UDPDataQueue.h"
#include "net/modes/LanJoinerRoom.h"
#include "net/objects/NetItemManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using lan_room::kHostAddress;
using versus_room::Joiner;
using versus_room::VersusMatch;

constexpr int kHostId = 5;

// A host written from the wire format: it accepts on the reliable port and says exactly what
// a test tells it on each connection, and reads what the joiner sends.
struct ScriptedHost {
    explicit ScriptedHost(MemoryHost& machine) : listener(machine.Listen(kReliablePort))
    {
        // The test's own thread accepts here, when the test says: the frames do not wait for
        // a connection it has not taken yet.
        if (listener)
            Accept();
    }

    void Accept()
    {
        std::unique_ptr<StreamSocket> socket;
        while (listener->Accept(0, socket) == NetWait::Ready && socket) {
            connections.push_back(std::move(socket));
            queues.push_back(std::make_unique<UDPDataQueue>());
            buffers.push_back(std::make_unique<UDPBuffer>());
            heard.emplace_back();
        }
    }
    void Say(size_t connection, int type, std::vector<int32_t> ints, char const* text)
    {
        UDPData record = lanrig::Message(type, std::move(ints));
        record.sender = kHostId;
        record.receiver = Id(connection);
        std::string const bytes = lanrig::Packed(record, text);
        connections[connection]->Send(bytes.data(), bytes.size());
    }
    // The Onboard and the versus welcome (game speed 1), as a host says them at once.
    void Welcome(size_t connection)
    {
        Say(connection, Onboard, {Id(connection)}, "");
        Say(connection, ServerAction, {}, "1,0*1");
    }
    // Reads what the joiner sent on a connection; false once it is closed.
    bool Read(size_t connection)
    {
        char area[4096];
        size_t received = 0;
        NetWait const wait = connections[connection]->Receive(area, sizeof area, 0, received);
        if (wait == NetWait::Ready)
            buffers[connection]->QueueData(*queues[connection], area, received);
        for (auto& record : queues[connection]->pops(-1))
            heard[connection].push_back(record->text);
        return wait != NetWait::Closed;
    }
    // The join requests heard on a connection.
    int JoinRequests(size_t connection) const
    {
        std::vector<std::string> const& texts = heard[connection];
        return static_cast<int>(std::count_if(texts.begin(), texts.end(), [](std::string const& text) {
            return text.rfind("2,", 0) == 0;
        }));
    }
    static int Id(size_t connection) { return 6 + static_cast<int>(connection); }

    std::unique_ptr<StreamListener> listener;
    std::vector<std::unique_ptr<StreamSocket>> connections;
    std::vector<std::unique_ptr<UDPDataQueue>> queues;
    std::vector<std::unique_ptr<UDPBuffer>> buffers;
    std::vector<std::vector<std::string>> heard;  // the texts of each connection
};

class JoinerSafety : public VersusMatch {
protected:
    // The host of these tests is scripted: the real one is never opened.
    JoinerSafety() { CloseHost(); }

    bool HasToast(char const* text) const
    {
        std::vector<std::string> const texts = toasts.Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    lobby_toasts::LobbyToasts toasts;
    ScriptedHost scripted{hostMachine};
};

TEST_F(JoinerSafety, AWelcomeThatNeverComesIsGivenUpAndTheJoinerTriesAgain)
{
    Joiner& joiner = AddJoiner("192.168.77.2");
    LanJoinerRoom* room = joiner.mode->room;
    // The first connection hears nothing at all, the second only an Onboard: each is closed
    // within its wait and made again, and the player is told the joiner keeps trying.
    ASSERT_TRUE(FramesUntil(200, [&] {
        scripted.Accept();
        return scripted.connections.size() >= 2;
    }));
    EXPECT_TRUE(HasToast(LanJoinerRoom::kTryingText));
    scripted.Say(1, Onboard, {ScriptedHost::Id(1)}, "");
    ASSERT_TRUE(FramesUntil(400, [&] {
        scripted.Accept();
        return scripted.connections.size() >= 3;
    }));
    EXPECT_FALSE(scripted.Read(0)) << "the silent connection was closed";
    EXPECT_TRUE(FramesUntil(50, [&] { return !scripted.Read(1); })) << "the half-made one too";
    EXPECT_EQ(room->ownFighter->ownerId, -1) << "the id of a closed connection is not kept";

    // A host that welcomes at once is joined, once.
    scripted.Welcome(2);
    ASSERT_TRUE(FramesUntil(200, [&] {
        scripted.Read(2);
        return scripted.JoinRequests(2) > 0 && room->welcomed;
    }));
    EXPECT_EQ(room->ownFighter->ownerId, ScriptedHost::Id(2));
    EXPECT_FALSE(room->leftRoom);
    FramesUntil(30, [&] { return !scripted.Read(2); });
    EXPECT_EQ(scripted.JoinRequests(2), 1);
    EXPECT_EQ(scripted.connections.size(), 3u) << "a welcomed connection is kept";
}

TEST_F(JoinerSafety, ARepeatedOnboardIsNotAnsweredAgain)
{
    Joiner& joiner = AddJoiner("192.168.77.2");
    ASSERT_TRUE(FramesUntil(100, [&] {
        scripted.Accept();
        return !scripted.connections.empty();
    }));
    scripted.Welcome(0);
    for (int i = 0; i < 20; ++i) {
        // The same welcome again, and one that tries to hand out another id.
        scripted.Say(0, Onboard, {ScriptedHost::Id(0)}, "");
        scripted.Say(0, Onboard, {40 + i}, "");
        Frame();
        scripted.Read(0);
    }
    FramesUntil(30, [&] { return !scripted.Read(0); });
    EXPECT_EQ(scripted.JoinRequests(0), 1);
    EXPECT_EQ(joiner.mode->room->netClient->ownId, ScriptedHost::Id(0));
    EXPECT_EQ(joiner.mode->room->ownFighter->ownerId, ScriptedHost::Id(0));
}

TEST_F(JoinerSafety, AJoinerWhoseSnapshotsNeverComeSaysSoAndGoesBackToTheRoomList)
{
    Joiner& joiner = AddJoiner("192.168.77.2");
    LanJoinerRoom* room = joiner.mode->room;
    ASSERT_TRUE(FramesUntil(100, [&] {
        scripted.Accept();
        return !scripted.connections.empty();
    }));
    scripted.Welcome(0);
    ASSERT_TRUE(FramesUntil(100, [&] { return room->welcomed; }));
    EXPECT_FALSE(room->leftRoom) << "a welcomed joiner waits a while for its first snapshot";
    ASSERT_TRUE(FramesUntil(static_cast<int>(LanJoinerRoom::kSnapshotWait) + 30, [&] { return room->leftRoom; }));
    EXPECT_TRUE(HasToast(LanJoinerRoom::kNoDataText));
    EXPECT_EQ(joiner.screen.switches, std::vector<ProcessMode>{PROCESS_LAN});
    EXPECT_TRUE(FramesUntil(50, [&] { return !scripted.Read(0); })) << "its connection is closed";
}

TEST_F(JoinerSafety, AJoinerKeepsNoMoreFightersAndItemsThanARoomHolds)
{
    Joiner& joiner = AddJoiner("192.168.77.2");
    LanJoinerRoom* room = joiner.mode->room;
    NetClient* client = room->netClient;
    std::string items;
    for (int id = 1000; id < 2500; ++id)
        items += std::to_string(id) + ",2,2*1,2,0,6,1.5,0,1,0,0\n";
    client->SyncData(items.c_str());
    EXPECT_EQ(room->itemRegistry->items.size(), LanJoinerRoom::kMaxItems);
    client->SyncData(items.c_str());
    EXPECT_EQ(room->itemRegistry->items.size(), LanJoinerRoom::kMaxItems) << "the next snapshot makes no more";

    // Fighters: the own fighter's record under ids and owners of other phones.
    std::string const own = room->ownFighter->GetNetData();
    std::string const rest = own.substr(own.find(',', own.find(',', own.find(',') + 1) + 1));
    std::string fighters;
    for (int id = 3000; id < 3100; ++id)
        fighters += std::to_string(id) + ",1,-1" + rest + "\n";
    client->SyncData(fighters.c_str());
    size_t const shown = static_cast<size_t>(std::count_if(client->replicas.begin(), client->replicas.end(),
                                                           [](NetObject* o) { return o->kind == NetObjectFighter; }));
    EXPECT_EQ(shown, LanJoinerRoom::kMaxFighters);
    // What the marker no longer names goes, and room is made again for what comes next.
    client->ClearInactiveObject("");
    Frame();
    EXPECT_TRUE(room->itemRegistry->items.empty());
    client->SyncData("4000,2,2*1,2,0,6,1.5,0,1,0,0");
    EXPECT_EQ(room->itemRegistry->items.size(), 1u);
}

TEST_F(JoinerSafety, AJoinerWhoseHostLeavesIsToldSoOnItsWayBack)
{
    scripted.listener.reset();  // the real host this time
    SeatHost(new VersusGameServer());
    host->InitProcess();
    ASSERT_TRUE(host->room->serverOpen);
    Joiner& joiner = AddJoiner("192.168.77.2");
    ASSERT_TRUE(FramesUntil(600, [&] { return joiner.Fighters() == 2; }));
    CloseHost();
    ASSERT_TRUE(FramesUntil(200, [&] { return joiner.mode->room->leftRoom; }));
    EXPECT_TRUE(HasToast(LanJoinerRoom::kHostLeftText));
    EXPECT_EQ(joiner.screen.switches, std::vector<ProcessMode>{PROCESS_LAN});
}

}  // namespace
