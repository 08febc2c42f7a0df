/*
 * Carries one joiner's traffic on the host. The reader thread turns received bytes into queued
 * records, while the game thread packs outgoing ones and writes them. Either thread may close the
 * connection; that shuts the socket down but keeps the object, so the other thread's use of it
 * stays valid until destruction.
 */
#include "net/transport/UDPConnection.h"

#include "net/transport/NetPorts.h"
#include "net/transport/UDPTransporter.h"

UDPConnection::UDPConnection(std::unique_ptr<StreamSocket> socket, UDPTransporter* transporter)
    : socket_(std::move(socket)), id_(NextEndpointId()), transporter_(transporter), area_(UDPBuffer::kReadSize)
{
    // A null socket makes a connection that is closed from the start, with address 0; open_ being
    // false then keeps the reader and the senders away from socket_.
    ip_ = socket_ ? socket_->Peer().ip : 0;
    address_ = NetAddress::IpText(ip_);
    if (!socket_)
        open_.store(false);
}

UDPConnection::~UDPConnection() = default;

bool UDPConnection::StartReader()
{
    if (open_.load() && thread_.Start([this] { return Connecting(); }))
        return true;
    Close();
    return false;
}

bool UDPConnection::Connecting()
{
    size_t received = 0;
    NetWait const wait = socket_->Receive(area_.data(), area_.size(), kSocketWaitMs, received);
    if (wait == NetWait::Ready) {
        // No build of the game sends a frame past the bound: a stream that does is broken or
        // hostile, and its connection ends.
        if (buffer_.QueueData(queue_, area_.data(), received) == UDPBuffer::Feed::Overflow)
            Close();
    } else if (wait == NetWait::Closed) {
        Close();
    }
    return open_.load();
}

bool UDPConnection::Send(UDPData& record, char const* text)
{
    if (!open_.load())
        return false;
    record.receiver = id_;
    // A failed pack stops here and leaves the connection open; only a failed write in SendPacked
    // closes it.
    return buffer_.PackData(record, text) && SendPacked();
}

bool UDPConnection::Send(UDPData& record, UDPBuffer::PackedBody const& body)
{
    if (!open_.load())
        return false;
    record.receiver = id_;
    return buffer_.PackData(record, body) && SendPacked();
}

bool UDPConnection::SendPacked()
{
    if (socket_->Send(buffer_.Packed(), buffer_.PackedSize()))
        return true;
    Close();
    return false;
}

bool UDPConnection::SendFast(UDPData& record, char const* text)
{
    // Loaded once, since the reader may run Close and null the member between the test and the
    // call.
    UDPTransporter* const transporter = transporter_.load();
    if (transporter == nullptr || !open_.load())
        return false;
    record.receiver = id_;
    return transporter->SendTo(ip_, record, text);
}

bool UDPConnection::SendFast(UDPData& record, UDPBuffer::PackedBody const& body)
{
    UDPTransporter* const transporter = transporter_.load();
    if (transporter == nullptr || !open_.load())
        return false;
    record.receiver = id_;
    return transporter->SendTo(ip_, record, body);
}

void UDPConnection::Flush()
{
    if (open_.load() && !socket_->Flush())
        Close();
}

void UDPConnection::Close()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared before the shutdown, so a reader woken by it ends its turn with false.
    open_.store(false);
    transporter_.store(nullptr);
    thread_.Stop();
    if (socket_)
        socket_->Shutdown();
}
