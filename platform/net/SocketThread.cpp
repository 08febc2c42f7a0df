#include "platform/net/SocketThread.h"

#include <system_error>
#include <thread>

bool SocketThread::Start(std::function<bool()> step)
{
    // A loop that has ended may be started again (a room that failed to open tries again
    // with the same server); one that still runs may not.
    if (!gone_.load(std::memory_order_acquire) || !step)
        return false;
    stop_.store(false);
    gone_.store(false);
    try {
        std::thread([this, step = std::move(step)]() mutable {
            while (!stop_.load() && step()) {
            }
            step = nullptr;
            gone_.store(true, std::memory_order_release);
        }).detach();
    } catch (std::system_error const&) {
        gone_.store(true);
        return false;
    }
    return true;
}
