#pragma once

#include "platform/net/SafeObject.h"
#include "net/transport/UDPBuffer.h"
#include "net/transport/UDPDataQueue.h"
#include "platform/net/SocketLayer.h"
#include "platform/net/SocketThread.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class UDPTransporter;

// One joiner on the host: its TCP connection, the reader thread that queues what it sends,
// and a borrowed pointer to the host's fast channel for the snapshots that go to it.
class UDPConnection : public SafeObject {
public:
    // Takes the next endpoint id. transporter is borrowed and may be null.
    UDPConnection(std::unique_ptr<StreamSocket> socket, UDPTransporter* transporter);
    // Only after IsGone(). Frees queued records and the socket.
    ~UDPConnection() override;

    // Starts the reader thread; false (the connection closed, and gone) when the system
    // refuses a thread.
    bool StartReader();

    // Sends one record over TCP with the connection's id as receiver (the caller set the
    // sender). Never blocks: what the system does not take at once waits for the next send
    // or flush. False, and the connection closed, when it is closed already, the peer stopped
    // reading for too long or the write failed; false without closing for a frame too long
    // to send. Game thread only.
    bool Send(UDPData& record, char const* text);
    // Sends one record over the host's fast channel to the joiner's address, receiver set as
    // in Send; false when the connection has no fast channel (any more). Game thread only.
    bool SendFast(UDPData& record, char const* text);
    // Send and SendFast with a payload packed once for several receivers (UDPBuffer::PackBody):
    // the bytes are those of the calls above with the same payload.
    bool Send(UDPData& record, UDPBuffer::PackedBody const& body);
    bool SendFast(UDPData& record, UDPBuffer::PackedBody const& body);
    // Writes what earlier sends left; closes the connection when that fails.
    void Flush();

    // Whether the TCP connection is still up. Any thread.
    bool IsOpen() const { return open_.load(); }
    int Id() const { return id_; }
    // The joiner's dotted address as the connection reported it, and the same as a number.
    std::string const& Address() const { return address_; }
    uint32_t AddressIp() const { return ip_; }
    // The host's fast channel while the connection is open; null after.
    UDPTransporter* Transporter() const { return transporter_.load(); }
    // Forgets the fast channel (the host is closing it).
    void ClearTransporter() { transporter_.store(nullptr); }

    // Records the reader queued. The game thread drains it.
    UDPDataQueue& Queue() { return queue_; }

    // Closes the socket; the reader ends within one wait.
    void Delete() override { Close(); }
    bool IsGone() override { return thread_.IsGone(); }

private:
    // One turn of the reader thread: waits for bytes and queues the frames they finish. False
    // once the connection is closed.
    bool Connecting();
    // Sends what the send area holds; closes the connection when the write fails.
    bool SendPacked();
    void Close();

    std::unique_ptr<StreamSocket> socket_;  // used by both threads; released by the destructor
    int const id_;
    std::string address_;
    uint32_t ip_ = 0;
    std::atomic<bool> open_{true};
    std::atomic<UDPTransporter*> transporter_;  // borrowed
    std::mutex mutex_;                          // around closing
    UDPDataQueue queue_;
    UDPBuffer buffer_;  // send area: game thread; receive side: the reader
    std::vector<char> area_;
    SocketThread thread_;
};
