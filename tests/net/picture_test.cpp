// Custom skin pictures: a streamer serving receivers on the in-memory network, and receivers
// against owners that send too little, too much, nothing more, or sizes no picture has.

#include "net/pictures/ImageReceiver.h"
#include "net/pictures/ImageStreamer.h"
#include "net/transport/NetPorts.h"
#include "net/transport/StreamConnection.h"
#include "tests/net/LanRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Picture(int width, int height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return pixels;
}

TEST(PictureSizes, ChunksAreFewNearlyEqualAndAtMostTenKilobytes)
{
    using Chunks = std::vector<size_t>;
    EXPECT_EQ(StreamConnection::ChunkSizes(65536), Chunks({9362, 9362, 9362, 9362, 9362, 9362, 9364}));
    EXPECT_EQ(StreamConnection::ChunkSizes(25000), Chunks({8333, 8333, 8334}));
    EXPECT_EQ(StreamConnection::ChunkSizes(10240), Chunks({10240}));
    EXPECT_EQ(StreamConnection::ChunkSizes(10241), Chunks({5120, 5121}));
    EXPECT_EQ(StreamConnection::ChunkSizes(1), Chunks({1}));
    EXPECT_EQ(StreamConnection::ChunkSizes(0), Chunks({0}));
}

TEST(PictureSizes, SidesFromAPeerAreBoundedAndCountedWithoutOverflow)
{
    struct Case {
        int32_t width, height;
        bool accepted;
        size_t bytes;
    } const cases[] = {
        {128, 128, true, 65536},
        {1024, 1024, true, 4194304},
        {1, 1, true, 4},
        {0, 0, true, 0},
        {0, 700, true, 0},
        {1025, 1, false, 0},
        {1, 1025, false, 0},
        {-1, 16, false, 0},
        {65536, 65536, false, 0},  // 2^34 bytes: wraps to 0 in 32 bits
        {INT32_MAX, INT32_MAX, false, 0},
    };
    for (Case const& c : cases) {
        size_t bytes = 0;
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(ImageReceiver::PictureBytes(c.width, c.height, bytes), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(bytes, c.bytes);
        }
        ImageReceiver receiver(c.width, c.height);
        EXPECT_EQ(receiver.Data().size(), c.accepted ? c.bytes : 0u);
    }
}

class Pictures : public ::testing::Test {
protected:
    ~Pictures() override
    {
        for (SafeObject* object : owned)
            SAFE_DELETE->AddSafeObject(object);
        EXPECT_TRUE(lanrig::DrainSafeDelete());
    }

    template <class T>
    T* Own(T* object)
    {
        owned.push_back(object);
        return object;
    }

    // Pumps until every receiver has finished; false if one did not within the bound.
    static bool Finish(std::vector<ImageReceiver*> const& receivers, ImageStreamer* streamer = nullptr)
    {
        return lanrig::PumpUntil(
            [&] {
                for (ImageReceiver* receiver : receivers)
                    if (!receiver->IsFinished())
                        return false;
                return true;
            },
            [&] {
                if (streamer != nullptr)
                    streamer->Update();
            });
    }

    MemoryNetwork network;
    MemoryHost owner{network, "192.168.77.1"};
    MemoryHost first{network, "192.168.77.2"};
    MemoryHost second{network, "192.168.77.3"};
    std::vector<SafeObject*> owned;
};

TEST_F(Pictures, TwoReceiversAtOnceBothGetTheWholePicture)
{
    std::vector<uint8_t> const picture = Picture(128, 96);
    auto* streamer = Own(new ImageStreamer(picture, owner));
    ASSERT_TRUE(streamer->Start());
    auto* a = Own(new ImageReceiver(128, 96, first));
    auto* b = Own(new ImageReceiver(128, 96, second));
    ASSERT_TRUE(a->Load("192.168.77.1"));
    ASSERT_TRUE(b->Load("192.168.77.1"));
    ASSERT_TRUE(Finish({a, b}, streamer));
    for (ImageReceiver* receiver : {a, b}) {
        EXPECT_TRUE(receiver->IsComplete());
        EXPECT_EQ(receiver->Data(), picture);
    }
    // Finished writers are reaped; the streamer serves the next receiver as often as asked.
    EXPECT_TRUE(lanrig::PumpUntil([&] { return streamer->ConnectionCount() == 0; }, [&] { streamer->Update(); }));
    auto* again = Own(new ImageReceiver(128, 96, first));
    ASSERT_TRUE(again->Load("192.168.77.1"));
    ASSERT_TRUE(Finish({again}, streamer));
    EXPECT_EQ(again->Data(), picture);
}

