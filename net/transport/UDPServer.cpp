/*
 * Hosts a room with an accept thread that turns sockets into connections and a game thread that
 * adopts, serves and reaps them. New connections wait in newConnections_ under acceptMutex_ until
 * WelcomeNewClients moves them to connections_. All joiners share one fast channel, so GetData
 * sorts its records by sender id and source address. Stop() ends accepting and the fast channel
 * but leaves adopted TCP connections up; Delete() ends those too.
 */
#include "net/transport/UDPServer.h"

#include "net/transport/NetPorts.h"
#include "net/transport/NetUtility.h"
#include "net/transport/ServerInfo.h"
#include "net/transport/UDPConnection.h"
#include "net/transport/UDPTransporter.h"

UDPServer::UDPServer(UDPServerDelegate* delegate, SocketLayer& layer)
    : delegate_(delegate), layer_(layer), id_(NextEndpointId())
{
}

UDPServer::~UDPServer()
{
    // Connections accepted after Delete() emptied the lists, or never adopted.
    for (UDPConnection* connection : newConnections_)
        HandOverSafeObject(connection);
    newConnections_.clear();
    if (transporter_ != nullptr)
        HandOverSafeObject(transporter_);
}

bool UDPServer::Start()
{
    // Stands for the failures below that set no reason of their own, such as a server already
    // started or a thread that does not start.
    startFailure_ = StartFailure::Other;
    // Stop() keeps listener_ set, so a server that has started once cannot be started again.
    if (listener_ || !thread_.IsGone())
        return false;
    auto* transporter = new UDPTransporter(layer_);
    if (!transporter->Open()) {
        delete transporter;  // its loop never ran
        startFailure_ = StartFailure::PortsInUse;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(acceptMutex_);
        transporter_ = transporter;
        stopping_ = false;
    }
    std::vector<NetInterface> interfaces;
    NetInterface chosen;
    if (!layer_.Interfaces(interfaces) || !NetUtility::ChooseInterface(interfaces, chosen)) {
        startFailure_ = StartFailure::NoNetwork;
        Stop();
        return false;
    }
    ownAddress_ = NetAddress::IpText(chosen.address);
    broadcastAddress_ = NetAddress::IpText(chosen.broadcast);
    listener_ = layer_.Listen(kReliablePort);
    if (!listener_)
        startFailure_ = StartFailure::PortsInUse;
    if (!listener_ || ownAddress_.empty() || broadcastAddress_.empty() ||
        !thread_.Start([this] { return Listening(); })) {
        Stop();
        // Needed after Stop(), or the test at the top would refuse the next attempt.
        listener_.reset();
        return false;
    }
    startFailure_ = StartFailure::None;
    return true;
}

bool UDPServer::Listening()
{
    std::unique_ptr<StreamSocket> socket;
    if (!AcceptOnce(*listener_, socket))
        return false;
    if (!socket)
        return true;
    // Held to the end of the turn, so Stop() cannot take the fast channel away between the test
    // and the new connection borrowing it. The cap counts both lists: 6 adopted and 2 waiting
    // joiners turn the next one away.
    std::lock_guard<std::mutex> lock(acceptMutex_);
    // A socket that arrives while the room closes, or past the cap, is closed at once; the
    // joiner sees its connection end.
    if (stopping_ || transporter_ == nullptr || adoptedCount_.load() + newConnections_.size() >= kMaxConnections) {
        socket->Shutdown();
        return true;
    }
    auto* connection = new UDPConnection(std::move(socket), transporter_);
    if (!connection->StartReader()) {
        delete connection;  // its reader never ran
        return true;
    }
    newConnections_.push_back(connection);
    return true;
}

void UDPServer::WelcomeNewClients()
{
    std::lock_guard<std::mutex> lock(acceptMutex_);
    // Runs backwards because erase moves later elements down: removing index 2 of 5 shifts only 3
    // and 4, which were already visited.
    for (size_t i = connections_.size(); i-- > 0;) {
        UDPConnection* const connection = connections_[i];
        if (connection->IsOpen())
            continue;
        if (delegate_ != nullptr)
            delegate_->GoodbyeClient(connection->Id());
        connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(i));
        HandOverSafeObject(connection);
    }
    // Comes after the reaping, so a joiner that closed while waiting is still welcomed now and
    // gets its goodbye on the next call.
    for (size_t i = newConnections_.size(); i-- > 0;) {
        // Added before the delegate hears of it, so FindConnection knows the id inside the call;
        // GoodbyeClient likewise runs before the erase.
        connections_.push_back(newConnections_[i]);
        if (delegate_ != nullptr)
            delegate_->WelcomeNewClient(newConnections_[i]->Id());
    }
    newConnections_.clear();
    // Updated under the same lock that empties newConnections_, so the accept thread's sum counts
    // no joiner twice and misses none.
    adoptedCount_.store(connections_.size());
    for (UDPConnection* connection : connections_)
        connection->Flush();
}

