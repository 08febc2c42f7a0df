// The lobby fed what the local network says: the input is cut into datagrams of
// [source byte][length byte][bytes], heard by the room listener from up to 254 hosts; every
// eight datagrams the listener's batch goes to the room list, which runs a frame. A source byte
// of 255 lets its first byte's count of frames pass (rooms expire); 254 carries a custom
// picture's "width,height" as a fighter's skin information gives it, for the picture size
// check. The list must stay within its cap with each address once and a selection among its
// rooms; a room is joinable only when it speaks this version; an accepted picture size is
// its sides' RGBA bytes and no more than the largest side allows.
#include "fuzz/LanFixture.h"
#include "fuzz/NoSockets.h"
#include "net/pictures/ImageReceiver.h"
#include "net/transport/RoomListener.h"
#include "net/lobby/ServerItem.h"
#include "net/lobby/ServerList.h"
#include "net/lobby/ServerListDelegate.h"
#include "net/objects/NetRecordFields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

namespace {

class Lobby : public ServerListDelegate {
public:
    void DidSelectServer(ServerInfo const&) override {}
    void DidCreateNewServer(NetMode, std::vector<int>) override {}
    void DidJoinServer(ServerInfo const&) override {}
    void* GetExtendVariable(ExtendVariable) override { return nullptr; }
};

void CheckList(ServerList const& list)
{
    LAN_CHECK(list.rooms.size() <= ServerList::kMaxRooms);
    LAN_CHECK(list.rooms.empty() ? list.selected == nullptr
                                 : std::find(list.rooms.begin(), list.rooms.end(), list.selected) != list.rooms.end());
    LAN_CHECK(list.candidate == nullptr ||
              std::find(list.rooms.begin(), list.rooms.end(), list.candidate) != list.rooms.end());
    LAN_CHECK(std::isfinite(list.scroll));
    std::set<std::string> seen;
    for (ServerItem const* item : list.rooms) {
        LAN_CHECK(seen.insert(item->room.address).second);
        LAN_CHECK(!ServerItem::IsJoinable(item->room) || item->room.version == NET_API_VERSION);
        ServerItem::MapPictureName(item->room);
        ServerItem::ModeBadgeName(item->room);
    }
}

void CheckPictureSize(char const* bytes, size_t length)
{
    std::string text(bytes, length);
    NetRecordFields fields(&text[0], ',');
    int32_t width = 0;
    int32_t height = 0;
    if (!fields.Int(0, width) || !fields.Int(1, height))
        return;
    size_t size = 0;
    if (!ImageReceiver::PictureBytes(width, height, size))
        return;
    LAN_CHECK(width >= 0 && height >= 0 && width <= ImageReceiver::kMaxSide && height <= ImageReceiver::kMaxSide);
    LAN_CHECK(size == static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lanfuzz::StartOnce();
    // No sockets: the listener is only fed by hand here.
    lanfuzz::NoSockets layer;
    RoomListener listener(layer);
    Lobby lobby;
    ServerList list(&lobby);
    list.Show();
    size_t at = 0;
    int heard = 0;
    auto refresh = [&] {
        list.Refresh(listener.TakeRooms());
        list.Update(nullptr);  // no touches: the input is what the network says
        CheckList(list);
    };
    while (at + 2 <= size) {
        uint8_t const source = data[at];
        size_t const length = data[at + 1] < size - at - 2 ? data[at + 1] : size - at - 2;
        char const* bytes = reinterpret_cast<char const*>(data + at + 2);
        at += 2 + length;
        if (source == 255) {
            int const frames = length > 0 ? static_cast<uint8_t>(bytes[0]) : 1;
            for (int i = 0; i < frames; ++i)
                list.Update(nullptr);
            CheckList(list);
        } else if (source == 254) {
            CheckPictureSize(bytes, length);
        } else {
            listener.HandleDatagram(bytes, length, 0xC0A84D00u | source);
            if (++heard % 8 == 0)
                refresh();
        }
    }
    refresh();
    return 0;
}
