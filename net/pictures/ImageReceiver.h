#pragma once

#include "platform/net/SafeObject.h"
#include "platform/net/SocketLayer.h"
#include "platform/net/SocketThread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// Fetches another player's custom skin picture from the picture port of that player's
// address: exactly width x height x 4 bytes of RGBA, the size known from the skin information.
// The sizes come from a peer, so they are checked before a byte is reserved.
class ImageReceiver : public SafeObject {
public:
    // The largest picture side, in pixels.
    static constexpr int32_t kMaxSide = 1024;
    // How long a connection attempt may take.
    static constexpr int kConnectTimeoutMs = 3000;
    // A stream that brings nothing for this long is given up: an owner that stopped sending.
    static constexpr int kDefaultStallMs = 10000;

    // The bytes of a width x height picture: true for 0 (an empty picture) or sides of 1 to
    // kMaxSide, counted in 64 bits; false for negative or larger sides.
    static bool PictureBytes(int32_t width, int32_t height, size_t& bytes);

    // Reserves the picture's bytes when its size is acceptable; nothing otherwise.
    ImageReceiver(int32_t width, int32_t height, SocketLayer& layer = SocketLayer::System());
    // Only after IsGone() (by the deferred deletion it was handed over to).
    ~ImageReceiver() override = default;

    // Starts reading from a private dotted address (never a name: no lookup may leave the
    // network or stall the game); the connection is made on the reader thread. An empty
    // picture finishes at once without a connection. False, and finished without a picture,
    // for a refused size, another address or a second call. Game thread.
    bool Load(char const* address);

    // The reader has ended or never started: the socket is closed. Any thread.
    bool IsFinished() const { return !open_.load(); }
    // Finished with every expected byte. Game thread.
    bool IsComplete() const { return IsFinished() && accepted_ && remaining_ <= 0; }
    // The picture's bytes; whole only when IsComplete().
    std::vector<uint8_t> const& Data() const { return data_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // Closes the socket; the reader ends at its next step.
    void Delete() override { Close(); }
    bool IsGone() override { return thread_.IsGone(); }

    // Set by the mode: the owner connection id of the fighter whose picture this is.
    int32_t ownerConnectionId = -1;
    // Set before Load; tests shorten it.
    int stallTimeoutMs = kDefaultStallMs;

private:
    bool Connecting();
    void Close();

    SocketLayer& layer_;
    int32_t const width_;
    int32_t const height_;
    bool accepted_ = false;
    std::vector<uint8_t> data_;         // written only by the reader; read after it closed
    size_t position_ = 0;
    int64_t remaining_ = 0;
    uint32_t ip_ = 0;
    int quietMs_ = 0;                   // reader thread
    std::atomic<bool> open_{false};
    std::mutex socketMutex_;
    std::unique_ptr<StreamSocket> socket_;  // made by the reader under socketMutex_
    std::vector<char> area_;
    SocketThread thread_;
};
