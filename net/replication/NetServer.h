#pragma once

#include "net/replication/NetObject.h"
#include "net/transport/UDPBuffer.h"
#include "net/transport/UDPServer.h"

#include <cstdint>
#include <string>
#include <vector>

// The host mode's side of the replication layer. Every call runs on the game thread.
class NetServerDelegate {
public:
    virtual ~NetServerDelegate() = default;
    // A joiner was adopted and has its Onboard. Runs while the accept lock is held.
    virtual void WelcomeNewPlayer(int connectionId) = 0;
    // A joiner's connection closed and is being reaped; its last unread actions are lost.
    // Runs while the accept lock is held.
    virtual void GoodbyePlayer(int connectionId) = 0;
    // A PlayerAction from that joiner. text is the payload in a copy of the server's own that
    // lives only for the call; it may be cut in place.
    virtual void ActionFromPlayer(int connectionId, char* text) = 0;
    // A snapshot is about to be taken in this update, after the joiners' actions ran: the
    // last moment to forget objects those actions may have freed.
    virtual void WillSendSnapshot() {}
};

// The host's end of the replication layer: owns the host endpoint, lists the replicated
// objects and hands out their ids, passes the joiners' actions to the mode, sends the mode's
// actions, and about thirty times a second of game time sends every joiner a snapshot of
// every listed object. It knows nothing of what the records mean.
class NetServer : public UDPServerDelegate {
public:
    // Seconds of game time between snapshots, and the accumulated time above which one is due
    // (a little below the period, so that two 1/60 s frames always make one).
    static constexpr float kSnapshotPeriod = 0.033333335f;
    static constexpr float kSnapshotThreshold = 0.033233333f;
    // A chunk grows while its length plus the next record stays at most this; a record alone
    // longer than it travels alone.
    static constexpr size_t kChunkLimit = 2799;

    // delegate is not owned. The server is built but not started: the mode calls
    // server->Start() itself.
    explicit NetServer(NetServerDelegate* delegate, SocketLayer& layer = SocketLayer::System());
    // Hands the server to SAFE_DELETE; the listed objects are not touched.
    ~NetServer() override;
    NetServer(NetServer const&) = delete;
    NetServer& operator=(NetServer const&) = delete;

    // Once a frame, with the game context's frame factor.
    void Update();
    // Once a frame: reaps and adopts joiners, delivers their actions, advances the clocks by
    // frameFactor / 60 seconds and sends a snapshot when one is due.
    void Update(float frameFactor);
    // A ServerAction to every open joiner, the last adopted first.
    void Action(char const* text, int value);
    // A ServerAction to one joiner; nothing for an id of no open connection.
    void ActionTo(int connectionId, char const* text, int value);
    // Sends one snapshot now: the records in chunks, then the marker with the clock and the
    // listed ids. Every object's text is taken once, whether or not anybody receives it.
    void SyncData();

    // Lists an object under the next id (ids are never reused). Not owned.
    void AddObject(NetObject* object);
    // Takes an object out of the list; the others keep their order.
    void RemoveObject(NetObject* object);

    // From the server, while it adopts a joiner: sends its Onboard (the first record on its
    // reliable channel), then tells the mode.
    void WelcomeNewClient(int connectionId) override;
    // From the server, while it reaps a closed connection: tells the mode.
    void GoodbyeClient(int connectionId) override;

    NetServerDelegate* delegate;  // not owned
    UDPServer* server;            // owned; handed to SAFE_DELETE
    // The replicated objects in the order they were added; not owned.
    std::vector<NetObject*> objects;
    int32_t nextObjectId = 0;
    // Seconds since the last snapshot was due.
    float accumulator = 0.0f;
    // Seconds of game time since the server was built; what every marker carries. A double,
    // so that a long session still counts its 1/60 s steps.
    double clock = 0.0;

private:
    // Sends to every open connection, the last adopted first: fast while it has the fast
    // channel, else reliable.
    void SendSync(UDPData& record, std::string const& text);

    UDPBuffer::PackedBody body_;  // the record being sent, packed once for every joiner
};
