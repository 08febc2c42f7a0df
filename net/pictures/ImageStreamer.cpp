/*
 * Serves one picture to several peers at once. The listening thread accepts a socket, wraps it in
 * a connection with its own writer and adds it to the list; Update, called regularly, hands the
 * closed ones over for deferred deletion. The list and the stopping flag are shared between the
 * threads under one mutex, while the pixels are const and shared by the connections.
 */
#include "net/pictures/ImageStreamer.h"

#include "net/transport/NetPorts.h"
#include "net/transport/NetUtility.h"
#include "net/transport/StreamConnection.h"

#include <utility>

ImageStreamer::ImageStreamer(std::vector<uint8_t> pixels, SocketLayer& layer)
    : layer_(layer), data_(std::make_shared<std::vector<uint8_t> const>(std::move(pixels)))
{
}

ImageStreamer::~ImageStreamer()
{
    // After Delete the list is empty, so nothing is handed over twice.
    for (StreamConnection* connection : connections_)
        HandOverSafeObject(connection);
}

bool ImageStreamer::Start()
{
    if (listener_ || !thread_.IsGone())
        return false;
    listener_ = layer_.Listen(kFastPort);
    if (!listener_)
        return false;
    if (thread_.Start([this] { return Listening(); }))
        return true;
    listener_.reset();  // no thread ever saw it
    return false;
}

bool ImageStreamer::Listening()
{
    std::unique_ptr<StreamSocket> socket;
    if (!AcceptOnce(*listener_, socket))
        return false;
    // No socket came this time, but the listener still works, so the thread goes on.
    if (!socket)
        return true;
    std::lock_guard<std::mutex> lock(connectionsMutex_);
    // After Delete() nobody would ever reap it; past the cap it would cost a thread each.
    if (stopping_ || connections_.size() >= kMaxConnections) {
        socket->Shutdown();
        return true;
    }
    auto* connection = new StreamConnection(std::move(socket), data_);
    if (!connection->StartWriter()) {
        delete connection;  // its writer never ran
        return true;
    }
    connections_.push_back(connection);
    return true;
}

void ImageStreamer::Update()
{
    std::lock_guard<std::mutex> lock(connectionsMutex_);
    // Backwards, so that an erase does not skip the next connection.
    for (size_t i = connections_.size(); i-- > 0;) {
        if (connections_[i]->IsOpen())
            continue;
        HandOverSafeObject(connections_[i]);
        connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ImageStreamer::Delete()
{
    {
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        // Set under the same lock as the clearing: a connection accepted at that moment is either
        // in the list and handed over, or refused by Listening.
        stopping_ = true;
        for (StreamConnection* connection : connections_)
            HandOverSafeObject(connection);
        connections_.clear();
    }
    thread_.Stop();
    // The listener is shut down but not freed, because the listening thread may still be using it.
    if (listener_)
        listener_->Shutdown();
}

size_t ImageStreamer::ConnectionCount()
{
    std::lock_guard<std::mutex> lock(connectionsMutex_);
    return connections_.size();
}
