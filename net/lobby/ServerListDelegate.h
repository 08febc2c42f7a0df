#pragma once

#include "modes/GameProcessDelegate.h"
#include "net/dialog/NetMode.h"
#include "net/transport/ServerInfo.h"

#include <vector>

// The owner of the room list (the lobby process).
class ServerListDelegate {
public:
    virtual ~ServerListDelegate() = default;
    // The selected room changed (the first room heard, a tap, a drag, or the selected room
    // gone and the first remaining one taken).
    virtual void DidSelectServer(ServerInfo const& room) = 0;
    // The creation dialog was confirmed: settings holds its two values, each 1 to 50.
    virtual void DidCreateNewServer(NetMode mode, std::vector<int> settings) = 0;
    // The player asked to join a room; only rooms that ServerItem::IsJoinable accepts come.
    virtual void DidJoinServer(ServerInfo const& room) = 0;
    // The main screen's extension object v (the room list itself never asks).
    virtual void* GetExtendVariable(ExtendVariable v) = 0;
};
