/*
 * Picks the network interface a room is hosted on and runs single steps of an accept loop.
 * GetWifiInterface passes the layer's list to ChooseInterface, which tests each candidate's
 * address with IsPrivateIP. AcceptOnce is separate: it turns the result of one timed wait into "go
 * on" or "stop".
 */
#include "net/transport/NetUtility.h"

#include "net/transport/NetPorts.h"

#include <chrono>
#include <cstring>
#include <thread>

bool NetUtility::IsPrivateIP(char const* address)
{
    uint32_t ip = 0;
    if (address == nullptr || std::strlen(address) > 31 || !NetAddress::ParseIp(address, ip))
        return false;
    uint32_t const a = ip >> 24;
    uint32_t const b = (ip >> 16) & 0xFFu;
    return (a == 192 && b == 168) || a == 10 || (a == 172 && b >= 16 && b <= 31);
}

bool NetUtility::ChooseInterface(std::vector<NetInterface> const& interfaces, NetInterface& chosen)
{
    for (NetInterface const& entry : interfaces) {
        if (!entry.up || entry.loopback || entry.broadcast == 0)
            continue;
        if (IsPrivateIP(NetAddress::IpText(entry.address).c_str())) {
            chosen = entry;
            return true;
        }
    }
    return false;
}

std::string NetUtility::GetWifiInterface(SocketLayer& layer)
{
    std::vector<NetInterface> interfaces;
    NetInterface chosen;
    if (!layer.Interfaces(interfaces) || !ChooseInterface(interfaces, chosen))
        return std::string();
    return chosen.name;
}

bool AcceptOnce(StreamListener& listener, std::unique_ptr<StreamSocket>& socket)
{
    // A failed accept (out of descriptors, a connection reset before it was taken) is
    // retried after a pause, so that the loop never spins.
    constexpr int kAcceptRetryMs = 50;
    switch (listener.Accept(kSocketWaitMs, socket)) {
    case NetWait::Closed:
        return false;
    case NetWait::Retry:
        std::this_thread::sleep_for(std::chrono::milliseconds(kAcceptRetryMs));
        socket.reset();
        return true;
    case NetWait::Timeout:
        // Clearing the pointer keeps a connection from an earlier call from passing for a new one.
        socket.reset();
        return true;
    case NetWait::Ready:
        break;
    }
    return true;
}
