#pragma once

// A socket layer that opens nothing, for the targets that feed a network reader by hand.
#include "platform/net/SocketLayer.h"

#include <memory>
#include <vector>

namespace lanfuzz {

class NoSockets final : public SocketLayer {
public:
    std::unique_ptr<StreamListener> Listen(uint16_t) override { return nullptr; }
    std::unique_ptr<StreamSocket> Connect(NetAddress const&, int) override { return nullptr; }
    std::unique_ptr<DatagramSocket> OpenDatagram(uint16_t) override { return nullptr; }
    bool Interfaces(std::vector<NetInterface>&) override { return false; }
};

}  // namespace lanfuzz
