#include "net/transport/RoomListener.h"

#include "net/transport/NetPorts.h"
#include "net/transport/UDPData.h"

#include <utility>

RoomListener::RoomListener(SocketLayer& layer) : layer_(layer), area_(UDPBuffer::kReadSize) {}

bool RoomListener::Listen()
{
    std::lock_guard<std::mutex> lock(socketMutex_);
    if (socket_ || !thread_.IsGone())
        return false;
    socket_ = layer_.OpenDatagram(kReliablePort);
    if (!socket_)
        return false;
    if (thread_.Start([this] { return Listening(); }))
        return true;
    socket_.reset();  // no thread ever saw it
    return false;
}

void RoomListener::Close()
{
    // The thread sees the shut socket and releases it itself, so the port is free as soon as
    // the thread has ended, not only when the client is freed.
    std::lock_guard<std::mutex> lock(socketMutex_);
    if (socket_)
        socket_->Shutdown();
}

bool RoomListener::Listening()
{
    size_t received = 0;
    NetAddress from;
    switch (socket_->ReceiveFrom(area_.data(), area_.size(), kSocketWaitMs, received, from)) {
    case NetWait::Closed: {
        std::lock_guard<std::mutex> lock(socketMutex_);
        socket_.reset();
        return false;
    }
    case NetWait::Timeout:
    case NetWait::Retry:
        return true;
    case NetWait::Ready:
        break;
    }
    HandleDatagram(area_.data(), received, from.ip);
    return true;
}

void RoomListener::HandleDatagram(char const* bytes, size_t size, uint32_t source)
{
    buffer_.ResetFrame();
    buffer_.QueueData(queue_, bytes, size, source);
    // A frame the datagram left open must not be finished by the next sender's bytes.
    buffer_.ResetFrame();
    std::string const address = NetAddress::IpText(source);
    for (auto& record : queue_.pops(-1)) {
        if (record->type != DiscoveryBroadcast || record->ints.empty())
            continue;
        std::lock_guard<std::mutex> lock(roomsMutex_);
        bool known = false;
        for (size_t i = rooms_.size(); i-- > 0 && !known;)
            known = rooms_[i].address == address;
        if (!known && rooms_.size() < kMaxRooms)
            rooms_.emplace_back(address, record->ints[0], record->text.c_str());
    }
}

std::vector<ServerInfo> RoomListener::TakeRooms()
{
    std::vector<ServerInfo> taken;
    std::lock_guard<std::mutex> lock(roomsMutex_);
    taken.swap(rooms_);
    return taken;
}
