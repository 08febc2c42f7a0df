#include "LanRig.h"

#include "net/transport/NetPorts.h"
#include "net/transport/NetUtility.h"
#include "net/transport/UDPTransporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace {

using namespace lanrig;

// Nothing a test sent may still be on the way: everything has been taken in by its readers,
// then a last pump must bring nothing.
void Settle(MemoryNetwork const& network) { ASSERT_TRUE(Delivered(network)) << "something sent never arrived"; }

TEST(LanChannels, HostAndTwoJoinersUseBothChannels)
{
    Rig rig;
    ASSERT_TRUE(rig.server->Start());
    EXPECT_EQ(rig.server->OwnAddress(), "192.168.77.1");
    EXPECT_EQ(rig.server->BroadcastAddress(), "192.168.77.255");

    UDPClient* first = rig.Join(rig.joinerMachine1);
    UDPClient* second = rig.Join(rig.joinerMachine2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->HostId(), rig.server->Id());
    EXPECT_GT(first->OwnId(), rig.server->Id());
    EXPECT_GT(second->OwnId(), first->OwnId());
    ASSERT_EQ(rig.server->Connections().size(), 2u);
    EXPECT_EQ(rig.server->Connections()[0]->Address(), "192.168.77.2");

    // Joiners to host, one reliable and one fast record each.
    UDPData action = Message(PlayerAction);
    ASSERT_TRUE(first->Send(action, "1,1*"));
    ASSERT_TRUE(second->SendFast(action, "1,0*1.500,2"));
    ASSERT_TRUE(first->SendFast(action, "1,0*3"));
    auto got = rig.HostReceives(3);
    ASSERT_EQ(got.size(), 3u);
    int fromFirst = 0;
    for (auto const& record : got) {
        EXPECT_EQ(record->receiver, rig.server->Id());
        EXPECT_EQ(record->type, PlayerAction);
        if (record->sender == first->OwnId())
            ++fromFirst;
        else
            EXPECT_EQ(record->text, "1,0*1.5,2");
    }
    EXPECT_EQ(fromFirst, 2);

    // Host to each joiner: a snapshot marker fast, an action reliable.
    for (UDPConnection* connection : rig.server->Connections()) {
        UDPData marker = Message(Sync, {1, 12, 250000});
        marker.sender = rig.server->Id();
        ASSERT_TRUE(connection->SendFast(marker, "0,1,2"));
        UDPData speech = Message(ServerAction);
        speech.sender = rig.server->Id();
        ASSERT_TRUE(connection->Send(speech, "1,1*1"));
    }
    for (UDPClient* joiner : {first, second}) {
        auto records = Rig::JoinerReceives(joiner, 2);
        ASSERT_EQ(records.size(), 2u);
        // Reliable records come before fast ones within a call; across calls either may lead.
        bool sawMarker = false, sawAction = false;
        for (auto const& record : records) {
            sawMarker |= record->type == Sync && record->ints == std::vector<int32_t>{1, 12, 250000};
            sawAction |= record->type == ServerAction && record->text == "1,1*1";
        }
        EXPECT_TRUE(sawMarker && sawAction);
    }

    // A joiner that leaves is reaped once, by its id.
    int const leaving = first->OwnId();
    first->Stop();
    EXPECT_FALSE(first->IsConnected());
    ASSERT_TRUE(PumpUntil([&] { return rig.server->Connections().size() == 1; },
                          [&] { rig.server->WelcomeNewClients(); }));
    EXPECT_EQ(rig.delegate.calls.back(), std::make_pair('G', leaving));
}

TEST(LanChannels, JoinersAcceptedInOneFrameAreWelcomedLastFirst)
{
    Rig rig;
    ASSERT_TRUE(rig.server->Start());
    NetAddress const hostTcp{rig.hostMachine.Address(), kReliablePort};
    auto first = rig.joinerMachine1.Connect(hostTcp, 100);
    auto second = rig.joinerMachine2.Connect(hostTcp, 100);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(PumpUntil([&] { return rig.server->WaitingCount() == 2; }));
    rig.server->WelcomeNewClients();
    ASSERT_EQ(rig.delegate.calls.size(), 2u);
    EXPECT_EQ(rig.delegate.calls[0].first, 'W');
    EXPECT_GT(rig.delegate.calls[0].second, rig.delegate.calls[1].second);
    // The adopted list keeps the order of welcome.
    EXPECT_EQ(rig.server->Connections()[0]->Address(), "192.168.77.3");
}

