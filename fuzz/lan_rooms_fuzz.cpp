// The lobby's room listener on any run of datagrams: each input is cut into datagrams of
// [source byte][length byte][bytes], as if heard from up to 256 hosts. The rooms taken must
// hold each source once, never pass the cap, and carry a mode and a map only for the own
// version.
#include "fuzz/NoSockets.h"
#include "net/transport/RoomListener.h"

#include <cstdint>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No sockets: the listener is only fed by hand here.
    lanfuzz::NoSockets layer;
    RoomListener listener(layer);
    size_t at = 0;
    while (at + 2 <= size) {
        uint32_t const source = 0xC0A84D00u | data[at];
        size_t const length = data[at + 1] < size - at - 2 ? data[at + 1] : size - at - 2;
        listener.HandleDatagram(reinterpret_cast<const char*>(data + at + 2), length, source);
        at += 2 + length;
    }
    std::set<std::string> seen;
    for (ServerInfo const& room : listener.TakeRooms()) {
        if (!seen.insert(room.address).second) __builtin_trap();
        if (room.version != NET_API_VERSION && (room.gameMode != 0 || room.mapId != 0)) __builtin_trap();
    }
    if (seen.size() > RoomListener::kMaxRooms) __builtin_trap();
    if (!listener.TakeRooms().empty()) __builtin_trap();
    return 0;
}
