#pragma once

#include "platform/net/SocketLayer.h"

#include <memory>
#include <string>
#include <vector>

// How a host finds the network its room lives on.
class NetUtility {
public:
    // Whether a dotted IPv4 text lies in 10/8, 172.16/12 or 192.168/16. Anything else, texts
    // that are no dotted quad included, is not private: a carrier or link-local address never
    // carries a room.
    static bool IsPrivateIP(char const* address);
    // The first interface, in the order given, that is up, has a broadcast address and a
    // private address; false when none does. Loopback and down interfaces are passed over:
    // a room announced there reaches nobody.
    static bool ChooseInterface(std::vector<NetInterface> const& interfaces, NetInterface& chosen);
    // The name of the interface ChooseInterface picks on layer's list, or "" when none.
    static std::string GetWifiInterface(SocketLayer& layer = SocketLayer::System());
};

// One wait of an accept loop: false once the listener is closed (the loop ends), true
// otherwise, with `socket` set only when a connection arrived (a failed accept pauses first).
bool AcceptOnce(StreamListener& listener, std::unique_ptr<StreamSocket>& socket);
