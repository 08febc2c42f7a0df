#include "platform/net/MemoryNetwork.h"
#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

// The in-memory network's Delivered(), which the LAN tests wait on in place of sleeping: it
// must not answer true while something sent is still on its way to a reader, or still in a
// reader's hands, and must not wait for what nobody (or the caller itself) reads.
namespace {

using testsupport::Eventually;

TEST(MemoryNetwork, DeliveredHoldsOnlyOnceEveryReaderHasTakenInWhatWasSent)
{
    MemoryNetwork network;
    MemoryHost host(network, "192.168.77.1");
    MemoryHost joiner(network, "192.168.77.2");
    auto listener = host.Listen(4000);
    ASSERT_TRUE(listener);

    // A reader thread as the game's: accepts and comes back for the next connection (so it has
    // handed this one on), and after each read holds what it got until let go, before it comes
    // back for more.
    std::atomic<bool> stop{false}, letGo{false};
    std::atomic<StreamSocket*> accepted{nullptr};
    std::mutex mutex;
    std::string got;
    std::thread reader([&] {
        std::unique_ptr<StreamSocket> socket;
        while (!stop.load() && listener->Accept(10, socket) != NetWait::Ready) {
        }
        std::unique_ptr<StreamSocket> next;
        listener->Accept(0, next);
        accepted.store(socket.get());
        char area[64];
        size_t received = 0;
        while (socket && !stop.load()) {
            if (socket->Receive(area, sizeof area, 10, received) != NetWait::Ready)
                continue;
            {
                std::lock_guard<std::mutex> lock(mutex);
                got.append(area, received);
            }
            while (!letGo.load() && !stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Ended and joined however the test ends.
    struct Joined {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~Joined()
        {
            stop.store(true);
            thread.join();
        }
    } joined{stop, reader};
    auto reads = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return got;
    };

    auto client = joiner.Connect(NetAddress{host.Address(), 4000}, 1000);
    ASSERT_TRUE(client);
    ASSERT_TRUE(Eventually([&] { return accepted.load() != nullptr; }));
    EXPECT_TRUE(Eventually([&] { return network.Delivered(); }));

    ASSERT_TRUE(client->Send("abc", 3));
    EXPECT_FALSE(network.Delivered()) << "on the way or in the reader's hands";
    ASSERT_TRUE(Eventually([&] { return reads() == "abc"; }));
    EXPECT_FALSE(network.Delivered()) << "read, but the reader has not come back for more";
    letGo.store(true);
    EXPECT_TRUE(Eventually([&] { return network.Delivered(); }));

    // The joiner's end was made by the caller, which reads it when it will: what the host sends
    // there is not waited for, before the caller's first read or after it.
    ASSERT_TRUE(accepted.load()->Send("x", 1));
    EXPECT_TRUE(network.Delivered());
    char area[8];
    size_t received = 0;
    EXPECT_EQ(client->Receive(area, sizeof area, 0, received), NetWait::Ready);
    ASSERT_TRUE(accepted.load()->Send("y", 1));
    EXPECT_TRUE(network.Delivered());

    // A bound port is read from the start, by a thread that may not have begun.
    auto port = joiner.OpenDatagram(5000);
    auto sender = host.OpenDatagram(0);
    ASSERT_TRUE(port && sender);
    ASSERT_TRUE(sender->SendTo(NetAddress{joiner.Address(), 5000}, "d", 1));
    EXPECT_FALSE(network.Delivered());
    NetAddress from;
    EXPECT_EQ(port->ReceiveFrom(area, sizeof area, 1000, received, from), NetWait::Ready);
    EXPECT_TRUE(network.Delivered()) << "taken by the caller itself";
}

}  // namespace
