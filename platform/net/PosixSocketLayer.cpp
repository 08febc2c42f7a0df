/*
 * Carries streams, listeners and datagrams over IPv4 system sockets. The layer creates and binds a
 * descriptor, then hands it to an object that owns it and closes it in its destructor. Waiting is
 * done in poll and the transfer after it does not block, so the caller's timeout bounds the wait.
 * Shutdown may come from another thread: it sets an atomic flag and shuts the socket down, while
 * the descriptor stays open until the object is destroyed. Output a stream cannot send yet is
 * queued and goes out on later Send or Flush calls.
 */
#include "platform/net/SocketLayer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace {

// A peer that stops reading may hold this much of our output before it is dropped; the
// reliable traffic of a fight is a few hundred bytes a second, so only a stalled or hostile
// peer reaches it.
constexpr size_t kOutgoingBound = 64 * 1024;

sockaddr_in ToSockaddr(NetAddress const& address)
{
    sockaddr_in raw{};
    raw.sin_family = AF_INET;
    raw.sin_addr.s_addr = htonl(address.ip);
    raw.sin_port = htons(address.port);
    return raw;
}

NetAddress FromSockaddr(sockaddr_in const& raw)
{
    NetAddress address;
    address.ip = ntohl(raw.sin_addr.s_addr);
    address.port = ntohs(raw.sin_port);
    return address;
}

// Both ends of a connection notice a peer that vanished without closing (Wi-Fi lost, power
// off) within about ten seconds; the probes are answered by the peer's system even while its
// game is paused, so a paused host keeps its joiners. Small messages go out at once.
void TuneConnection(int fd)
{
    int const on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
#ifdef TCP_KEEPIDLE
    // In seconds: after 5 idle, three probes 2 apart go unanswered before the connection fails, so
    // about 5 + 3 * 2 = 11.
    int const idle = 5, interval = 2, count = 3;
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
#endif
#ifdef TCP_USER_TIMEOUT
    // In milliseconds. Keepalive probes cover an idle connection; this limit covers one with sent
    // data the peer has not acknowledged.
    unsigned const userTimeout = 10000;
    setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeout, sizeof userTimeout);
#endif
#ifdef SO_NOSIGPIPE
    setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
}

#ifdef MSG_NOSIGNAL
// The no-signal flag turns a write to a closed peer into an error return instead of SIGPIPE, which
// would end the process by default.
constexpr int kSendFlags = MSG_NOSIGNAL | MSG_DONTWAIT;
#else
constexpr int kSendFlags = MSG_DONTWAIT;
#endif

// Waits for the events on fd; Timeout also for an interrupted wait.
NetWait WaitFor(int fd, short events, int timeoutMs)
{
    pollfd entry{fd, events, 0};
    int const ready = poll(&entry, 1, timeoutMs);
    if (ready == 0 || (ready < 0 && errno == EINTR))
        return NetWait::Timeout;
    // POLLERR and POLLHUP still count as Ready, so the caller's next socket call picks up the
    // actual error or end of stream.
    if (ready < 0 || (entry.revents & POLLNVAL) != 0)
        return NetWait::Closed;
    return NetWait::Ready;
}

class PosixStream final : public StreamSocket {
public:
    PosixStream(int fd, NetAddress peer) : fd_(fd), peer_(peer) {}
    ~PosixStream() override { close(fd_); }

    NetWait Receive(char* out, size_t capacity, int timeoutMs, size_t& received) override
    {
        received = 0;
        if (shut_.load())
            return NetWait::Closed;
        NetWait const wait = WaitFor(fd_, POLLIN, timeoutMs);
        if (wait != NetWait::Ready)
            return wait;
        // A result of 0 is the peer's orderly close and falls through to Closed, so capacity must
        // be above zero.
        ssize_t const n = recv(fd_, out, capacity, MSG_DONTWAIT);
        if (n > 0) {
            received = static_cast<size_t>(n);
            return NetWait::Ready;
        }
        // Readiness can be gone by the time of the read; this Timeout may therefore come before
        // timeoutMs has passed.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return NetWait::Timeout;
        return NetWait::Closed;
    }

