#pragma once

#include <atomic>
#include <functional>

// One socket loop on a detached thread of its own. The loop calls its step again and again
// until the step answers false or a stop is asked; every step must return within a bounded
// time (the socket layer's calls all take a time-out), so a stop is seen promptly.
//
// The gone flag is set as the very last thing the thread does, after the step has been
// destroyed, so an owner that waits for IsGone() may free everything the step used.
class SocketThread {
public:
    SocketThread() = default;
    SocketThread(SocketThread const&) = delete;
    SocketThread& operator=(SocketThread const&) = delete;
    // The owner must not be destroyed before IsGone(); this does not wait.
    ~SocketThread() = default;

    // Starts the loop, with any earlier stop forgotten. False, with the thread counted as
    // gone, when the system refuses a new thread or the loop still runs: the caller closes
    // what it opened. A loop that has ended may be started again.
    bool Start(std::function<bool()> step);
    // Asks the loop to end after its current step. Any thread.
    void Stop() { stop_.store(true); }
    bool Stopping() const { return stop_.load(); }
    // True before Start and once the loop has ended.
    bool IsGone() const { return gone_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> gone_{true};
};
