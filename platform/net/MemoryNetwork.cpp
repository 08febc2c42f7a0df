#include "platform/net/MemoryNetwork.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <thread>

namespace {

constexpr size_t kBacklog = 5;
constexpr size_t kDatagramQueue = 256;
constexpr uint16_t kFirstEphemeralPort = 50000;

// One direction of a connection.
struct Pipe {
    std::mutex mutex;
    std::condition_variable wake;
    std::string bytes;
    bool closed = false;
    // For Delivered(): someone reads this direction (its end was made or accepted, or has read) and
    // the thread that did so last, the reading end has been shut down, and the reader holds
    // bytes it took and has not come back for more (so it may not have handled them yet).
    bool read = false;
    std::thread::id reader;
    bool readerClosed = false;
    bool inHand = false;
    bool Delivered(std::thread::id self) const
    {
        return !read || reader == self || readerClosed || (bytes.empty() && !inHand);
    }
};

struct Wire {
    Pipe toServer;
    Pipe toClient;
};

class MemoryStream;

struct ListenerState {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::unique_ptr<StreamSocket>> backlog;
    bool closed = false;
    // As for a Pipe: someone accepts (from the start), last on this thread, and holds a
    // connection it took (it has not come back for the next, so it may not have handed it on
    // yet).
    bool accepting = false;
    std::thread::id accepter;
    bool inHand = false;
    bool Delivered(std::thread::id self) const
    {
        return closed || !accepting || accepter == self || (backlog.empty() && !inHand);
    }
};

struct DatagramState {
    std::mutex mutex;
    std::condition_variable wake;
    struct Item {
        NetAddress from;
        std::string bytes;
    };
    std::deque<Item> items;
    bool closed = false;
    bool read = false;  // as for a Pipe; a bound port counts as read from the start
    std::thread::id reader;
    bool inHand = false;
    bool Delivered(std::thread::id self) const { return closed || !read || reader == self || (items.empty() && !inHand); }
};

uint64_t Key(uint32_t ip, uint16_t port) { return (static_cast<uint64_t>(ip) << 16) | port; }

template <class Predicate>
bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, int timeoutMs, Predicate ready)
{
    return wake.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs), ready);
}

}  // namespace

struct MemoryNetwork::State {
    std::mutex mutex;
    std::map<uint64_t, std::weak_ptr<ListenerState>> listeners;
    std::map<uint64_t, std::weak_ptr<DatagramState>> datagrams;
    // Every connection and receiving port made, for Delivered(); the gone ones are pruned there.
    std::vector<std::weak_ptr<Wire>> wires;
    std::vector<std::weak_ptr<DatagramState>> ports;
    uint16_t nextPort = kFirstEphemeralPort;
    MemoryNetwork* owner = nullptr;
    std::function<bool(NetAddress const&, NetAddress const&, std::string&)>* hook = nullptr;
};

namespace {

class MemoryStream final : public StreamSocket {
public:
    MemoryStream(std::shared_ptr<Wire> wire, bool server, NetAddress peer, size_t window)
        : wire_(std::move(wire)), in_(server ? wire_->toServer : wire_->toClient),
          out_(server ? wire_->toClient : wire_->toServer), peer_(peer), window_(window)
    {
    }
    ~MemoryStream() override { Shutdown(); }

    NetWait Receive(char* out, size_t capacity, int timeoutMs, size_t& received) override
    {
        received = 0;
        std::unique_lock<std::mutex> lock(in_.mutex);
        // Coming back for more: whatever the last read brought has been handled.
        in_.read = true;
        in_.reader = std::this_thread::get_id();
        in_.inHand = false;
        if (!WaitUntil(lock, in_.wake, timeoutMs, [&] { return !in_.bytes.empty() || in_.closed; }))
            return NetWait::Timeout;
        if (in_.bytes.empty())
            return NetWait::Closed;
        received = std::min(capacity, in_.bytes.size());
        in_.bytes.copy(out, received);
        in_.bytes.erase(0, received);
        in_.inHand = true;
        return NetWait::Ready;
    }

    bool Send(char const* data, size_t size) override
    {
        std::lock_guard<std::mutex> lock(out_.mutex);
        if (out_.closed || out_.bytes.size() + size > window_)
            return false;
        out_.bytes.append(data, size);
        out_.wake.notify_all();
        return true;
    }

    bool Flush() override
    {
        std::lock_guard<std::mutex> lock(out_.mutex);
        return !out_.closed;
    }

    void Shutdown() override
    {
        for (Pipe* pipe : {&in_, &out_}) {
            std::lock_guard<std::mutex> lock(pipe->mutex);
            pipe->closed = true;
            pipe->wake.notify_all();
        }
        std::lock_guard<std::mutex> lock(in_.mutex);
        in_.readerClosed = true;
        in_.inHand = false;
    }

