#pragma once

#include "net/transport/ServerInfo.h"
#include "net/transport/UDPBuffer.h"
#include "net/transport/UDPDataQueue.h"
#include "platform/net/SocketLayer.h"
#include "platform/net/SocketThread.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The lobby's ear: a UDP socket on the announcement port and a thread that turns every room
// announcement it hears into a ServerInfo, each host at most once until the lobby takes the
// list. It has a coder and a queue of its own, so nothing it reads waits for anyone else.
class RoomListener {
public:
    // Rooms kept between two takes; announcements from further addresses are dropped, so a
    // flood of forged sources cannot grow the lobby's list.
    static constexpr size_t kMaxRooms = 32;

    explicit RoomListener(SocketLayer& layer);
    // Only once IsGone().
    ~RoomListener() = default;
    RoomListener(RoomListener const&) = delete;
    RoomListener& operator=(RoomListener const&) = delete;

    // Binds the announcement port (no port sharing) and starts the thread. False if the port
    // cannot be bound or the listener ran before. Game thread.
    bool Listen();
    // Wakes and ends the thread, which then frees the port. Any number of times. Game thread.
    void Close();
    bool IsGone() const { return thread_.IsGone(); }

    // The rooms heard since the last take, in the order of their first announcement, and an
    // empty list for the next period. Game thread.
    std::vector<ServerInfo> TakeRooms();

    // Reads one datagram from source: every record in it counts on its own, and nothing of
    // it is left over for the next one. Listener thread (and tests).
    void HandleDatagram(char const* bytes, size_t size, uint32_t source);

private:
    bool Listening();

    SocketLayer& layer_;
    std::mutex socketMutex_;
    std::unique_ptr<DatagramSocket> socket_;  // shut by Close; freed by the thread as it ends
    UDPBuffer buffer_;                        // listener thread
    UDPDataQueue queue_;                      // listener thread
    std::vector<char> area_;                  // listener thread
    std::mutex roomsMutex_;
    std::vector<ServerInfo> rooms_;  // under roomsMutex_
    SocketThread thread_;
};
