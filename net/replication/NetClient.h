#pragma once

#include "net/replication/NetJitterBuffer.h"
#include "net/replication/NetObject.h"
#include "net/transport/UDPClient.h"

#include <cstdint>
#include <vector>

// The joiner mode's side of the replication layer (the lobby uses every default). Every call
// runs on the game thread; every text lives only for its call and may be cut in place.
class NetClientDelegate {
public:
    virtual ~NetClientDelegate() = default;
    // The Onboard arrived; ownId is the joiner's connection id.
    virtual void WelcomeOnboard(int ownId);
    // Called by the joiner mode itself when it finds the connection closed.
    virtual void GoodbyeServer();
    // A ServerAction's payload.
    virtual void ActionFromServer(char* text);
    // A snapshot names an id without a replica: build one from the record by its kind, or
    // return null to skip it (it is asked again at the next snapshot). Ownership stays with
    // the mode.
    virtual NetObject* CreateNetObject(NetData const& record);
    // A marker no longer lists the replica: the mode removes and frees it. The replica is no
    // longer listed by the client when this is called.
    virtual void DestroyNetObject(NetObject* replica);
};

// The joiner's end of the replication layer: owns the joiner endpoint, hands the host's
// actions and the welcome to the mode, keeps the replicas in step with the host's snapshots
// through its jitter buffer, and sends the joiner's actions to the host.
class NetClient : public NetObjectDelegate, private NetJitterBuffer::Player {
public:
    // The most ids a marker is read for, well above every object a real room lists.
    static constexpr size_t kMaxMarkerIds = 1024;

    // delegate is not owned. The client is built but not connected: the mode calls
    // client->Connect and sets connected from the result.
    explicit NetClient(NetClientDelegate* delegate, SocketLayer& layer = SocketLayer::System());
    // Hands the client to SAFE_DELETE and frees what waits for playback; the replicas are not
    // touched.
    ~NetClient() override;
    NetClient(NetClient const&) = delete;
    NetClient& operator=(NetClient const&) = delete;

    // Once a frame while connected, with the game context's frame factor.
    void ListenData();
    // Once a frame: delivers the host's actions and the welcome in arrival order, queues the
    // snapshot records, then plays back one frame of frameFactor / 60 seconds.
    void ListenData(float frameFactor);
    // A PlayerAction over the reliable channel.
    void Action(char const* text, int value);
    // A PlayerAction over the fast channel, or the reliable one when there is no fast channel
    // (yet).
    void FastAction(char const* text, int value);

    // The replica with that id, the latest made first; null when none.
    NetObject* FindNetObject(int id) override;

    // Applies one chunk: updates the replicas it names and asks the mode for the others.
    void SyncData(char const* records);
    // Destroys every replica whose id the comma-separated list does not name; each listed id
    // keeps one replica. Only the first kMaxMarkerIds ids are read.
    void ClearInactiveObject(char const* ids);
    // Moves the replicas a chunk names the share (next - clock) / (t - clock) of the way
    // towards their records; names without a replica are passed over.
    void SyncDisplay(char const* records, double clock, double next, double t);

    UDPClient* client;  // owned; handed to SAFE_DELETE
    // The live replicas in creation order; not owned (the mode frees them).
    std::vector<NetObject*> replicas;
    NetClientDelegate* delegate;  // not owned
    // Set and cleared by the joiner mode.
    bool connected = false;
    // -1 until the Onboard; then the joiner's connection id.
    int32_t ownId = -1;
    // A snapshot record has come: the host's fast channel reaches this joiner.
    bool receivedSnapshot = false;
    // Snapshots waiting to be played back, and the playback clock.
    NetJitterBuffer playback;

private:
    void ApplyChunk(char const* records) override { SyncData(records); }
    void ApplyMarker(char const* ids) override { ClearInactiveObject(ids); }
    void InterpolateChunk(char const* records, double clock, double next, double t) override
    {
        SyncDisplay(records, clock, next, t);
    }
};
