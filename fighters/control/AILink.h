#pragma once

#include <cstdint>

// One way onto a ledge, stored on the ledge it leads to: where on the ledge `fromPath` a
// fighter must stand and what it must do there. A map file's "link" line holds the ten
// values in this order.
struct AILink {
    int32_t fromPath = -1;    // index of the ledge the link leaves from
    float takeoffX = 0.0f;    // where to stand on fromPath
    float takeoffY = 0.0f;
    float xTolerance = 0.0f;  // how near in x to takeoffX is near enough
    int32_t kind = 0;         // 0 jump, 1 drop down, 2 walk on
    float jumpX = 0.0f;       // kind 0: jump direction; kind 2: step added to takeoffX
    float jumpY = 0.0f;
    float extra[3] = {0.0f, 0.0f, 0.0f};  // supplied by map files, read by nobody
};

// The kinds of AILink.
enum AILinkKind : int {
    AI_LINK_JUMP = 0,
    AI_LINK_DROP = 1,
    AI_LINK_WALK = 2,
};
