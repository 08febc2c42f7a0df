// Room announcements: what a lobby makes of the datagrams it hears, and a host's announcement
// reaching a lobby on the in-memory network byte for byte.

#include "net/transport/NetPorts.h"
#include "net/transport/RoomListener.h"
#include "net/transport/ServerInfo.h"
#include "tests/net/LanRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

uint32_t Ip(char const* text)
{
    uint32_t ip = 0;
    NetAddress::ParseIp(text, ip);
    return ip;
}

std::string Announcement(int version, char const* payload)
{
    return lanrig::Packed(lanrig::Message(DiscoveryBroadcast, {version}), payload);
}

TEST(ServerInfoTest, OnlyTheOwnVersionWithTwoNumbersGivesModeAndMap)
{
    struct Case {
        int version;
        char const* payload;
        int mode;
        int map;
    } const cases[] = {
        {52, "2,4", 2, 4},
        {52, "1,11", 1, 11},
        {51, "2,4", 0, 0},   // listed, but shown as a room that cannot be joined
        {53, "3,1", 0, 0},
        {52, "2", 0, 0},     // no comma
        {52, "2,", 0, 0},    // no map
        {52, ",4", 0, 0},
        {52, "2,4x", 0, 0},  // garbage is no number
        {52, "", 0, 0},
        {52, nullptr, 0, 0},
    };
    for (Case const& c : cases) {
        ServerInfo const room("192.168.77.1", c.version, c.payload);
        SCOPED_TRACE(c.payload != nullptr ? c.payload : "(null)");
        EXPECT_EQ(room.address, "192.168.77.1");
        EXPECT_EQ(room.version, c.version);
        EXPECT_EQ(room.gameMode, c.mode);
        EXPECT_EQ(room.mapId, c.map);
    }
}

class Listener : public ::testing::Test {
protected:
    void Hear(std::string const& bytes, char const* from) { listener.HandleDatagram(bytes.data(), bytes.size(), Ip(from)); }

    MemoryNetwork network;
    MemoryHost lobby{network, "192.168.77.2"};
    RoomListener listener{lobby};
};

TEST_F(Listener, EachHostOncePerPeriodInTheOrderFirstHeard)
{
    Hear(Announcement(52, "2,4"), "192.168.77.5");
    Hear(Announcement(52, "1,3"), "192.168.77.4");
    Hear(Announcement(52, "3,0"), "192.168.77.5");  // the same host again: nothing new
    std::vector<ServerInfo> rooms = listener.TakeRooms();
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0].address, "192.168.77.5");
    EXPECT_EQ(rooms[0].gameMode, 2);
    EXPECT_EQ(rooms[0].mapId, 4);
    EXPECT_EQ(rooms[1].address, "192.168.77.4");
    EXPECT_TRUE(listener.TakeRooms().empty());

    // After the take the next announcement of the same host counts again.
    Hear(Announcement(52, "3,0"), "192.168.77.5");
    rooms = listener.TakeRooms();
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].gameMode, 3);
}

TEST_F(Listener, EveryRecordOfADatagramCountsAndNothingIsLeftForTheNext)
{
    // Another record first, then the announcement: taking only the first would miss the room.
    std::string two = lanrig::Packed(lanrig::Message(Sync, {0}), "") + Announcement(52, "2,4");
    Hear(two, "192.168.77.5");
    // Two announcements in one datagram: still one room for that source, and the second is
    // not kept to be taken as the next sender's.
    Hear(Announcement(52, "1,1") + Announcement(52, "1,2"), "192.168.77.6");
    Hear(lanrig::Packed(lanrig::Message(Sync, {0}), ""), "192.168.77.7");
    std::vector<ServerInfo> rooms = listener.TakeRooms();
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0].address, "192.168.77.5");
    EXPECT_EQ(rooms[0].mapId, 4);
    EXPECT_EQ(rooms[1].address, "192.168.77.6");
    EXPECT_EQ(rooms[1].mapId, 1);
}

