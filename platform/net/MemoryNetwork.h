#pragma once

#include "platform/net/SocketLayer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A network that lives in memory, for tests: every MemoryHost is one machine with its own
// address and interface list, and connections and datagrams between hosts go through the
// network's tables instead of the system. Bounded like the real thing: a full backlog refuses
// connections, a stream holds at most a fixed number of unread bytes, a port's datagram queue
// drops what does not fit. Nothing here opens a system socket.
class MemoryNetwork {
public:
    MemoryNetwork();
    ~MemoryNetwork();
    MemoryNetwork(MemoryNetwork const&) = delete;
    MemoryNetwork& operator=(MemoryNetwork const&) = delete;

    // Called for every datagram before it is delivered; answering false loses it. Tests set
    // it to drop, and may change the bytes. Runs on the sending thread.
    std::function<bool(NetAddress const& from, NetAddress const& to, std::string& bytes)> datagramHook;

    // Everything sent so far has been taken in: no byte or datagram waits on a connection or
    // port that is read, no reader still holds what it took (it has not come back for more,
    // so it may not have queued it yet), and no connection waits for, or is held by, the
    // accepter of a listener. A connection counts as read by the thread that made or accepted
    // it until another reads it, a bound port as read and a listener as accepted from the start. What the calling thread
    // reads or accepts itself (a test's raw socket) is its own to take and does not count.
    // Lets a test wait for what it sent to arrive instead of sleeping; meaningful while the
    // threads that send are the caller's.
    bool Delivered() const;

    struct State;
    std::shared_ptr<State> state;
};

// One machine on a MemoryNetwork.
class MemoryHost final : public SocketLayer {
public:
    // A machine with the given dotted address; its interface list starts as one interface
    // "eth0" with that address and the /24 broadcast address.
    MemoryHost(MemoryNetwork& network, char const* address);

    std::unique_ptr<StreamListener> Listen(uint16_t port) override;
    std::unique_ptr<StreamSocket> Connect(NetAddress const& to, int timeoutMs) override;
    std::unique_ptr<DatagramSocket> OpenDatagram(uint16_t port) override;
    bool Interfaces(std::vector<NetInterface>& out) override;

    uint32_t Address() const { return address_; }
    // What Interfaces() lists; tests may replace it.
    std::vector<NetInterface> interfaces;
    // Bytes a stream keeps unread before the writer counts as blocked.
    size_t streamWindow = 64 * 1024;

private:
    std::shared_ptr<MemoryNetwork::State> state_;
    uint32_t address_ = 0;
};
