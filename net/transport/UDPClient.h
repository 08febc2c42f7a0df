#pragma once

#include "platform/net/SafeObject.h"
#include "net/transport/ServerInfo.h"
#include "net/transport/UDPBuffer.h"
#include "net/transport/UDPDataQueue.h"
#include "platform/net/SocketLayer.h"
#include "platform/net/SocketThread.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RoomListener;
class UDPTransporter;

// The joiner endpoint: one TCP connection to the host, and the joiner's own fast channel.
// The connection is made on the reader thread, so a host that has gone or never answers
// costs the game thread nothing; until it is made (or fails) the connection counts as open.
class UDPClient : public SafeObject {
public:
    // How long a connection attempt may take before it counts as failed.
    static constexpr int kConnectTimeoutMs = 3000;

    explicit UDPClient(SocketLayer& layer = SocketLayer::System());
    // Only after IsGone() (by the deferred deletion it was handed over to).
    ~UDPClient() override;

    // Opens the fast channel and starts connecting to the host's dotted address. False at once
    // for a text that is no dotted quad (names are never looked up), when the fast channel
    // cannot be opened or the client was connected before. A connection that then fails shows
    // as IsConnected() turning false. Game thread.
    bool Connect(char const* host);
    // Writes what earlier sends left, then returns every record for this joiner since the
    // last call, reliable ones first. The first Onboard record sets own id and host id (a
    // later one is dropped); before it, nothing else is accepted. Fast records count only
    // from the host's address. Game thread.
    std::vector<std::unique_ptr<UDPData>> GetData();
    // Sends one record to the host over TCP with own id as sender and host id as receiver.
    // Never blocks. False before the connection is made; false and Stop() when the
    // connection is closed or fails. Game thread.
    bool Send(UDPData& record, char const* text);
    // The same over the fast channel; false before Onboard or without a fast channel.
    bool SendFast(UDPData& record, char const* text);

    // The TCP connection is being made or is up. The joiner modes test it each frame.
    bool IsConnected() const { return open_.load(); }
    // Connect's connection is still being made on the reader thread: the host has neither
    // taken nor refused it yet. Any thread.
    bool ConnectionPending() const { return open_.load() && socket_.load() == nullptr; }
    // A read brought data since the connection was made; cleared by Stop().
    bool ReceivedData() const { return receivedData_.load(); }
    int OwnId() const { return ownId_; }
    int HostId() const { return hostId_; }
    std::string const& HostAddress() const { return hostAddress_; }

    // Starts listening for room announcements on their port. False when the port cannot be
    // bound (another lobby on this machine) or the client listened or connected before; the
    // lobby then tries again later. Game thread.
    bool Listen();
    // The rooms heard since the last take; empty when not listening. Game thread.
    std::vector<ServerInfo> TakeRooms();

    // Closes the TCP connection and hands the fast channel over for deferred deletion.
    // Game thread.
    void Stop();
    // Stop(), and the room listener closes too.
    void Delete() override;
    bool IsGone() override;

private:
    // One turn of the reader thread: waits for bytes and queues the frames they finish. False
    // once the connection is closed.
    bool Connecting();
    void CloseSocket();

    SocketLayer& layer_;
    std::string hostAddress_;
    uint32_t hostIp_ = 0;
    int ownId_ = -1;   // game thread
    int hostId_ = -1;  // game thread
    std::atomic<bool> open_{false};
    std::atomic<bool> receivedData_{false};
    std::atomic<StreamSocket*> socket_{nullptr};  // owned; set by the reader, freed by the destructor
    std::mutex socketMutex_;
    UDPTransporter* transporter_ = nullptr;       // owned until Stop(); game thread only
    UDPDataQueue queue_;
    UDPBuffer buffer_;  // send area: game thread; receive side: the reader
    std::vector<char> area_;
    std::unique_ptr<RoomListener> listener_;  // made by Listen; closed by Connect and Delete
    SocketThread thread_;
};