TEST(LanChannels, RecordsNotMeantForTheHostNeverReachIt)
{
    Rig rig;
    ASSERT_TRUE(rig.server->Start());
    UDPClient* first = rig.Join(rig.joinerMachine1);
    UDPClient* second = rig.Join(rig.joinerMachine2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    int const host = rig.server->Id();
    int const id1 = first->OwnId();

    auto stranger = rig.strangerMachine.OpenDatagram(0);
    auto fromSecondMachine = rig.joinerMachine2.OpenDatagram(0);
    auto raw = rig.strangerMachine.Connect(NetAddress{rig.hostMachine.Address(), kReliablePort}, 100);
    ASSERT_TRUE(stranger && fromSecondMachine && raw);
    NetAddress const hostFast{rig.hostMachine.Address(), kFastPort};
    auto send = [&](DatagramSocket& socket, int sender, int receiver) {
        UDPData record = Message(PlayerAction);
        record.sender = sender;
        record.receiver = receiver;
        std::string const bytes = Packed(record, "9*");
        socket.SendTo(hostFast, bytes.data(), bytes.size());
    };
    send(*stranger, 12345, host);            // no such joiner
    send(*stranger, id1, host);              // the first joiner's id from another machine
    send(*fromSecondMachine, id1, host);     // the second joiner posing as the first
    send(*stranger, -1, -1);                 // what an announcement looks like
    UDPData genuine = Message(PlayerAction);
    first->SendFast(genuine, "8*");          // the one record that counts
    // A reliable record to another endpoint, and one sent before Onboard (receiver -1).
    UDPData tcpRecord = Message(PlayerAction);
    tcpRecord.sender = id1;
    tcpRecord.receiver = host + 1000;
    std::string bytes = Packed(tcpRecord, "7*");
    tcpRecord.receiver = -1;
    bytes += Packed(tcpRecord, "6*");
    tcpRecord.receiver = host;
    bytes += Packed(tcpRecord, "5*");  // right receiver, but on behalf of the first joiner
    raw->Send(bytes.data(), bytes.size());

    // The stranger's raw connection is adopted like any joiner, but its records name nobody.
    auto got = rig.HostReceives(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->text, "8*");
    EXPECT_EQ(got[0]->sender, id1);
    // The forged datagrams come from other sockets and may reach the host's reader after the
    // genuine one.
    Settle(rig.network);
    rig.server->WelcomeNewClients();
    EXPECT_TRUE(rig.server->GetData().empty());
    // What no joiner could claim was dropped, not kept for later.
    UDPTransporter* fast = rig.server->Connections()[0]->Transporter();
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->Queue().size(), 0u);
}

TEST(LanChannels, JoinerTakesOnlyTheHostsRecordsAfterOnboard)
{
    Rig rig;
    ASSERT_TRUE(rig.server->Start());
    auto* joiner = new UDPClient(rig.joinerMachine1);
    rig.joiners.push_back(joiner);
    // Before the joiner is welcomed, a fast record to "anyone" from the host's own machine.
    auto early = rig.hostMachine.OpenDatagram(0);
    ASSERT_TRUE(joiner->Connect("192.168.77.1"));
    UDPData record = Message(Sync, {0});
    std::string const anyone = Packed(record, "");
    NetAddress const joinerFast{rig.joinerMachine1.Address(), kFastPort};
    early->SendTo(joinerFast, anyone.data(), anyone.size());
    Settle(rig.network);
    EXPECT_TRUE(joiner->GetData().empty());

    ASSERT_TRUE(PumpUntil([&] { return joiner->OwnId() >= 0; }, [&] {
        rig.server->WelcomeNewClients();
        joiner->GetData();
    }));
    int const own = joiner->OwnId();
    auto stranger = rig.strangerMachine.OpenDatagram(0);
    record.sender = rig.server->Id();
    record.receiver = own;
    std::string const forged = Packed(record, "");
    stranger->SendTo(joinerFast, forged.data(), forged.size());  // right ids, wrong machine
    record.receiver = own + 1;
    std::string const other = Packed(record, "");
    early->SendTo(joinerFast, other.data(), other.size());  // host's machine, someone else's id
    UDPConnection* connection = rig.server->Connections()[0];
    UDPData wrong = Message(ServerAction);
    wrong.sender = rig.server->Id();
    connection->Send(wrong, "1*");
    record.receiver = own;
    std::string const good = Packed(record, "5");
    early->SendTo(joinerFast, good.data(), good.size());

    // Only the genuine fast record and the reliable one come through, in whichever order the
    // two channels deliver them.
    auto got = Rig::JoinerReceives(joiner, 2);
    ASSERT_EQ(got.size(), 2u);
    std::vector<std::string> seen;
    for (auto const& item : got)
        seen.push_back(std::to_string(item->type) + ":" + item->text);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"0:5", "1:1*"}));
    Settle(rig.network);
    EXPECT_TRUE(joiner->GetData().empty());
}

