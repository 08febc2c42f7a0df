#pragma once

#include "platform/net/SafeObject.h"
#include "platform/net/SocketLayer.h"
#include "platform/net/SocketThread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One receiver of a skin picture: a writer thread sends the picture's bytes in chunks of about
// 10 KB, then closes. The bytes are shared with the streamer, so either may be freed first.
class StreamConnection : public SafeObject {
public:
    // The most bytes of one chunk.
    static constexpr size_t kChunkSize = 10240;
    // A receiver that takes no bytes for this long is given up.
    static constexpr int kStallMs = 10000;

    // socket is owned from now on; data is read only.
    StreamConnection(std::unique_ptr<StreamSocket> socket, std::shared_ptr<std::vector<uint8_t> const> data);
    // Only after IsGone() (by the deferred deletion it was handed over to).
    ~StreamConnection() override = default;

    // Starts the writer; false (the socket shut) when the system refuses a thread.
    bool StartWriter();
    // The socket is open: the writer has not finished, failed or been closed.
    bool IsOpen() const { return open_.load(); }

    // Closes the socket; the writer ends at its next step.
    void Delete() override;
    bool IsGone() override { return thread_.IsGone(); }

    // The lengths of the chunks a picture of size bytes goes in: as few as keep each at most
    // kChunkSize, all of nearly equal length, the last one taking the rest; one chunk of 0 for
    // an empty picture.
    static std::vector<size_t> ChunkSizes(size_t size);

private:
    // One step of the writer: the next chunk once the last one has left. False when done.
    bool DoStreamData();
    void Close();

    std::unique_ptr<StreamSocket> socket_;  // shut by any thread, freed by the destructor
    std::shared_ptr<std::vector<uint8_t> const> data_;
    std::vector<size_t> chunks_;  // writer thread
    size_t nextChunk_ = 0;        // writer thread
    size_t offset_ = 0;           // writer thread
    int waitedMs_ = 0;            // writer thread: time the last chunk has not left
    std::atomic<bool> open_{true};
    SocketThread thread_;
};
