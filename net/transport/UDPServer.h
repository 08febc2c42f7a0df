#pragma once

#include "platform/net/SafeObject.h"
#include "net/transport/UDPBuffer.h"
#include "net/transport/UDPData.h"
#include "platform/net/SocketLayer.h"
#include "platform/net/SocketThread.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class UDPConnection;
class UDPTransporter;

// Told of joiners as they come and go. Both calls run on the game thread, inside
// UDPServer::WelcomeNewClients, while the accept lock is held: they must not wait for the
// accept thread.
class UDPServerDelegate {
public:
    virtual ~UDPServerDelegate() = default;
    virtual void WelcomeNewClient(int connectionId) = 0;
    virtual void GoodbyeClient(int connectionId) = 0;
};

// The host endpoint: accepts joiners on the reliable port, gives each a UDPConnection, and
// owns the host's fast channel. The accept thread only builds connections; adoption, reaping
// and every hand-over for deferred deletion happen on the game thread.
class UDPServer : public SafeObject {
public:
    // At most this many joiners at once; later ones are closed as they arrive.
    static constexpr size_t kMaxConnections = 8;

    // Why the last Start() failed.
    enum class StartFailure { None, PortsInUse, NoNetwork, Other };

    // Takes the next endpoint id; opens nothing. delegate is not owned.
    explicit UDPServer(UDPServerDelegate* delegate, SocketLayer& layer = SocketLayer::System());
    // Only after IsGone() (by the deferred deletion it was handed over to).
    ~UDPServer() override;

    // Opens the fast channel, chooses the interface and reads its addresses, opens the
    // listening socket and starts the accept thread. False on any failure, with everything
    // opened so far closed again; a later Start may then be tried. Game thread.
    bool Start();
    // Once a frame: reaps closed connections (GoodbyeClient), adopts new ones (WelcomeNewClient,
    // the last accepted first) and writes what earlier sends left. Game thread.
    void WelcomeNewClients();
    // Every record received from the adopted connections since the last call: per connection
    // its reliable records for this server, then its fast records for this server from its own
    // address, each only when its sender is that connection's id (a joiner cannot speak for
    // another). Everything else that arrived on the fast channel is dropped. Game thread.
    std::vector<std::unique_ptr<UDPData>> GetData();

    // Announces the room: one DiscoveryBroadcast record with text ("mode,map") as payload to
    // the chosen interface's broadcast address. Nothing before Start() has succeeded or after
    // Stop(); a
    // refused send closes the broadcast socket and the next call opens a new one. Game thread.
    void SendBroadcastData(char const* text);

    // Closes the listening socket and hands the fast channel over for deferred deletion;
    // connections lose their fast channel. Game thread.
    void Stop();
    // Clears the delegate, closes every connection and hands it over for deferred deletion,
    // then Stop().
    void Delete() override;
    bool IsGone() override { return thread_.IsGone(); }

    StartFailure LastStartFailure() const { return startFailure_; }
    int Id() const { return id_; }
    // Dotted texts of the chosen interface's address and broadcast address, set by Start().
    std::string const& OwnAddress() const { return ownAddress_; }
    std::string const& BroadcastAddress() const { return broadcastAddress_; }
    // The adopted connections in adoption order. Game thread.
    std::vector<UDPConnection*> const& Connections() const { return connections_; }
    // The connection with that id among the adopted ones, or null.
    UDPConnection* FindConnection(int id) const;
    // How many joiners were accepted and wait for the next WelcomeNewClients. Any thread.
    size_t WaitingCount();

private:
    // One turn of the accept thread: waits for a joiner and builds its connection. False once
    // the listening socket is closed.
    bool Listening();

    UDPServerDelegate* delegate_;  // not owned
    SocketLayer& layer_;
    int const id_;
    std::string ownAddress_;
    std::string broadcastAddress_;
    std::unique_ptr<StreamListener> listener_;  // the accept thread's; released by the destructor
    std::unique_ptr<DatagramSocket> broadcast_;  // game thread; opened by the first announcement
    UDPBuffer broadcastBuffer_;                  // game thread
    // Game thread; each handed over for deferred deletion when reaped.
    std::vector<UDPConnection*> connections_;
    std::vector<UDPConnection*> newConnections_;  // under acceptMutex_
    std::atomic<size_t> adoptedCount_{0};
    bool stopping_ = false;                     // under acceptMutex_
    StartFailure startFailure_ = StartFailure::None;  // game thread
    std::mutex acceptMutex_;
    std::mutex socketMutex_;
    UDPTransporter* transporter_ = nullptr;     // owned until Stop(); read under acceptMutex_
    SocketThread thread_;
};