// A datagram is parsed on its own: a frame left open by one sender is not finished by the
// next datagram, and a datagram with two frames gives two records.
TEST(LanChannels, DatagramsNeverMix)
{
    Rig rig;
    ASSERT_TRUE(rig.server->Start());
    UDPClient* joiner = rig.Join(rig.joinerMachine1);
    ASSERT_NE(joiner, nullptr);
    UDPData record = Message(PlayerAction);
    record.sender = joiner->OwnId();
    record.receiver = rig.server->Id();
    std::string const whole = Packed(record, "1*");
    auto joinerSocket = rig.joinerMachine1.OpenDatagram(0);
    auto stranger = rig.strangerMachine.OpenDatagram(0);
    NetAddress const hostFast{rig.hostMachine.Address(), kFastPort};
    // The stranger opens a frame with the joiner's ids; the joiner's next datagram would
    // close it and lend it the joiner's address.
    std::string const head = whole.substr(0, 5);
    std::string const tail = whole.substr(5);
    stranger->SendTo(hostFast, head.data(), head.size());
    joinerSocket->SendTo(hostFast, tail.data(), tail.size());
    std::string const two = whole + Packed(record, "2*");
    joinerSocket->SendTo(hostFast, two.data(), two.size());

    auto got = rig.HostReceives(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->text, "1*");
    EXPECT_EQ(got[1]->text, "2*");
    Settle(rig.network);
    EXPECT_TRUE(rig.server->GetData().empty());
}

TEST(LanChannels, HostileJoinersAreDroppedAndOthersGoOn)
{
    Rig rig;
    ASSERT_TRUE(rig.server->Start());
    UDPClient* good = rig.Join(rig.joinerMachine1);
    ASSERT_NE(good, nullptr);
    NetAddress const hostTcp{rig.hostMachine.Address(), kReliablePort};

    // A frame that never ends: the connection is closed once it passes the bound.
    auto endless = rig.strangerMachine.Connect(hostTcp, 100);
    ASSERT_TRUE(endless);
    std::string chunk(8192, '\x22');
    chunk[0] = '\xF5';
    for (int i = 0; i < 8; ++i) {
        endless->Send(chunk.data(), chunk.size());
        chunk[0] = '\x22';
        size_t ignored = 0;
        char sink[64];
        endless->Receive(sink, sizeof sink, 20, ignored);  // take the Onboard
        rig.server->WelcomeNewClients();
    }
    size_t received = 0;
    char sink[256];
    EXPECT_TRUE(PumpUntil([&] { return endless->Receive(sink, sizeof sink, 5, received) == NetWait::Closed; },
                          [&] { rig.server->WelcomeNewClients(); }));

    // Garbage and broken records are dropped but the connection stays.
    auto noisy = rig.strangerMachine.Connect(hostTcp, 100);
    ASSERT_TRUE(noisy);
    std::string const noise = std::string("\x01\x02\xF6\xF5\xF2\xF6\xF5\x2D\xF6", 9) + "\xF5\x2D\x3D\x4D\x01";
    noisy->Send(noise.data(), noise.size());

    // Past the cap, a connection is closed as it arrives.
    std::vector<std::unique_ptr<StreamSocket>> flood;
    for (size_t i = 0; i < UDPServer::kMaxConnections + 2; ++i) {
        if (auto socket = rig.strangerMachine.Connect(hostTcp, 100))
            flood.push_back(std::move(socket));
        rig.server->WelcomeNewClients();
        // Accepted before the next comes, so the backlog never refuses one.
        ASSERT_TRUE(Delivered(rig.network));
    }
    ASSERT_TRUE(PumpUntil([&] { return rig.server->Connections().size() == UDPServer::kMaxConnections; },
                          [&] { rig.server->WelcomeNewClients(); }));
    Settle(rig.network);
    rig.server->WelcomeNewClients();
    EXPECT_EQ(rig.server->Connections().size(), UDPServer::kMaxConnections);

    // The well-behaved joiner still talks both ways.
    UDPData action = Message(PlayerAction);
    ASSERT_TRUE(good->Send(action, "1,2*"));
    auto got = rig.HostReceives(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->sender, good->OwnId());
    EXPECT_TRUE(good->IsConnected());
}

