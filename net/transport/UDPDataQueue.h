#pragma once

#include "net/transport/UDPData.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// The hand-over of received records from a socket thread to the game thread. Bounded: a
// queue that is not drained (a paused host, a flood) drops its oldest records rather than
// grow, since the newest input and snapshots are the ones worth keeping.
class UDPDataQueue {
public:
    static constexpr size_t kCapacity = 1024;

    // Appends a record (socket thread). Null is ignored.
    void push(std::unique_ptr<UDPData> record);
    // Negative sender: takes every record in arrival order. Otherwise takes, in order, only the
    // records of that sender and leaves the others queued in their order.
    std::vector<std::unique_ptr<UDPData>> pops(int sender);
    size_t size() const;
    // Records dropped for lack of room since the queue was made.
    size_t dropped() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::unique_ptr<UDPData>> records_;
    size_t dropped_ = 0;
};
