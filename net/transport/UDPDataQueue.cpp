/*
 * Hands records between threads under one mutex; each belongs to the queue until pops moves it to
 * the caller.
 */
#include "net/transport/UDPDataQueue.h"

void UDPDataQueue::push(std::unique_ptr<UDPData> record)
{
    if (!record)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    // With 1024 records queued, the next push removes the front one: the size stays 1024 and
    // dropped_ grows by one.
    if (records_.size() >= kCapacity) {
        records_.pop_front();
        ++dropped_;
    }
    records_.push_back(std::move(record));
}

std::vector<std::unique_ptr<UDPData>> UDPDataQueue::pops(int sender)
{
    std::vector<std::unique_ptr<UDPData>> taken;
    std::lock_guard<std::mutex> lock(mutex_);
    if (sender < 0) {
        taken.reserve(records_.size());
        for (auto& record : records_)
            taken.push_back(std::move(record));
        records_.clear();
        return taken;
    }
    // One pass into two lists keeps both in arrival order and avoids an erase from the middle for
    // each match.
    std::deque<std::unique_ptr<UDPData>> kept;
    for (auto& record : records_) {
        if (record->sender == sender)
            taken.push_back(std::move(record));
        else
            kept.push_back(std::move(record));
    }
    records_.swap(kept);
    return taken;
}

size_t UDPDataQueue::size() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return records_.size();
}

size_t UDPDataQueue::dropped() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return dropped_;
}
