#pragma once

#include <string>

// The host behind a waiting room (the versus and co-op hosts).
class LobbyViewDelegate {
public:
    virtual ~LobbyViewDelegate() = default;
    // The host's own dotted IPv4 address; empty when it has none yet.
    virtual std::string GetServerAddress() = 0;
    // The play (or solo) button's slide has ended: the host starts the game. The view is
    // hidden by then and must not be deleted from this call.
    virtual void DidPlayGame() = 0;
};
