#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// One background thread that runs posted tasks once their delay has passed, in order of
// due time (posting order for equal times). Stands for the threads the Java side answers on.
class DelayedTaskThread {
public:
    DelayedTaskThread();
    // Drops what is still pending, waits for a running task and joins the thread.
    ~DelayedTaskThread();
    DelayedTaskThread(const DelayedTaskThread&) = delete;
    DelayedTaskThread& operator=(const DelayedTaskThread&) = delete;

    // Runs task on the thread after delayMs (0 or less: as soon as possible). Any thread.
    void Post(int delayMs, std::function<void()> task);
    // Drops every task not yet started.
    void Clear();
    // Blocks until no task is pending or running. False when timeoutMs passed first.
    bool WaitIdle(int timeoutMs);

private:
    using Clock = std::chrono::steady_clock;
    struct Task {
        Clock::time_point due;
        uint64_t order;
        std::function<void()> run;
    };

    void Loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Task> tasks_;
    uint64_t nextOrder_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform
