/*
 * Runs the joiner's end of a match over two channels. Connect opens the fast channel on the game
 * thread and leaves the slow TCP connect to the first turn of the reader thread, whose later turns
 * queue incoming frames. GetData drains both queues and learns from the welcome the two ids that
 * its filters and SendFast depend on. Either thread may close the connection, but only the game
 * thread gives up the fast channel, in Stop().
 */
#include "net/transport/UDPClient.h"

#include "net/transport/NetPorts.h"
#include "net/transport/RoomListener.h"
#include "net/transport/UDPTransporter.h"

UDPClient::UDPClient(SocketLayer& layer) : layer_(layer), area_(UDPBuffer::kReadSize) {}

UDPClient::~UDPClient()
{
    listener_.reset();
    // Freed this late because both threads work with the raw pointer, even after CloseSocket has
    // shut the socket down.
    delete socket_.load();
    if (transporter_ != nullptr)
        HandOverSafeObject(transporter_);
}

bool UDPClient::Connect(char const* host)
{
    uint32_t ip = 0;
    // socket_ is never cleared, so a client that once got a socket refuses every later call. An
    // attempt that ended without one passes again after Stop(), once the thread is gone.
    if (open_.load() || transporter_ != nullptr || !thread_.IsGone() || socket_.load() != nullptr ||
        !NetAddress::ParseIp(host, ip))
        return false;
    // A joiner hears no more rooms; its own port is free for the next lobby.
    if (listener_)
        listener_->Close();
    hostAddress_ = host;
    hostIp_ = ip;
    auto* transporter = new UDPTransporter(layer_);
    if (!transporter->Open()) {
        delete transporter;  // its loop never ran
        return false;
    }
    transporter_ = transporter;
    // Must precede the thread: Connecting tests open_ after making the socket and would shut a
    // fresh connection down if it still read false.
    open_.store(true);
    if (thread_.Start([this] { return Connecting(); }))
        return true;
    Stop();
    return false;
}

bool UDPClient::Connecting()
{
    StreamSocket* socket = socket_.load();
    if (socket == nullptr) {
        std::unique_ptr<StreamSocket> made = layer_.Connect(NetAddress{hostIp_, kReliablePort}, kConnectTimeoutMs);
        // Taken only after the connect, so Stop() on the game thread never waits out the 3000 ms
        // timeout. Either CloseSocket gets the lock first and the open_ test below sees it, or it
        // comes later and finds the stored socket to shut down.
        std::lock_guard<std::mutex> lock(socketMutex_);
        if (!made) {
            open_.store(false);
            return false;
        }
        socket = made.release();
        socket_.store(socket);
        // Stop() came while the connection was being made.
        if (!open_.load()) {
            socket->Shutdown();
            return false;
        }
    }
    size_t received = 0;
    NetWait const wait = socket->Receive(area_.data(), area_.size(), kSocketWaitMs, received);
    if (wait == NetWait::Ready) {
        receivedData_.store(true);
        if (buffer_.QueueData(queue_, area_.data(), received) == UDPBuffer::Feed::Overflow)
            CloseSocket();
    } else if (wait == NetWait::Closed) {
        CloseSocket();
    }
    return open_.load();
}

void UDPClient::CloseSocket()
{
    std::lock_guard<std::mutex> lock(socketMutex_);
    open_.store(false);
    thread_.Stop();
    if (StreamSocket* socket = socket_.load())
        socket->Shutdown();
}

std::vector<std::unique_ptr<UDPData>> UDPClient::GetData()
{
    std::vector<std::unique_ptr<UDPData>> result;
    StreamSocket* const socket = socket_.load();
    // A failed flush closes the connection but does not end the call: records already queued are
    // still returned.
    if (open_.load() && socket != nullptr && !socket->Flush())
        CloseSocket();
    for (auto& record : queue_.pops(-1)) {
        if (record->type == Onboard) {
            // A joiner joins once per connection: a host that says its welcome again (or
            // tries to hand out another id) is not answered.
            if (ownId_ >= 0 || record->receiver < 0)
                continue;
            // From here the filters let records through, even within this batch: after a welcome
            // with receiver 7, a following record for 7 is kept and one for 8 is dropped.
            ownId_ = record->receiver;
            hostId_ = record->sender;
            result.push_back(std::move(record));
        } else if (ownId_ >= 0 && record->receiver == ownId_) {
            result.push_back(std::move(record));
        }
    }
    if (transporter_ != nullptr) {
        // This empties the queue whatever the test says, so a fast record that arrives before the
        // welcome is lost, not held back.
        for (auto& record : transporter_->Queue().pops(-1)) {
            if (ownId_ >= 0 && record->receiver == ownId_ && record->source == hostIp_)
                result.push_back(std::move(record));
        }
    }
    return result;
}

bool UDPClient::Send(UDPData& record, char const* text)
{
    StreamSocket* const socket = socket_.load();
    if (!open_.load() || socket == nullptr)
        return false;
    record.sender = ownId_;
    record.receiver = hostId_;
    // A record that cannot be packed fails alone; the connection stays up.
    if (!buffer_.PackData(record, text))
        return false;
    if (socket->Send(buffer_.Packed(), buffer_.PackedSize()))
        return true;
    Stop();
    return false;
}

bool UDPClient::SendFast(UDPData& record, char const* text)
{
    if (transporter_ == nullptr || ownId_ < 0)
        return false;
    record.sender = ownId_;
    record.receiver = hostId_;
    return transporter_->SendTo(hostIp_, record, text);
}

void UDPClient::Stop()
{
    CloseSocket();
    receivedData_.store(false);
    if (transporter_ != nullptr) {
        HandOverSafeObject(transporter_);
        // Null makes a second Stop() hand nothing over twice, and it is what SendFast and GetData
        // test.
        transporter_ = nullptr;
    }
}

bool UDPClient::Listen()
{
    // Connect and Delete close the listener without resetting it, so a client that has listened
    // once refuses here for good. A failed attempt leaves listener_ null and can be repeated.
    if (listener_ || open_.load() || transporter_ != nullptr)
        return false;
    auto listener = std::make_unique<RoomListener>(layer_);
    if (!listener->Listen())
        return false;
    listener_ = std::move(listener);
    return true;
}

std::vector<ServerInfo> UDPClient::TakeRooms()
{
    return listener_ ? listener_->TakeRooms() : std::vector<ServerInfo>();
}

void UDPClient::Delete()
{
    Stop();
    if (listener_)
        listener_->Close();
}

bool UDPClient::IsGone() { return thread_.IsGone() && (!listener_ || listener_->IsGone()); }
