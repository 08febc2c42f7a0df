#pragma once

// A versus room in one process: the real host and joiner modes, each with a battle of its own
// (physics world, ragdoll world, the lobby's floating fighter), over the in-memory network.

#include "LanRoom.h"

#include "net/modes/versus/VersusGameClient.h"
#include "net/modes/versus/VersusGameServer.h"

#include <vector>

namespace versus_room {

using lan_room::FakeScreen;
using lan_room::LobbyFighter;

struct Joiner : lan_room::JoinerPhone<VersusGameClient> {
    Joiner(MemoryNetwork& network, char const* address)
        : JoinerPhone(network, address,
                      [](FakeScreen* screen) { return new VersusGameClient(screen, lan_room::kHostAddress); })
    {
    }
};

class VersusMatch : public lan_room::RoomScene<VersusGameServer, Joiner> {
protected:
    VersusMatch()
    {
        lobby = LobbyFighter(physics, world);
        SeatHost(new VersusGameServer());
    }

    std::vector<NetRagdoll*> HostFighters()
    {
        std::vector<NetRagdoll*> out;
        for (Ragdoll* fighter : world->Ragdolls()) {
            if (auto* networked = dynamic_cast<NetRagdoll*>(fighter); networked != nullptr && networked->active)
                out.push_back(networked);
        }
        return out;
    }
};

}  // namespace versus_room
