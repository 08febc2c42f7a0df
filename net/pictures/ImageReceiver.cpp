/*
 * Downloads a picture of known size on a reader thread. The constructor checks the size and
 * reserves the bytes, Load checks the address and starts the thread, and Connecting is its step:
 * the first call connects, each call reads once, and true asks for another. Whatever ends the
 * reading clears the open flag, after which the game thread may look at the result.
 */
#include "net/pictures/ImageReceiver.h"

#include "net/transport/NetPorts.h"
#include "net/transport/NetUtility.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// One read at most; the bytes go straight on into the picture.
constexpr size_t kReadSize = 32767;

}  // namespace

bool ImageReceiver::PictureBytes(int32_t width, int32_t height, size_t& bytes)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        return false;
    // A 64 x 64 picture takes 16384 bytes; the largest, 1024 x 1024, takes 4194304.
    bytes = static_cast<size_t>(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u);
    return true;
}

ImageReceiver::ImageReceiver(int32_t width, int32_t height, SocketLayer& layer)
    : layer_(layer), width_(width), height_(height)
{
    size_t bytes = 0;
    if (!PictureBytes(width, height, bytes))
        return;
    accepted_ = true;
    data_.resize(bytes);
    remaining_ = static_cast<int64_t>(bytes);
}

bool ImageReceiver::Load(char const* address)
{
    if (!accepted_ || !thread_.IsGone() || socket_ || ip_ != 0)
        return false;
    if (remaining_ == 0)
        return true;  // an empty picture: nothing to fetch
    uint32_t ip = 0;
    if (address == nullptr || !NetAddress::ParseIp(address, ip) || !NetUtility::IsPrivateIP(address))
        return false;
    ip_ = ip;
    area_.resize(kReadSize);
    // Set before the thread starts, because the reader gives up after connecting if it finds the
    // flag cleared.
    open_.store(true);
    if (thread_.Start([this] { return Connecting(); }))
        return true;
    open_.store(false);
    return false;
}

bool ImageReceiver::Connecting()
{
    if (!socket_) {
        // Connecting happens outside the lock, so a Close from the game thread need not wait for
        // it. Such a Close finds no socket yet, hence the second look at the flag below.
        std::unique_ptr<StreamSocket> made = layer_.Connect(NetAddress{ip_, kFastPort}, kConnectTimeoutMs);
        std::lock_guard<std::mutex> lock(socketMutex_);
        socket_ = std::move(made);
        if (!socket_ || !open_.load()) {
            if (socket_)
                socket_->Shutdown();
            open_.store(false);
            return false;
        }
    }
    size_t received = 0;
    NetWait const wait = socket_->Receive(area_.data(), area_.size(), kSocketWaitMs, received);
    if (wait == NetWait::Timeout || wait == NetWait::Retry) {
        quietMs_ += kSocketWaitMs;
        if (quietMs_ < stallTimeoutMs)
            return true;
        Close();
        return false;
    }
    if (wait == NetWait::Closed) {
        Close();
        return false;
    }
    quietMs_ = 0;
    // Bytes past the expected size are dropped.
    size_t const take = std::min(received, static_cast<size_t>(std::max<int64_t>(remaining_, 0)));
    std::memcpy(data_.data() + position_, area_.data(), take);
    position_ += take;
    // The full count is subtracted, so this may go below zero: with 100 bytes missing and 150
    // received, 100 are copied and -50 remains, which still counts as complete.
    remaining_ -= static_cast<int64_t>(received);
    if (remaining_ > 0)
        return true;
    Close();
    return false;
}

void ImageReceiver::Close()
{
    // Runs on either thread. The mutex is not recursive, so this must not be called with it held;
    // Connecting shuts a late socket down itself for that reason.
    std::lock_guard<std::mutex> lock(socketMutex_);
    open_.store(false);
    thread_.Stop();
    if (socket_)
        socket_->Shutdown();
}
