#pragma once

#include "platform/net/NetAddress.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The sockets the LAN code stands on, behind an interface so that tests can swap the real
// network for an in-memory one. Every blocking call takes a timeout in milliseconds, so a
// loop that calls it can look at its stop flag at least that often.
//
// Closing works in two steps on purpose: Shutdown() may be called from any thread and wakes
// whoever waits on the socket, but the handle itself is released only by the destructor. The
// owner destroys a socket after its thread has ended, so no thread can ever use a handle
// number that the system has meanwhile given to another socket.

// What a receive or accept call brought.
enum class NetWait {
    Ready,    // data (or a connection) arrived
    Timeout,  // nothing within the timeout; call again
    Retry,    // a passing error (an aborted connection, out of handles): call again after a pause
    Closed,   // the socket was shut down, the peer left or a hard error: stop using it
};

// One TCP connection.
class StreamSocket {
public:
    virtual ~StreamSocket() = default;
    // Waits up to timeoutMs for bytes and reads at most capacity of them into out (received
    // holds how many when Ready). Reader thread only.
    virtual NetWait Receive(char* out, size_t capacity, int timeoutMs, size_t& received) = 0;
    // Never blocks: writes what the system takes at once and keeps the rest, in order, to be
    // written by later Send or Flush calls. False when the socket is dead or the kept bytes
    // would pass the outgoing bound (a peer that stopped reading); the caller then drops the
    // connection. Owner's thread only.
    virtual bool Send(char const* data, size_t size) = 0;
    // Writes kept bytes that the system now takes; false as Send.
    virtual bool Flush() = 0;
    // Ends both directions and wakes a waiting Receive. Any thread, any number of times.
    virtual void Shutdown() = 0;
    // The other end's address.
    virtual NetAddress Peer() const = 0;
    // Bytes handed to Send that the other end's system has not taken yet. A writer of a long
    // stream waits for 0 before its next chunk instead of piling up past the outgoing bound.
    // Owner's thread only.
    virtual size_t Unsent() const { return 0; }
};

// A listening TCP socket.
class StreamListener {
public:
    virtual ~StreamListener() = default;
    // Waits up to timeoutMs for a connection; on Ready, out holds it.
    virtual NetWait Accept(int timeoutMs, std::unique_ptr<StreamSocket>& out) = 0;
    // Wakes a waiting Accept; later calls answer Closed. Any thread.
    virtual void Shutdown() = 0;
    // The port it listens on (useful when it was opened on port 0).
    virtual uint16_t Port() const = 0;
};

// A UDP socket, bound to a port or unbound (send only).
class DatagramSocket {
public:
    virtual ~DatagramSocket() = default;
    // Sends one datagram; false if the system refused it. Owner's thread only.
    virtual bool SendTo(NetAddress const& to, char const* data, size_t size) = 0;
    // Waits up to timeoutMs for one datagram. A datagram longer than capacity is read to its
    // end and answered as Retry with received 0, so that no part of it is taken for a whole.
    virtual NetWait ReceiveFrom(char* out, size_t capacity, int timeoutMs, size_t& received,
                                NetAddress& from) = 0;
    // Wakes a waiting ReceiveFrom; later calls answer Closed. Any thread.
    virtual void Shutdown() = 0;
    // The bound port, 0 when unbound.
    virtual uint16_t Port() const = 0;
    // Allows sending to a broadcast address; false if the system refuses. Owner's thread only.
    virtual bool AllowBroadcast() { return true; }
};

// One IPv4 address of a network interface, in the order the system lists them.
struct NetInterface {
    std::string name;
    uint32_t address = 0;
    uint32_t broadcast = 0;  // 0 when the interface has none
    bool up = false;
    bool loopback = false;
};

class SocketLayer {
public:
    virtual ~SocketLayer() = default;
    // A TCP socket listening on any address at port (0: a free one), address reuse on so a
    // restart after a closed room binds again, but never port sharing: a second program
    // binding the same port must fail rather than split the joiners between two rooms.
    // Null on failure.
    virtual std::unique_ptr<StreamListener> Listen(uint16_t port) = 0;
    // Connects within timeoutMs; null on failure or time-out. Blocks the calling thread, so the
    // game calls it from a socket thread.
    virtual std::unique_ptr<StreamSocket> Connect(NetAddress const& to, int timeoutMs) = 0;
    // A UDP socket bound to any address at port, or unbound with port 0. Never shares its
    // port. Null on failure.
    virtual std::unique_ptr<DatagramSocket> OpenDatagram(uint16_t port) = 0;
    // The IPv4 interfaces in system order; false when they cannot be listed.
    virtual bool Interfaces(std::vector<NetInterface>& out) = 0;

    // The real network of the machine. Made at first use, never deleted.
    static SocketLayer& System();
    // The real sockets, but every one bound to the given local address (listeners, datagram
    // sockets, and connections before they connect), and the interface list replaced by
    // interfaces. For tests on loopback: nothing they open is reachable from the network,
    // and no interface choice sees the machine's real ones.
    static std::unique_ptr<SocketLayer> BoundTo(uint32_t localIp, std::vector<NetInterface> interfaces);
};