TEST(LanChannels, AJoinerThatStopsReadingIsDroppedWithoutStallingTheHost)
{
    Rig rig;
    rig.hostMachine.streamWindow = 4096;
    ASSERT_TRUE(rig.server->Start());
    NetAddress const hostTcp{rig.hostMachine.Address(), kReliablePort};
    auto stalled = rig.strangerMachine.Connect(hostTcp, 100);  // never reads
    ASSERT_TRUE(stalled);
    ASSERT_TRUE(PumpUntil([&] { return rig.server->Connections().size() == 1; },
                          [&] { rig.server->WelcomeNewClients(); }));
    UDPConnection* connection = rig.server->Connections()[0];
    int const id = connection->Id();
    std::string const chunk(2000, '1');
    int sent = 0;
    UDPData record = Message(Sync, {0});
    record.sender = rig.server->Id();
    while (sent < 100 && connection->Send(record, chunk.c_str()))
        ++sent;
    EXPECT_LT(sent, 100);
    EXPECT_FALSE(connection->IsOpen());
    rig.server->WelcomeNewClients();
    EXPECT_EQ(rig.delegate.calls.back(), std::make_pair('G', id));
}

TEST(LanChannels, ClosingTheRoomEndsEveryThreadAndCallsNoOne)
{
    Rig rig;
    ASSERT_TRUE(rig.server->Start());
    UDPClient* joiner = rig.Join(rig.joinerMachine1);
    ASSERT_NE(joiner, nullptr);
    auto late = rig.strangerMachine.Connect(NetAddress{rig.hostMachine.Address(), kReliablePort}, 100);
    size_t const calls = rig.delegate.calls.size();
    rig.server->Delete();
    rig.server->WelcomeNewClients();
    EXPECT_EQ(rig.delegate.calls.size(), calls);
    // A connection that came as the room closed is closed too, adopted or not.
    ASSERT_TRUE(late);
    size_t n = 0;
    char area[64];
    EXPECT_TRUE(PumpUntil([&] { return late->Receive(area, sizeof area, 5, n) == NetWait::Closed; }));
    // The joiner finds its connection closed.
    ASSERT_TRUE(PumpUntil([&] { return !joiner->IsConnected(); }, [&] { joiner->GetData(); }));
    SAFE_DELETE->AddSafeObject(rig.server);
    rig.server = nullptr;
    EXPECT_TRUE(DrainSafeDelete());

    // The ports are free again: a second room starts, and its ids continue from the first's.
    int const lastId = joiner->OwnId();
    UDPServer* again = new UDPServer(&rig.delegate, rig.hostMachine);
    rig.server = again;
    rig.delegate.server = again;
    EXPECT_GT(again->Id(), lastId);
    EXPECT_TRUE(again->Start());
}

