#pragma once

#include <cstdint>
#include <string>

// The network API version this build speaks. Rooms of another version are listed but cannot
// be joined: nothing after the announcement checks it.
constexpr int32_t NET_API_VERSION = 52;

// One room heard in the lobby.
struct ServerInfo {
    // The host's dotted address, from the datagram's source, never from its content.
    std::string address;
    // Both 0 when the version differs or the payload is no "mode,map" pair.
    int32_t mapId = 0;
    int32_t gameMode = 0;
    // As announced.
    int32_t version = 0;

    // text (null for none) is the announcement's payload: game mode and map id joined by ",".
    // It is read only for the own version; a payload that is not exactly two numbers leaves
    // both at 0, so the room shows as one that cannot be joined.
    ServerInfo(std::string address, int32_t version, char const* text);
};
