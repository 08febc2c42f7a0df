#include "platform/net/SocketLayer.h"
#include "platform/net/SocketThread.h"
#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

// The real sockets, all on 127.0.0.1 with ports the system picks: nothing here is reachable
// from the network or uses the game's ports.
namespace {

constexpr uint32_t kLoopback = 0x7F000001;

struct Pair {
    std::unique_ptr<SocketLayer> layer = SocketLayer::BoundTo(kLoopback, {});
    std::unique_ptr<StreamListener> listener;
    std::unique_ptr<StreamSocket> client;
    std::unique_ptr<StreamSocket> server;

    bool Open()
    {
        listener = layer->Listen(0);
        if (!listener || listener->Port() == 0)
            return false;
        client = layer->Connect(NetAddress{kLoopback, listener->Port()}, 1000);
        return client && listener->Accept(1000, server) == NetWait::Ready && server;
    }
};

std::string ReceiveSome(StreamSocket& socket, size_t want)
{
    std::string got;
    char area[4096];
    for (int i = 0; i < 100 && got.size() < want; ++i) {
        size_t n = 0;
        NetWait const wait = socket.Receive(area, sizeof area, 20, n);
        if (wait == NetWait::Closed)
            break;
        got.append(area, n);
    }
    return got;
}

TEST(SocketLayer, StreamsCarryBytesBothWays)
{
    Pair pair;
    ASSERT_TRUE(pair.Open());
    EXPECT_EQ(pair.server->Peer().ip, kLoopback);
    EXPECT_EQ(pair.client->Peer().port, pair.listener->Port());
    size_t n = 0;
    char area[16];
    EXPECT_EQ(pair.server->Receive(area, sizeof area, 10, n), NetWait::Timeout);
    ASSERT_TRUE(pair.client->Send("hello", 5));
    EXPECT_EQ(ReceiveSome(*pair.server, 5), "hello");
    ASSERT_TRUE(pair.server->Send("back", 4));
    EXPECT_EQ(ReceiveSome(*pair.client, 4), "back");
    std::unique_ptr<StreamSocket> none;
    EXPECT_EQ(pair.listener->Accept(10, none), NetWait::Timeout);
}

// The scheduler's state letter of one thread of this process ('S': asleep in a wait).
char ThreadState(long tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    size_t const name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() ? line[name + 2] : '?';
}

using testsupport::Eventually;

TEST(SocketLayer, ShutdownWakesAWaitingThread)
{
    Pair pair;
    ASSERT_TRUE(pair.Open());
    std::atomic<int> result{-1};
    std::atomic<long> readerTid{0};
    std::thread reader([&] {
        size_t n = 0;
        char area[16];
        readerTid = static_cast<long>(syscall(SYS_gettid));
        result = static_cast<int>(pair.server->Receive(area, sizeof area, 10000, n));
    });
    // The reader is asleep in its wait (the only sleep after it said its id) before the shutdown.
    auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((readerTid.load() == 0 || ThreadState(readerTid.load()) != 'S') && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(result.load(), -1) << "nothing came, the reader still waits";
    pair.server->Shutdown();
    reader.join();
    EXPECT_EQ(result.load(), static_cast<int>(NetWait::Closed));
    // The peer sees the end too, and the listener stops accepting once shut down.
    EXPECT_EQ(ReceiveSome(*pair.client, 1), "");
    pair.listener->Shutdown();
    std::unique_ptr<StreamSocket> none;
    EXPECT_EQ(pair.listener->Accept(10, none), NetWait::Closed);
}

TEST(SocketLayer, SendsNeverBlockAndNeverSignal)
{
    // A peer that stops reading: sends keep returning at once until the bound is passed.
    Pair stalled;
    ASSERT_TRUE(stalled.Open());
    std::string const chunk(16 * 1024, 'x');
    int accepted = 0;
    while (accepted < 4000 && stalled.server->Send(chunk.data(), chunk.size()))
        ++accepted;
    EXPECT_LT(accepted, 4000);
    EXPECT_FALSE(stalled.server->Flush());

    // A peer that has closed: writing to it fails instead of killing the process.
    Pair closed;
    ASSERT_TRUE(closed.Open());
    closed.client.reset();
    // The first writes may still be taken before the system has seen the peer go.
    EXPECT_TRUE(Eventually([&] { return !closed.server->Send(chunk.data(), chunk.size()); }));
}

TEST(SocketLayer, PortsAreNeverShared)
{
    auto layer = SocketLayer::BoundTo(kLoopback, {});
    auto listener = layer->Listen(0);
    ASSERT_TRUE(listener);
    EXPECT_EQ(layer->Listen(listener->Port()), nullptr);
    auto datagram = layer->OpenDatagram(0);
    ASSERT_TRUE(datagram);
    ASSERT_NE(datagram->Port(), 0);
    EXPECT_EQ(layer->OpenDatagram(datagram->Port()), nullptr);
    // Nobody listens on a port just given back: the connection fails at once.
    uint16_t const freed = listener->Port();
    listener.reset();
    EXPECT_EQ(layer->Connect(NetAddress{kLoopback, freed}, 1000), nullptr);
}

TEST(SocketLayer, DatagramsComeWholeOrNotAtAll)
{
    auto layer = SocketLayer::BoundTo(kLoopback, {});
    auto receiver = layer->OpenDatagram(0);
    auto sender = layer->OpenDatagram(0);
    ASSERT_TRUE(receiver && sender);
    NetAddress const to{kLoopback, receiver->Port()};
    std::string const big(40000, 'b');
    ASSERT_TRUE(sender->SendTo(to, big.data(), big.size()));
    ASSERT_TRUE(sender->SendTo(to, "small", 5));
    char area[32767];
    size_t n = 0;
    NetAddress from;
    EXPECT_EQ(receiver->ReceiveFrom(area, sizeof area, 1000, n, from), NetWait::Retry);
    EXPECT_EQ(n, 0u);
    ASSERT_EQ(receiver->ReceiveFrom(area, sizeof area, 1000, n, from), NetWait::Ready);
    EXPECT_EQ(std::string(area, n), "small");
    EXPECT_EQ(from.ip, kLoopback);
    EXPECT_EQ(from.port, sender->Port());
    EXPECT_EQ(receiver->ReceiveFrom(area, sizeof area, 10, n, from), NetWait::Timeout);
    receiver->Shutdown();
    EXPECT_EQ(receiver->ReceiveFrom(area, sizeof area, 10, n, from), NetWait::Closed);
}

TEST(SocketLayer, TheBoundLayerListsOnlyItsOwnInterfaces)
{
    NetInterface fake;
    fake.name = "test0";
    fake.address = kLoopback;
    auto layer = SocketLayer::BoundTo(kLoopback, {fake});
    std::vector<NetInterface> listed;
    ASSERT_TRUE(layer->Interfaces(listed));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "test0");
}

TEST(SocketThread, RunsUntilStoppedAndReportsGone)
{
    SocketThread thread;
    EXPECT_TRUE(thread.IsGone());
    std::atomic<int> steps{0};
    ASSERT_TRUE(thread.Start([&] {
        ++steps;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }));
    EXPECT_FALSE(thread.Start([] { return false; }));
    Eventually([&] { return steps.load() >= 3; });
    thread.Stop();
    EXPECT_TRUE(Eventually([&] { return thread.IsGone(); }));
    EXPECT_GE(steps.load(), 3);

    SocketThread once;
    ASSERT_TRUE(once.Start([] { return false; }));
    EXPECT_TRUE(Eventually([&] { return once.IsGone(); }));

    // A loop that has ended, or was stopped before it ever ran (a start that failed half-way
    // closes what it opened), runs in full when it is started again.
    SocketThread again;
    again.Stop();
    for (SocketThread* restarted : {&again, &thread}) {
        steps = 0;
        ASSERT_TRUE(restarted->Start([&] { return ++steps < 3; }));
        EXPECT_TRUE(Eventually([&] { return restarted->IsGone(); }));
        EXPECT_EQ(steps.load(), 3);
    }
}

}  // namespace