    // The accepting side reads what comes in on its connections (from a thread of its own,
    // perhaps, that has not started yet).
    void WillBeRead(std::thread::id by)
    {
        std::lock_guard<std::mutex> lock(in_.mutex);
        in_.read = true;
        in_.reader = by;
    }

    NetAddress Peer() const override { return peer_; }
    // What the other end has not read yet: the memory stream has no system buffer between.
    size_t Unsent() const override
    {
        std::lock_guard<std::mutex> lock(out_.mutex);
        return out_.bytes.size();
    }

private:
    std::shared_ptr<Wire> wire_;
    Pipe& in_;
    Pipe& out_;
    NetAddress const peer_;
    size_t const window_;
};

class MemoryListener final : public StreamListener {
public:
    MemoryListener(std::shared_ptr<ListenerState> state, uint16_t port) : state_(std::move(state)), port_(port) {}
    ~MemoryListener() override { Shutdown(); }

    NetWait Accept(int timeoutMs, std::unique_ptr<StreamSocket>& out) override
    {
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->accepting = true;
        state_->accepter = std::this_thread::get_id();
        state_->inHand = false;
        if (!WaitUntil(lock, state_->wake, timeoutMs, [&] { return !state_->backlog.empty() || state_->closed; }))
            return NetWait::Timeout;
        if (state_->closed)
            return NetWait::Closed;
        out = std::move(state_->backlog.front());
        state_->backlog.pop_front();
        static_cast<MemoryStream&>(*out).WillBeRead(state_->accepter);
        state_->inHand = true;
        return NetWait::Ready;
    }

    void Shutdown() override
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->closed = true;
        state_->inHand = false;
        // Connections still waiting in the backlog see their peer leave.
        state_->backlog.clear();
        state_->wake.notify_all();
    }

    uint16_t Port() const override { return port_; }

private:
    std::shared_ptr<ListenerState> state_;
    uint16_t const port_;
};

class MemoryDatagram final : public DatagramSocket {
public:
    MemoryDatagram(std::shared_ptr<MemoryNetwork::State> network, std::shared_ptr<DatagramState> state,
                   uint32_t ip, uint16_t port, uint16_t sourcePort)
        : network_(std::move(network)), state_(std::move(state)), ip_(ip), port_(port), sourcePort_(sourcePort)
    {
    }
    ~MemoryDatagram() override { Shutdown(); }

    bool SendTo(NetAddress const& to, char const* data, size_t size) override
    {
        std::string bytes(data, size);
        NetAddress const from{ip_, sourcePort_};
        std::shared_ptr<DatagramState> target;
        {
            std::lock_guard<std::mutex> lock(network_->mutex);
            if (network_->hook != nullptr && *network_->hook && !(*network_->hook)(from, to, bytes))
                return true;  // lost on the way, as UDP may
            auto found = network_->datagrams.find(Key(to.ip, to.port));
            if (found != network_->datagrams.end())
                target = found->second.lock();
        }
        if (target) {
            std::lock_guard<std::mutex> lock(target->mutex);
            if (!target->closed && target->items.size() < kDatagramQueue) {
                target->items.push_back({from, std::move(bytes)});
                target->wake.notify_all();
            }
        }
        return true;
    }

    NetWait ReceiveFrom(char* out, size_t capacity, int timeoutMs, size_t& received, NetAddress& from) override
    {
        received = 0;
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->read = true;
        state_->reader = std::this_thread::get_id();
        state_->inHand = false;
        if (!WaitUntil(lock, state_->wake, timeoutMs, [&] { return !state_->items.empty() || state_->closed; }))
            return NetWait::Timeout;
        if (state_->closed)
            return NetWait::Closed;
        DatagramState::Item item = std::move(state_->items.front());
        state_->items.pop_front();
        from = item.from;
        if (item.bytes.empty() || item.bytes.size() > capacity)
            return NetWait::Retry;
        received = item.bytes.copy(out, capacity);
        state_->inHand = true;
        return NetWait::Ready;
    }

    void Shutdown() override
    {
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            state_->closed = true;
            state_->inHand = false;
            state_->wake.notify_all();
        }
        if (port_ != 0) {
            std::lock_guard<std::mutex> lock(network_->mutex);
            auto found = network_->datagrams.find(Key(ip_, port_));
            if (found != network_->datagrams.end() && found->second.lock() == state_)
                network_->datagrams.erase(found);
        }
    }

    uint16_t Port() const override { return port_; }

private:
    std::shared_ptr<MemoryNetwork::State> network_;
    std::shared_ptr<DatagramState> state_;
    uint32_t const ip_;
    uint16_t const port_;
    uint16_t const sourcePort_;
};

}  // namespace

MemoryNetwork::MemoryNetwork() : state(std::make_shared<State>())
{
    state->owner = this;
    state->hook = &datagramHook;
}

