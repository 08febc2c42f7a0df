#pragma once

#include "net/dialog/NetMode.h"

#include <vector>

// The owner of the room creation dialog (the room list).
class ServerModeDelegate {
public:
    virtual ~ServerModeDelegate() = default;
    // The player confirmed: settings holds the two slider values, each 1 to 50. The dialog
    // stays open; the owner closes it with the whole list if it takes the request.
    virtual void DidSelectServerMode(NetMode mode, std::vector<int> settings) = 0;
    // The player closed the dialog; it fades out by itself.
    virtual void DidCacelServerMode() = 0;
};
