#include "platform/net/SocketThread.h"

#include <system_error>
#include <thread>

bool SocketThread::Start(std::function<bool()> step)
{
    if (started_ || !step)
        return false;
    started_ = true;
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
