/*
 * Callers add tasks to an unsorted vector, and one worker loop picks the earliest due and runs it
 * with the mutex released. A single condition variable serves both directions: posting or clearing
 * wakes the loop, finishing a task wakes WaitIdle. Each wait therefore rechecks its state under
 * the mutex.
 */
#include "platform/java/DelayedTaskThread.h"

#include <algorithm>
#include <utility>

namespace platform {

// thread_ is declared last, so the mutex and task list exist before Loop starts using them.
DelayedTaskThread::DelayedTaskThread() : thread_([this] { Loop(); }) {}

DelayedTaskThread::~DelayedTaskThread()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

void DelayedTaskThread::Post(int delayMs, std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return;
        const auto due = Clock::now() + std::chrono::milliseconds(std::max(delayMs, 0));
        tasks_.push_back(Task{due, nextOrder_++, std::move(task)});
    }
    changed_.notify_all();
}

void DelayedTaskThread::Clear()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.clear();
    }
    changed_.notify_all();
}

bool DelayedTaskThread::WaitIdle(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                             [this] { return tasks_.empty() && !running_; });
}

void DelayedTaskThread::Loop()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            changed_.wait(lock);
            continue;
        }
        auto next = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next->due > Clock::now()) {
            // A copy: Post may move the tasks while this thread waits.
            const Clock::time_point due = next->due;
            // A new post ends this wait early: with a task due in 500 ms, one posted for 100 ms is
            // picked on the next pass.
            changed_.wait_until(lock, due);
            continue;
        }
        std::function<void()> run = std::move(next->run);
        tasks_.erase(next);
        // Set before unlocking, or WaitIdle could see an empty list and report idle while the task
        // still runs.
        running_ = true;
        lock.unlock();
        run();
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace platform