std::vector<std::unique_ptr<UDPData>> UDPServer::GetData()
{
    std::vector<std::unique_ptr<UDPData>> result;
    UDPTransporter* const transporter = transporter_;
    for (UDPConnection* connection : connections_) {
        for (auto& record : connection->Queue().pops(-1)) {
            if (record->receiver == id_ && record->sender == connection->Id())
                result.push_back(std::move(record));
        }
        if (transporter == nullptr)
            continue;
        // Takes only this joiner's records and leaves the others for their own turn. One that
        // claims this id from another address is taken too, then dropped by the test below.
        for (auto& record : transporter->Queue().pops(connection->Id())) {
            if (record->receiver == id_ && record->source == connection->AddressIp())
                result.push_back(std::move(record));
        }
    }
    // Whatever is left came from no adopted joiner (a stray sender, a joiner that left, a
    // forged id): dropped now, or it would pile up for the whole game.
    if (transporter != nullptr)
        transporter->Queue().pops(-1);
    return result;
}

size_t UDPServer::WaitingCount()
{
    std::lock_guard<std::mutex> lock(acceptMutex_);
    return newConnections_.size();
}

UDPConnection* UDPServer::FindConnection(int id) const
{
    for (UDPConnection* connection : connections_) {
        if (connection->Id() == id)
            return connection;
    }
    return nullptr;
}

void UDPServer::Stop()
{
    std::lock_guard<std::mutex> socketLock(socketMutex_);
    thread_.Stop();
    if (listener_)
        listener_->Shutdown();
    UDPTransporter* transporter = nullptr;
    {
        // Nulling the pointer and clearing the waiting borrowers is one locked step; afterwards
        // Listening sees null and builds no further connection.
        std::lock_guard<std::mutex> lock(acceptMutex_);
        transporter = transporter_;
        transporter_ = nullptr;
        for (UDPConnection* connection : newConnections_)
            connection->ClearTransporter();
    }
    for (UDPConnection* connection : connections_)
        connection->ClearTransporter();
    // Handed over only once no connection in either list points to it. A second Stop() finds null
    // and skips this.
    if (transporter != nullptr)
        HandOverSafeObject(transporter);
}

void UDPServer::SendBroadcastData(char const* text)
{
    NetAddress to;
    // Not started, or the room is closed.
    if (broadcastAddress_.empty() || !listener_ || thread_.Stopping() ||
        !NetAddress::ParseIp(broadcastAddress_.c_str(), to.ip))
        return;
    // The same number as the TCP port, which does not clash because TCP and UDP ports are
    // separate.
    to.port = kReliablePort;
    if (!broadcast_) {
        broadcast_ = layer_.OpenDatagram(0);
        // Systems refuse sends to a broadcast address on a socket without this permission, so one
        // that cannot get it is discarded.
        if (broadcast_ && !broadcast_->AllowBroadcast())
            broadcast_.reset();
        if (!broadcast_)
            return;
    }
    UDPData announcement;
    announcement.type = DiscoveryBroadcast;
    announcement.ints = {NET_API_VERSION};
    if (!broadcastBuffer_.PackData(announcement, text))
        return;
    if (!broadcast_->SendTo(to, broadcastBuffer_.Packed(), broadcastBuffer_.PackedSize()))
        broadcast_.reset();
}

void UDPServer::Delete()
{
    // Cleared first, so nothing from here on calls a delegate that may be going away.
    delegate_ = nullptr;
    broadcast_.reset();
    {
        std::lock_guard<std::mutex> lock(acceptMutex_);
        // Set in the same locked step that empties the list: transporter_ stays set until Stop()
        // below, so until then this flag alone turns late sockets away.
        stopping_ = true;
        for (UDPConnection* connection : newConnections_)
            HandOverSafeObject(connection);
        newConnections_.clear();
    }
    for (UDPConnection* connection : connections_)
        HandOverSafeObject(connection);
    connections_.clear();
    adoptedCount_.store(0);
    Stop();
}