    // True means the bytes were sent or queued, not that the peer has them. Whatever is left in
    // the queue needs a later Send or Flush to move.
    bool Send(char const* data, size_t size) override
    {
        if (!Flush())
            return false;
        size_t sent = 0;
        // New bytes may go straight out only when nothing older is queued; otherwise they would
        // overtake it and scramble the stream.
        if (pending_.empty())
            sent = Write(data, size);
        if (dead_)
            return false;
        // Exactly 65536 queued bytes still pass. With 65000 queued and 1000 new ones unsent, 66000
        // is over the bound and the stream is dead from then on.
        if (pending_.size() + (size - sent) > kOutgoingBound) {
            dead_ = true;
            return false;
        }
        pending_.append(data + sent, size - sent);
        return true;
    }

    bool Flush() override
    {
        // A Shutdown made on another thread becomes dead_ here, on the owner's thread. Nothing
        // sets dead_ back, so later sends keep failing.
        if (dead_ || shut_.load()) {
            dead_ = true;
            return false;
        }
        // Only the part that went out is removed; the rest keeps its order at the front of the
        // queue.
        if (!pending_.empty())
            pending_.erase(0, Write(pending_.data(), pending_.size()));
        return !dead_;
    }

    void Shutdown() override
    {
        // The flag is set before the socket call, so a thread woken by the shutdown finds it set.
        // Closing here instead would free the descriptor number for reuse while another thread may
        // still be using it.
        shut_.store(true);
        shutdown(fd_, SHUT_RDWR);
    }

    NetAddress Peer() const override { return peer_; }
    size_t Unsent() const override { return pending_.size(); }

private:
    // Writes without waiting; returns how much went out and marks the socket dead on a hard
    // error (a closed peer gives an error here, never a signal).
    size_t Write(char const* data, size_t size)
    {
        size_t done = 0;
        while (done < size) {
            ssize_t const n = send(fd_, data + done, size - done, kSendFlags);
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // A full send buffer is not an error: the short count tells the caller how much to
            // keep.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            dead_ = true;
            break;
        }
        return done;
    }

    int const fd_;
    NetAddress const peer_;
    std::atomic<bool> shut_{false};
    bool dead_ = false;    // owner's thread only
    std::string pending_;  // owner's thread only
};

class PosixListener final : public StreamListener {
public:
    PosixListener(int fd, uint16_t port) : fd_(fd), port_(port) {}
    ~PosixListener() override { close(fd_); }

    NetWait Accept(int timeoutMs, std::unique_ptr<StreamSocket>& out) override
    {
        if (shut_.load())
            return NetWait::Closed;
        NetWait const wait = WaitFor(fd_, POLLIN, timeoutMs);
        if (wait != NetWait::Ready)
            return wait;
        // Shutdown may have run while poll was waiting, so the flag is read again before
        // accepting.
        if (shut_.load())
            return NetWait::Closed;
        sockaddr_in raw{};
        socklen_t length = sizeof raw;
        int const fd = accept(fd_, reinterpret_cast<sockaddr*>(&raw), &length);
        if (fd < 0) {
            switch (errno) {
            case EAGAIN:
#if EAGAIN != EWOULDBLOCK
            // Where both names have the same value, a second case label would not compile.
            case EWOULDBLOCK:
#endif
            case EINTR:
                return NetWait::Timeout;
            // These concern a single connection or a shortage that may pass, so the listener stays
            // usable and the caller may try again. Errors not listed end it as Closed.
            case ECONNABORTED:
            case EPROTO:
            case EMFILE:
            case ENFILE:
            case ENOBUFS:
            case ENOMEM:
            case EPERM:
                return NetWait::Retry;
            default:
                return NetWait::Closed;
            }
        }
        // An accepted socket does not take over the listener's close-on-exec flag, so it is set
        // here to keep child programs from inheriting it.
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        TuneConnection(fd);
        out.reset(new PosixStream(fd, FromSockaddr(raw)));
        return NetWait::Ready;
    }

