/*
 * Runs a receive loop on its own thread that turns each datagram into queued records, while sends
 * pack a record into the buffer and leave through a second socket. Open must succeed before any
 * send goes out. The flag open_ ties the two sides together: sends check it first, and the loop
 * ends once it is cleared.
 */
#include "net/transport/UDPTransporter.h"

#include "net/transport/NetPorts.h"

UDPTransporter::UDPTransporter(SocketLayer& layer) : layer_(layer), area_(UDPBuffer::kReadSize) {}

UDPTransporter::~UDPTransporter() = default;

bool UDPTransporter::Open()
{
    if (send_ || !thread_.IsGone())
        return false;
    send_ = layer_.OpenDatagram(0);
    if (!send_)
        return false;
    return StartReceivingSocket();
}

bool UDPTransporter::StartReceivingSocket()
{
    if (receive_ || !send_)
        return false;
    receive_ = layer_.OpenDatagram(kFastPort);
    // Set before the thread starts, because ReceiveStep returns this flag and would end the loop
    // after one turn if it were still false.
    open_.store(receive_ != nullptr);
    if (open_.load() && thread_.Start([this] { return ReceiveStep(); }))
        return true;
    Delete();
    return false;
}

bool UDPTransporter::ReceiveStep()
{
    size_t received = 0;
    NetAddress from;
    NetWait const wait = receive_->ReceiveFrom(area_.data(), area_.size(), kSocketWaitMs, received, from);
    if (wait == NetWait::Closed)
        return false;
    if (wait == NetWait::Ready) {
        // A datagram is whole on its own: nothing of an earlier one (from another sender,
        // perhaps) may complete a frame of this one, nor be completed by it.
        buffer_.ResetFrame();
        buffer_.QueueData(queue_, area_.data(), received, from.ip);
        buffer_.ResetFrame();
    }
    // A wait that brought no datagram also ends up here, so a cleared flag is noticed even when
    // nothing arrives.
    return open_.load();
}

bool UDPTransporter::SendTo(char const* address, UDPData& record, char const* text)
{
    uint32_t ip = 0;
    if (!NetAddress::ParseIp(address, ip))
        return false;
    return SendTo(ip, record, text);
}

bool UDPTransporter::SendTo(uint32_t ip, UDPData& record, char const* text)
{
    if (!open_.load() || !send_ || !buffer_.PackData(record, text))
        return false;
    return send_->SendTo(NetAddress{ip, kFastPort}, buffer_.Packed(), buffer_.PackedSize());
}

bool UDPTransporter::SendTo(uint32_t ip, UDPData& record, UDPBuffer::PackedBody const& body)
{
    if (!open_.load() || !send_ || !buffer_.PackData(record, body))
        return false;
    return send_->SendTo(NetAddress{ip, kFastPort}, buffer_.Packed(), buffer_.PackedSize());
}

void UDPTransporter::Delete()
{
    // The sockets are shut down but not freed, since the loop may still be using receive_.
    open_.store(false);
    thread_.Stop();
    if (receive_)
        receive_->Shutdown();
    if (send_)
        send_->Shutdown();
}
