#include "net/transport/StreamConnection.h"

#include <chrono>
#include <thread>

namespace {

// How often a writer looks whether its last chunk has left.
constexpr int kDrainWaitMs = 5;

}  // namespace

StreamConnection::StreamConnection(std::unique_ptr<StreamSocket> socket,
                                   std::shared_ptr<std::vector<uint8_t> const> data)
    : socket_(std::move(socket)), data_(std::move(data)), chunks_(ChunkSizes(data_ ? data_->size() : 0))
{
}

std::vector<size_t> StreamConnection::ChunkSizes(size_t size)
{
    if (size == 0)
        return {0};
    size_t const count = (size - 1) / kChunkSize + 1;
    std::vector<size_t> chunks(count, size / count);
    chunks.back() = size - (count - 1) * (size / count);
    return chunks;
}

bool StreamConnection::StartWriter()
{
    if (thread_.Start([this] { return DoStreamData(); }))
        return true;
    Close();
    return false;
}

bool StreamConnection::DoStreamData()
{
    if (!open_.load() || !socket_->Flush()) {
        Close();
        return false;
    }
    // The last chunk has not left yet: a slow receiver is waited for, a stalled one dropped.
    if (socket_->Unsent() > 0) {
        waitedMs_ += kDrainWaitMs;
        if (waitedMs_ > kStallMs) {
            Close();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kDrainWaitMs));
        return true;
    }
    waitedMs_ = 0;
    if (nextChunk_ >= chunks_.size()) {
        // Everything has left: the receiver sees the end of the stream after the last byte.
        Close();
        return false;
    }
    size_t const chunk = chunks_[nextChunk_++];
    if (chunk > 0 && !socket_->Send(reinterpret_cast<char const*>(data_->data()) + offset_, chunk)) {
        Close();
        return false;
    }
    offset_ += chunk;
    return true;
}

void StreamConnection::Close()
{
    open_.store(false);
    thread_.Stop();
    socket_->Shutdown();
}

void StreamConnection::Delete() { Close(); }