    void Shutdown() override
    {
        shut_.store(true);
        shutdown(fd_, SHUT_RDWR);
    }

    uint16_t Port() const override { return port_; }

private:
    int const fd_;
    uint16_t const port_;
    std::atomic<bool> shut_{false};
};

class PosixDatagram final : public DatagramSocket {
public:
    PosixDatagram(int fd, uint16_t port) : fd_(fd), port_(port) {}
    ~PosixDatagram() override { close(fd_); }

    bool SendTo(NetAddress const& to, char const* data, size_t size) override
    {
        if (shut_.load())
            return false;
        sockaddr_in const raw = ToSockaddr(to);
        // A datagram is not queued here: if the system cannot take it at once, the answer is false
        // and the datagram is lost unless the caller sends it again.
        return sendto(fd_, data, size, kSendFlags, reinterpret_cast<sockaddr const*>(&raw), sizeof raw) ==
               static_cast<ssize_t>(size);
    }

    NetWait ReceiveFrom(char* out, size_t capacity, int timeoutMs, size_t& received, NetAddress& from) override
    {
        received = 0;
        if (shut_.load())
            return NetWait::Closed;
        NetWait const wait = WaitFor(fd_, POLLIN, timeoutMs);
        if (wait != NetWait::Ready)
            return wait;
        if (shut_.load())
            return NetWait::Closed;
        sockaddr_in raw{};
        socklen_t length = sizeof raw;
        // MSG_TRUNC makes the call answer the datagram's real length, so a cut one is seen.
        ssize_t const n = recvfrom(fd_, out, capacity, MSG_DONTWAIT | MSG_TRUNC,
                                   reinterpret_cast<sockaddr*>(&raw), &length);
        // A refusal reports an earlier datagram that found no open port, not a broken socket, so
        // reading goes on.
        if (n < 0)
            return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNREFUSED)
                       ? NetWait::Timeout
                       : NetWait::Closed;
        from = FromSockaddr(raw);
        // The datagram is already consumed. One of 1500 bytes read into 1200 gives n = 1500, so it
        // is reported as Retry with received still 0 rather than passed on cut.
        if (n == 0 || static_cast<size_t>(n) > capacity)
            return NetWait::Retry;
        received = static_cast<size_t>(n);
        return NetWait::Ready;
    }

    void Shutdown() override
    {
        shut_.store(true);
        shutdown(fd_, SHUT_RDWR);
    }

    uint16_t Port() const override { return port_; }

    bool AllowBroadcast() override
    {
        // Without this option the system refuses sends to a broadcast address.
        int const on = 1;
        return setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
    }

private:
    int const fd_;
    uint16_t const port_;
    std::atomic<bool> shut_{false};
};

// Finds the port the system picked when 0 was asked for; 0 when it cannot be read.
uint16_t BoundPort(int fd)
{
    sockaddr_in raw{};
    socklen_t length = sizeof raw;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&raw), &length) != 0)
        return 0;
    return ntohs(raw.sin_port);
}

// Works in two modes: the default one uses any local address and asks the system for interfaces,
// the bound one ties its sockets to localIp_ and reports the list it was given.
class PosixSocketLayer final : public SocketLayer {
public:
    PosixSocketLayer() = default;
    PosixSocketLayer(uint32_t localIp, std::vector<NetInterface> interfaces)
        : localIp_(localIp), bound_(true), interfaces_(std::move(interfaces))
    {
    }

    std::unique_ptr<StreamListener> Listen(uint16_t port) override
    {
        // Non-blocking, because a connection can vanish between poll and accept, and a blocking
        // accept would then wait past the timeout.
        int const fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return nullptr;
        int const on = 1;
        // Lets a restarted listener take its port again while old connections on it are still in
        // TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in const raw = ToSockaddr(NetAddress{localIp_, port});
        if (bind(fd, reinterpret_cast<sockaddr const*>(&raw), sizeof raw) != 0 || listen(fd, 5) != 0) {
            close(fd);
            return nullptr;
        }
        return std::unique_ptr<StreamListener>(new PosixListener(fd, BoundPort(fd)));
    }