MemoryNetwork::~MemoryNetwork()
{
    std::lock_guard<std::mutex> lock(state->mutex);
    state->hook = nullptr;
    state->owner = nullptr;
}

bool MemoryNetwork::Delivered() const
{
    std::vector<std::shared_ptr<Wire>> wires;
    std::vector<std::shared_ptr<DatagramState>> ports;
    std::vector<std::shared_ptr<ListenerState>> listeners;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        auto keep = [](auto& weak, auto& strong) {
            size_t kept = 0;
            for (auto& entry : weak) {
                if (auto live = entry.lock()) {
                    strong.push_back(std::move(live));
                    weak[kept++] = entry;
                }
            }
            weak.resize(kept);
        };
        keep(state->wires, wires);
        keep(state->ports, ports);
        for (auto const& [key, entry] : state->listeners) {
            if (auto live = entry.lock())
                listeners.push_back(std::move(live));
        }
    }
    // Checked one by one: only the callers' threads send, so while they wait nothing new is
    // put on the way and what was delivered stays delivered. What the caller's own thread
    // reads it reads when it will: waiting for it would never end.
    std::thread::id const self = std::this_thread::get_id();
    for (auto const& wire : wires) {
        for (Pipe* pipe : {&wire->toServer, &wire->toClient}) {
            std::lock_guard<std::mutex> lock(pipe->mutex);
            if (!pipe->Delivered(self))
                return false;
        }
    }
    for (auto const& port : ports) {
        std::lock_guard<std::mutex> lock(port->mutex);
        if (!port->Delivered(self))
            return false;
    }
    for (auto const& listener : listeners) {
        std::lock_guard<std::mutex> lock(listener->mutex);
        if (!listener->Delivered(self))
            return false;
    }
    return true;
}

MemoryHost::MemoryHost(MemoryNetwork& network, char const* address) : state_(network.state)
{
    NetAddress::ParseIp(address, address_);
    NetInterface eth;
    eth.name = "eth0";
    eth.address = address_;
    eth.broadcast = address_ | 0xFFu;
    eth.up = true;
    interfaces.push_back(eth);
}

std::unique_ptr<StreamListener> MemoryHost::Listen(uint16_t port)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (port == 0)
        port = state_->nextPort++;
    auto& slot = state_->listeners[Key(address_, port)];
    if (auto existing = slot.lock()) {
        std::lock_guard<std::mutex> listenerLock(existing->mutex);
        if (!existing->closed)
            return nullptr;  // in use, as a bind without port sharing fails
    }
    auto listener = std::make_shared<ListenerState>();
    // Listening is for accepting, by a thread that may not have started yet.
    listener->accepting = true;
    slot = listener;
    return std::unique_ptr<StreamListener>(new MemoryListener(listener, port));
}

std::unique_ptr<StreamSocket> MemoryHost::Connect(NetAddress const& to, int /*timeoutMs*/)
{
    std::shared_ptr<ListenerState> listener;
    uint16_t ownPort = 0;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        auto found = state_->listeners.find(Key(to.ip, to.port));
        if (found != state_->listeners.end())
            listener = found->second.lock();
        ownPort = state_->nextPort++;
    }
    if (!listener)
        return nullptr;
    auto wire = std::make_shared<Wire>();
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->wires.push_back(wire);
    }
    std::lock_guard<std::mutex> lock(listener->mutex);
    if (listener->closed || listener->backlog.size() >= kBacklog)
        return nullptr;
    listener->backlog.emplace_back(new MemoryStream(wire, true, NetAddress{address_, ownPort}, streamWindow));
    listener->wake.notify_all();
    // Connections are made by the thread that reads them (a test's own raw socket is then the
    // test's to read): what comes before its first read counts from the start.
    auto stream = std::make_unique<MemoryStream>(wire, false, to, streamWindow);
    stream->WillBeRead(std::this_thread::get_id());
    return stream;
}

std::unique_ptr<DatagramSocket> MemoryHost::OpenDatagram(uint16_t port)
{
    auto datagram = std::make_shared<DatagramState>();
    std::lock_guard<std::mutex> lock(state_->mutex);
    uint16_t const sourcePort = port != 0 ? port : state_->nextPort++;
    if (port != 0) {
        auto& slot = state_->datagrams[Key(address_, port)];
        if (slot.lock())
            return nullptr;
        slot = datagram;
        // A port is bound to be read, by a thread that may not have started yet.
        datagram->read = true;
        state_->ports.push_back(datagram);
    }
    return std::unique_ptr<DatagramSocket>(new MemoryDatagram(state_, datagram, address_, port, sourcePort));
}

bool MemoryHost::Interfaces(std::vector<NetInterface>& out)
{
    out = interfaces;
    return true;
}
