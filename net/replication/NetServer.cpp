#include "net/replication/NetServer.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/ui/SafeDelete.h"
#include "net/transport/NetNumber.h"
#include "net/transport/UDPConnection.h"

#include <algorithm>
#include <cmath>

NetServer::NetServer(NetServerDelegate* delegate, SocketLayer& layer)
    : delegate(delegate), server(new UDPServer(this, layer))
{
}

NetServer::~NetServer()
{
    // Deleting the server clears its delegate at once, so no call reaches this object again.
    SAFE_DELETE->AddSafeObject(server);
}

void NetServer::Update()
{
    Update(GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f);
}

void NetServer::Update(float frameFactor)
{
    // Reaping comes before delivery: a joiner that left takes its unread actions with it.
    server->WelcomeNewClients();
    for (auto& record : server->GetData()) {
        if (record->type != PlayerAction || delegate == nullptr)
            continue;
        // A copy of our own per call: the mode may cut it, or reach the shared text buffer
        // itself, without disturbing anything we still read.
        std::vector<char> copy(record->text.begin(), record->text.end());
        copy.push_back('\0');
        delegate->ActionFromPlayer(record->sender, copy.data());
    }

    float const step = frameFactor / 60.0f;
    accumulator += step;
    clock += step;
    if (accumulator > kSnapshotThreshold) {
        accumulator -= kSnapshotPeriod;
        if (std::fabs(accumulator) < 0.0001f)
            accumulator = 0.0f;
        if (delegate != nullptr)
            delegate->WillSendSnapshot();
        SyncData();
    }
}

void NetServer::Action(char const* text, int value)
{
    UDPData record;
    record.sender = server->Id();
    record.type = ServerAction;
    record.value = value;
    std::vector<UDPConnection*> const& connections = server->Connections();
    for (size_t i = connections.size(); i-- > 0;) {
        if (connections[i]->IsOpen())
            connections[i]->Send(record, text);
    }
}

void NetServer::ActionTo(int connectionId, char const* text, int value)
{
    UDPConnection* const connection = server->FindConnection(connectionId);
    if (connection == nullptr || !connection->IsOpen())
        return;
    UDPData record;
    record.sender = server->Id();
    record.type = ServerAction;
    record.value = value;
    connection->Send(record, text);
}

void NetServer::SendSync(UDPData& record, std::string const& text)
{
    // Packed once for every joiner: only the head, which names the receiver, is packed per joiner.
    bool packed = false;
    std::vector<UDPConnection*> const& connections = server->Connections();
    for (size_t i = connections.size(); i-- > 0;) {
        UDPConnection* const connection = connections[i];
        if (!connection->IsOpen())
            continue;
        if (!packed) {
            UDPBuffer::PackBody(text.c_str(), body_);
            packed = true;
        }
        if (connection->Transporter() != nullptr)
            connection->SendFast(record, body_);
        else
            connection->Send(record, body_);
    }
}

void NetServer::SyncData()
{
    UDPData chunkRecord;
    chunkRecord.sender = server->Id();
    chunkRecord.type = Sync;
    chunkRecord.ints = {0};
    std::string chunk;
    for (NetObject* object : objects) {
        std::string const text = object->GetNetData();
        if (chunk.size() + text.size() > kChunkLimit) {
            if (!chunk.empty())
                SendSync(chunkRecord, chunk);
            // A record too long for any frame is refused by the sender and lost alone; its
            // object is named again in the next snapshot.
            chunk = text;
        } else {
            if (!chunk.empty())
                chunk += '\n';
            chunk += text;
        }
    }
    if (!chunk.empty())
        SendSync(chunkRecord, chunk);

    int32_t const seconds = static_cast<int32_t>(clock);
    int32_t const micros = static_cast<int32_t>((clock - seconds) * 1000000.0);
    UDPData marker;
    marker.sender = server->Id();
    marker.type = Sync;
    marker.ints = {1, seconds, micros};
    std::string ids;
    for (NetObject* object : objects) {
        if (!ids.empty())
            ids += ',';
        NetNumber::AppendInt(ids, object->objectId);
    }
    SendSync(marker, ids);
}

void NetServer::AddObject(NetObject* object)
{
    object->objectId = nextObjectId++;
    objects.push_back(object);
}

void NetServer::RemoveObject(NetObject* object)
{
    auto const found = std::find(objects.begin(), objects.end(), object);
    if (found != objects.end())
        objects.erase(found);
}

void NetServer::WelcomeNewClient(int connectionId)
{
    // The first record on the connection's reliable channel: the joiner learns its id here and
    // takes no fast record before it.
    if (UDPConnection* connection = server->FindConnection(connectionId); connection != nullptr && connection->IsOpen()) {
        UDPData onboard;
        onboard.sender = server->Id();
        onboard.type = Onboard;
        onboard.ints = {connectionId};
        connection->Send(onboard, "");
    }
    if (delegate != nullptr)
        delegate->WelcomeNewPlayer(connectionId);
}

void NetServer::GoodbyeClient(int connectionId)
{
    if (delegate != nullptr)
        delegate->GoodbyePlayer(connectionId);
}