TEST_F(Listener, AFrameLeftOpenIsNotFinishedByTheNextSender)
{
    std::string const whole = Announcement(52, "2,4");
    Hear(whole.substr(0, whole.size() / 2), "192.168.77.5");
    Hear(whole.substr(whole.size() / 2), "192.168.77.6");
    EXPECT_TRUE(listener.TakeRooms().empty());
}

TEST_F(Listener, WrongVersionsAreListedUnversionedRecordsAndOtherTypesAreNot)
{
    Hear(Announcement(51, "2,4"), "192.168.77.5");
    Hear(lanrig::Packed(lanrig::Message(DiscoveryBroadcast), "2,4"), "192.168.77.6");
    Hear(lanrig::Packed(lanrig::Message(PlayerAction, {52}), "2,4"), "192.168.77.7");
    Hear(std::string("\xF5\x01\x02", 3), "192.168.77.8");  // no whole frame
    std::vector<ServerInfo> rooms = listener.TakeRooms();
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].version, 51);
    EXPECT_EQ(rooms[0].gameMode, 0);
    EXPECT_EQ(rooms[0].mapId, 0);
}

TEST_F(Listener, AFloodOfSourcesIsCapped)
{
    std::string const bytes = Announcement(52, "2,4");
    for (uint32_t i = 0; i < 200; ++i)
        listener.HandleDatagram(bytes.data(), bytes.size(), Ip("10.0.0.0") + i);
    EXPECT_EQ(listener.TakeRooms().size(), RoomListener::kMaxRooms);
}

// The host's broadcast address on the in-memory network is the lobby's own address, since
// the memory network delivers no broadcasts; the bytes are those a real broadcast carries.
struct Announcing : ::testing::Test {
    Announcing()
    {
        rig.hostMachine.interfaces[0].broadcast = Ip("192.168.77.2");
        rig.network.datagramHook = [this](NetAddress const&, NetAddress const& to, std::string& bytes) {
            if (to.port == kReliablePort)
                sent.push_back(bytes);
            return true;
        };
    }
    ~Announcing() override
    {
        rig.network.datagramHook = nullptr;
        for (UDPClient* lobby : lobbies)
            SAFE_DELETE->AddSafeObject(lobby);
        lanrig::DrainSafeDelete();
    }
    UDPClient* Lobby(MemoryHost& machine)
    {
        lobbies.push_back(new UDPClient(machine));
        return lobbies.back();
    }

    lanrig::Rig rig;
    std::vector<std::string> sent;
    std::vector<UDPClient*> lobbies;
};

TEST_F(Announcing, AHostIsHeardByTheLobbyWithTheExactBytes)
{
    UDPClient* lobby = Lobby(rig.joinerMachine1);
    ASSERT_TRUE(lobby->Listen());
    // A second lobby on the same machine cannot take the port, and one client listens once.
    EXPECT_FALSE(Lobby(rig.joinerMachine1)->Listen());
    EXPECT_FALSE(lobby->Listen());

    rig.server->SendBroadcastData("2,4");  // not started: nothing goes out
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(rig.server->Start());
    rig.server->SendBroadcastData("2,4");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::string("\xF5\xB2\xDB\x2D\x5D\x1D\x63\xF2\x3D\x05\xF6"));

    std::vector<ServerInfo> rooms;
    ASSERT_TRUE(lanrig::PumpUntil([&] { return !rooms.empty(); }, [&] { rooms = lobby->TakeRooms(); }));
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].address, "192.168.77.1");
    EXPECT_EQ(rooms[0].gameMode, 2);
    EXPECT_EQ(rooms[0].mapId, 4);

    // A closed room is not announced any more.
    rig.server->Stop();
    rig.server->SendBroadcastData("2,4");
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(Announcing, ConnectingFreesTheAnnouncementPort)
{
    UDPClient* lobby = Lobby(rig.joinerMachine1);
    ASSERT_TRUE(lobby->Listen());
    ASSERT_TRUE(rig.server->Start());
    ASSERT_TRUE(lobby->Connect("192.168.77.1"));
    // The listener's port is free again once its thread has ended.
    EXPECT_TRUE(lanrig::PumpUntil([&] {
        UDPClient* next = Lobby(rig.joinerMachine1);
        return next->Listen();
    }));
}

}  // namespace