    std::unique_ptr<StreamSocket> Connect(NetAddress const& to, int timeoutMs) override
    {
        int const fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return nullptr;
        if (bound_) {
            // Port 0 leaves the outgoing port to the system; only the source address is fixed.
            sockaddr_in const local = ToSockaddr(NetAddress{localIp_, 0});
            if (bind(fd, reinterpret_cast<sockaddr const*>(&local), sizeof local) != 0) {
                close(fd);
                return nullptr;
            }
        }
        sockaddr_in const raw = ToSockaddr(to);
        bool connected = connect(fd, reinterpret_cast<sockaddr const*>(&raw), sizeof raw) == 0;
        // Writable means the attempt has ended, not that it succeeded; SO_ERROR tells which.
        // Running out of time leaves connected false and the attempt is closed below.
        if (!connected && errno == EINPROGRESS && WaitFor(fd, POLLOUT, timeoutMs) == NetWait::Ready) {
            int error = 0;
            socklen_t length = sizeof error;
            connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
        if (!connected) {
            close(fd);
            return nullptr;
        }
        // Back to blocking: receives wait in poll and sends pass MSG_DONTWAIT themselves.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        TuneConnection(fd);
        return std::unique_ptr<StreamSocket>(new PosixStream(fd, to));
    }

    std::unique_ptr<DatagramSocket> OpenDatagram(uint16_t port) override
    {
        int const fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return nullptr;
        // An unbound layer asked for port 0 skips bind: the system assigns a port at the first
        // send, and Port() keeps answering 0.
        if (port != 0 || bound_) {
            sockaddr_in const raw = ToSockaddr(NetAddress{localIp_, port});
            if (bind(fd, reinterpret_cast<sockaddr const*>(&raw), sizeof raw) != 0) {
                close(fd);
                return nullptr;
            }
        }
        return std::unique_ptr<DatagramSocket>(new PosixDatagram(fd, port != 0 ? port : (bound_ ? BoundPort(fd) : 0)));
    }

    bool Interfaces(std::vector<NetInterface>& out) override
    {
        out.clear();
        if (bound_) {
            out = interfaces_;
            return true;
        }
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0)
            return false;
        for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
            // Entries without an address or of another family, such as IPv6, are skipped. An
            // interface with two IPv4 addresses gives two items.
            if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
                continue;
            NetInterface item;
            item.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
            item.address = ntohl(reinterpret_cast<sockaddr_in const*>(entry->ifa_addr)->sin_addr.s_addr);
            item.up = (entry->ifa_flags & IFF_UP) != 0;
            item.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
            // The flag must be tested first, since on a point-to-point link the same field can
            // hold the peer's address instead.
            if ((entry->ifa_flags & IFF_BROADCAST) != 0 && entry->ifa_broadaddr != nullptr &&
                entry->ifa_broadaddr->sa_family == AF_INET)
                item.broadcast = ntohl(reinterpret_cast<sockaddr_in const*>(entry->ifa_broadaddr)->sin_addr.s_addr);
            out.push_back(item);
        }
        freeifaddrs(list);
        return true;
    }

private:
    uint32_t localIp_ = INADDR_ANY;
    bool bound_ = false;
    std::vector<NetInterface> interfaces_;
};

}  // namespace

SocketLayer& SocketLayer::System()
{
    // Made once, on first use, and never deleted, so code running during static destruction can
    // still use it.
    static PosixSocketLayer* layer = new PosixSocketLayer();
    return *layer;
}

// The address is not checked here; one this machine does not have shows up later, when bind fails
// and Listen, Connect or OpenDatagram returns null.
std::unique_ptr<SocketLayer> SocketLayer::BoundTo(uint32_t localIp, std::vector<NetInterface> interfaces)
{
    return std::unique_ptr<SocketLayer>(new PosixSocketLayer(localIp, std::move(interfaces)));
}