TEST(LanChannels, FailedStartsCloseWhatTheyOpened)
{
    MemoryNetwork network;
    MemoryHost host(network, "192.168.77.5");
    std::vector<NetInterface> const privateOnly = host.interfaces;
    // At first only a carrier address: no room can live there.
    NetAddress::ParseIp("100.64.0.2", host.interfaces.front().address);
    MemoryHost joinerMachine(network, "192.168.77.2");
    lanrig::Delegate delegate;
    UDPServer* server = new UDPServer(&delegate, host);
    delegate.server = server;
    EXPECT_FALSE(server->Start());
    EXPECT_FALSE(server->Start());  // the fast port was given back, so the retry gets as far
    // The private interface comes, but another program holds the reliable port: the start
    // fails and frees the fast port.
    host.interfaces = privateOnly;
    // The memory network delivers no broadcast: the announcement goes to the lobby's machine.
    NetAddress::ParseIp("192.168.77.2", host.interfaces.front().broadcast);
    auto squatter = host.Listen(kReliablePort);
    ASSERT_TRUE(squatter);
    EXPECT_FALSE(server->Start());
    squatter.reset();
    ASSERT_TRUE(server->Start());

    // The room the retry opened is heard and can be joined, as if it had opened at once.
    auto* lobby = new UDPClient(joinerMachine);
    ASSERT_TRUE(lobby->Listen());
    std::vector<ServerInfo> rooms;
    EXPECT_TRUE(PumpUntil([&] { return !rooms.empty(); }, [&] {
        server->SendBroadcastData("1,4");
        rooms = lobby->TakeRooms();
    }));
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].address, "192.168.77.5");
    auto* joiner = new UDPClient(joinerMachine);
    ASSERT_TRUE(joiner->Connect("192.168.77.5"));
    EXPECT_TRUE(PumpUntil([&] { return joiner->OwnId() >= 0; }, [&] {
        server->WelcomeNewClients();
        joiner->GetData();
    }));
    EXPECT_EQ(server->Connections().size(), 1u);
    for (SafeObject* gone : std::initializer_list<SafeObject*>{lobby, joiner, server})
        SAFE_DELETE->AddSafeObject(gone);
    EXPECT_TRUE(DrainSafeDelete());
}

TEST(LanChannels, JoiningFailsCleanly)
{
    MemoryNetwork network;
    MemoryHost machine(network, "192.168.77.2");
    auto* named = new UDPClient(machine);
    EXPECT_FALSE(named->Connect("host.example"));  // never looked up
    EXPECT_FALSE(named->Connect("192.168.77.1:44122"));
    auto* nobody = new UDPClient(machine);
    ASSERT_TRUE(nobody->Connect("192.168.77.1"));
    EXPECT_TRUE(PumpUntil([&] { return !nobody->IsConnected(); }));
    UDPData record = Message(PlayerAction);
    EXPECT_FALSE(nobody->Send(record, "1*"));
    EXPECT_FALSE(nobody->SendFast(record, "1*"));  // never welcomed
    SAFE_DELETE->AddSafeObject(named);
    SAFE_DELETE->AddSafeObject(nobody);
    EXPECT_TRUE(DrainSafeDelete());
}

TEST(LanInterface, PrivateAddresses)
{
    for (char const* address : {"192.168.0.1", "10.0.0.5", "172.16.0.1", "172.31.255.254"})
        EXPECT_TRUE(NetUtility::IsPrivateIP(address)) << address;
    for (char const* address : {"172.15.0.1", "172.32.0.1", "192.169.0.1", "100.64.0.1", "127.0.0.1",
                                "169.254.1.1", "10", "10.0.0", "10.0.0.1.2", "010.0.0.1x", "", "192.168.1.1 ",
                                "10.0.0.256"})
        EXPECT_FALSE(NetUtility::IsPrivateIP(address)) << '"' << address << '"';
    EXPECT_FALSE(NetUtility::IsPrivateIP(nullptr));
}

TEST(LanInterface, TheFirstUsablePrivateInterfaceIsChosen)
{
    auto entry = [](char const* name, char const* address, bool up = true, bool loopback = false,
                    bool broadcast = true) {
        NetInterface item;
        item.name = name;
        NetAddress::ParseIp(address, item.address);
        item.broadcast = broadcast ? item.address | 0xFF : 0;
        item.up = up;
        item.loopback = loopback;
        return item;
    };
    struct Case {
        char const* name;
        std::vector<NetInterface> list;
        char const* chosen;  // "" for none
    } const cases[] = {
        {"mobile data first", {entry("lo", "127.0.0.1", true, true, false), entry("rmnet0", "100.64.0.2"),
                               entry("wlan0", "192.168.1.20")}, "wlan0"},
        {"system order wins", {entry("eth0", "10.1.2.3"), entry("wlan0", "192.168.1.20")}, "eth0"},
        {"down is passed over", {entry("wlan0", "192.168.1.20", false), entry("eth1", "172.20.0.4")}, "eth1"},
        {"no broadcast", {entry("tun0", "10.8.0.2", true, false, false)}, ""},
        {"only loopback", {entry("lo", "127.0.0.1", true, true, false)}, ""},
        {"nothing", {}, ""},
    };
    for (Case const& c : cases) {
        NetInterface chosen;
        bool const found = NetUtility::ChooseInterface(c.list, chosen);
        EXPECT_EQ(found ? chosen.name : std::string(), c.chosen) << c.name;
    }
}

}  // namespace
