#pragma once

#include "platform/net/SafeObject.h"
#include "net/transport/UDPBuffer.h"
#include "net/transport/UDPDataQueue.h"
#include "platform/net/SocketLayer.h"
#include "platform/net/SocketThread.h"

#include <atomic>
#include <memory>
#include <vector>

// The fast channel of one side: UDP on the fast port both ways. Every datagram is read on its
// own and its records are tagged with the datagram's source address; the receivers judge them
// by it. Sends leave from an unbound socket, so replies go to the fast port, never to the
// source port.
class UDPTransporter : public SafeObject {
public:
    explicit UDPTransporter(SocketLayer& layer);
    // Only after IsGone(), by the deferred deletion it was handed over to once the loop ran.
    // Frees queued records.
    ~UDPTransporter() override;

    // Opens the send socket, then StartReceivingSocket(). False, with everything closed again,
    // when any of it fails; the transporter is then gone and may be deleted at once.
    bool Open();
    // Opens the receive socket on the fast port and starts the receive loop; false, with both
    // sockets closed, when the port is taken or no thread can be had.
    bool StartReceivingSocket();
    // Packs record with text and sends it as one datagram to the dotted address (fast port).
    // False when closed, the address is no dotted quad, the frame is too long or the system
    // refused. Game thread only.
    bool SendTo(char const* address, UDPData& record, char const* text);
    bool SendTo(uint32_t ip, UDPData& record, char const* text);
    // The same with a payload packed once for several receivers (UDPBuffer::PackBody).
    bool SendTo(uint32_t ip, UDPData& record, UDPBuffer::PackedBody const& body);

    // Closes both sockets; the receive loop ends within one wait.
    void Delete() override;
    bool IsGone() override { return thread_.IsGone(); }

    // Filled by the receive loop; drained by the game thread.
    UDPDataQueue& Queue() { return queue_; }

private:
    // One turn of the receive loop: one datagram, read on its own. False once closed.
    bool ReceiveStep();

    SocketLayer& layer_;
    std::unique_ptr<DatagramSocket> send_;     // game thread
    std::unique_ptr<DatagramSocket> receive_;  // receive loop; shut down from the game thread
    std::atomic<bool> open_{false};
    UDPDataQueue queue_;
    UDPBuffer buffer_;  // send area: game thread; receive side: the loop
    std::vector<char> area_;
    SocketThread thread_;
};