TEST_F(Pictures, WritersKeepTheBytesWhenTheStreamerGoesFirst)
{
    // A picture larger than the stream window: the writers are still busy when the streamer
    // is freed, and must go on reading bytes that the streamer no longer holds.
    std::vector<uint8_t> const picture = Picture(256, 256);
    auto* streamer = new ImageStreamer(picture, owner);
    ASSERT_TRUE(streamer->Start());
    auto* a = Own(new ImageReceiver(256, 256, first));
    ASSERT_TRUE(a->Load("192.168.77.1"));
    ASSERT_TRUE(lanrig::PumpUntil([&] { return streamer->ConnectionCount() == 1; }));
    SAFE_DELETE->AddSafeObject(streamer);
    // The streamer is freed as soon as its accept thread ends, its writer maybe still running.
    EXPECT_TRUE(lanrig::DrainSafeDelete());
    ASSERT_TRUE(Finish({a}));
    // Delete() closed the connection, mostly before the whole picture left; on a loaded machine
    // the writer may have finished first. Either way, what arrived is the picture's own bytes.
    if (a->IsComplete()) {
        EXPECT_EQ(a->Data(), picture);
    }
}

TEST_F(Pictures, ReceiversBeyondTheCapAreClosedAtOnce)
{
    // Receivers that never read hold their writers; the ninth and tenth are refused.
    auto* streamer = Own(new ImageStreamer(Picture(512, 512), owner));
    ASSERT_TRUE(streamer->Start());
    std::vector<std::unique_ptr<StreamSocket>> idle;
    for (size_t i = 0; i < 10; ++i) {
        idle.push_back(first.Connect(NetAddress{owner.Address(), kFastPort}, 1000));
        // One at a time, so that the backlog never refuses one.
        size_t const served = std::min(i + 1, ImageStreamer::kMaxConnections);
        ASSERT_TRUE(lanrig::PumpUntil([&] { return streamer->ConnectionCount() == served; }));
    }
    char byte = 0;
    size_t received = 0;
    int closed = 0;
    for (auto& socket : idle) {
        ASSERT_NE(socket, nullptr);
        // A served one has bytes waiting; a refused one is closed without any.
        closed += socket->Receive(&byte, 1, 2000, received) == NetWait::Closed ? 1 : 0;
    }
    EXPECT_EQ(closed, 2);
}

// An owner written by hand: it sends `bytes`, then either closes or holds the stream open.
struct FakeOwner {
    FakeOwner(MemoryHost& machine, std::string bytes, bool close)
        : listener(machine.Listen(kFastPort)), bytes(std::move(bytes)), close(close)
    {
    }
    // Accepts one receiver and serves it; false when none came.
    bool Serve()
    {
        NetWait const wait = listener->Accept(2000, socket);
        if (wait != NetWait::Ready || !socket->Send(bytes.data(), bytes.size()))
            return false;
        if (close)
            socket->Shutdown();
        return true;
    }
    std::unique_ptr<StreamListener> listener;
    std::unique_ptr<StreamSocket> socket;
    std::string bytes;
    bool close;
};

TEST_F(Pictures, ShortLongAndStalledStreams)
{
    std::vector<uint8_t> const picture = Picture(16, 16);
    std::string const whole(picture.begin(), picture.end());
    struct Case {
        char const* name;
        std::string sent;
        bool closes;
        bool complete;
    } const cases[] = {
        {"short", whole.substr(0, 700), true, false},
        {"exact", whole, true, true},
        {"long", whole + std::string(5000, '\x7F'), false, true},  // ends by the count, not the close
        {"stalled", whole.substr(0, 300), false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOwner fake(owner, c.sent, c.closes);
        auto* receiver = Own(new ImageReceiver(16, 16, first));
        receiver->stallTimeoutMs = 300;
        ASSERT_TRUE(receiver->Load("192.168.77.1"));
        ASSERT_TRUE(fake.Serve());
        ASSERT_TRUE(Finish({receiver}));
        EXPECT_EQ(receiver->IsComplete(), c.complete);
        if (c.complete) {
            EXPECT_EQ(receiver->Data(), picture);
        }
        EXPECT_EQ(receiver->Data().size(), picture.size());  // never more than expected
        fake.listener->Shutdown();
    }
}

TEST_F(Pictures, NoConnectionForEmptyRefusedOrUnsafeRequests)
{
    FakeOwner fake(owner, "", true);
    struct Case {
        int32_t width, height;
        char const* address;
        bool loads;
        bool complete;
    } const cases[] = {
        {0, 0, "192.168.77.1", true, true},       // an empty picture finishes at once
        {2000, 2000, "192.168.77.1", false, false},
        {-4, 4, "192.168.77.1", false, false},
        {16, 16, "8.8.8.8", false, false},        // not on the local network
        {16, 16, "owner.example", false, false},  // a name is never looked up
        {16, 16, nullptr, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.address != nullptr ? c.address : "(null)");
        auto* receiver = Own(new ImageReceiver(c.width, c.height, first));
        EXPECT_EQ(receiver->Load(c.address), c.loads);
        EXPECT_TRUE(receiver->IsFinished());
        EXPECT_EQ(receiver->IsComplete(), c.complete);
    }
    std::unique_ptr<StreamSocket> none;
    EXPECT_EQ(fake.listener->Accept(50, none), NetWait::Timeout);
}

TEST_F(Pictures, AStreamerCannotShareItsPort)
{
    auto* one = Own(new ImageStreamer(Picture(2, 2), owner));
    auto* two = Own(new ImageStreamer(Picture(2, 2), owner));
    EXPECT_TRUE(one->Start());
    EXPECT_FALSE(two->Start());
    EXPECT_FALSE(one->Start());
}

}  // namespace
