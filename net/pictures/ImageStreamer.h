#pragma once

#include "platform/net/SafeObject.h"
#include "platform/net/SocketLayer.h"
#include "platform/net/SocketThread.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class StreamConnection;

// Serves the own custom skin picture on the picture port: every phone that connects gets the
// whole picture as raw RGBA bytes, row after row, with no framing, and then the end of the
// stream. The size is not sent: receivers know it from the skin information.
class ImageStreamer : public SafeObject {
public:
    // Receivers served at once; further connections are closed as they arrive.
    static constexpr size_t kMaxConnections = 8;

    // pixels: the picture's bytes, copied once and shared with the writers.
    explicit ImageStreamer(std::vector<uint8_t> pixels, SocketLayer& layer = SocketLayer::System());
    // Only after IsGone() (by the deferred deletion it was handed over to). Connections left in
    // the list are handed over too.
    ~ImageStreamer() override;

    // Binds the picture port (address reuse, no port sharing) and starts the accept thread;
    // false if the port cannot be bound or the streamer was started before. Game thread.
    bool Start();
    // Once a frame: hands connections whose writer has finished over for deferred deletion.
    // Game thread.
    void Update();
    // Closes every connection and the listening socket; later connections are closed at once.
    void Delete() override;
    // The accept thread has ended. The writers share the bytes, so they may still run.
    bool IsGone() override { return thread_.IsGone(); }

    // Connections not yet reaped. Any thread.
    size_t ConnectionCount();

private:
    bool Listening();

    SocketLayer& layer_;
    std::shared_ptr<std::vector<uint8_t> const> data_;
    std::unique_ptr<StreamListener> listener_;  // the accept thread's; freed by the destructor
    std::mutex connectionsMutex_;
    std::vector<StreamConnection*> connections_;  // under connectionsMutex_
    bool stopping_ = false;                       // under connectionsMutex_
    SocketThread thread_;
};
