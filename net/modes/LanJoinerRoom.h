#pragma once

#include "net/replication/NetClient.h"
#include "net/objects/NetRagdoll.h"
#include "net/modes/LanOwnPicture.h"
#include "platform/net/SocketLayer.h"

#include <string>
#include <vector>

class GameInput;
class GameProcess;
class ImageReceiver;
class NetItemManager;
class RDWorldPlugin;
class Setting;

// What a joiner mode decides while its room connects and replicates.
class LanJoinerRoomDelegate {
public:
    virtual ~LanJoinerRoomDelegate() = default;
    // The host's Onboard: the own fighter already carries its id; the mode sends its join.
    virtual void Onboard(int ownId) = 0;
    // One host message (a ServerAction); the mode reads it itself.
    virtual void ActionFromServer(char* text) = 0;
    // A replica for a fighter record of another phone (type 1 player, 2 bot), look held to
    // what the game can show; not in any world yet. The room places it and applies the record.
    virtual std::unique_ptr<NetRagdoll> BuildReplica(NetData const& record, int type, SkinInfo const& look) = 0;
    // The replica joined the world with its first record.
    virtual void ReplicaAdded(NetRagdoll* replica) { (void)replica; }
    // The host is gone; the room has already asked the main screen for the LAN lobby.
    virtual void LeftRoom() {}
};

// A LAN joiner's room, the part every joiner mode shares: the own fighter made before any
// connection (it takes the lobby fighter's place and the camera), the connection with its
// retries every kConnectPeriod frame units and a fresh start when nothing comes, the
// replicas of fighters, items and bot controls, custom pictures fetched from their owners,
// the touches forwarded every frame of a touch, and the way back to the lobby when the host
// is gone. The host's records are not trusted: one own fighter only, kinds checked before
// any cast, pictures only of a sane size from a dotted private address.
class LanJoinerRoom : public NetClientDelegate {
public:
    static constexpr float kConnectPeriod = 90.0f;
    // Frame units a connection may go without the host's welcome (its Onboard and its first
    // message) before it is closed and made again.
    static constexpr float kWelcomeWait = 240.0f;
    // Frame units a welcomed joiner waits for its first snapshot before it tells its player
    // that the game data does not come through and goes back to the room list.
    static constexpr float kSnapshotWait = 300.0f;
    // The most a joiner keeps of what a host sends, well above the largest real room (nine
    // fighters with their bots, a few dozen items); records past it are dropped.
    static constexpr size_t kMaxFighters = 64;
    static constexpr size_t kMaxItems = 512;
    // The player's words for what happens to the connection.
    static constexpr char kHostLeftText[] = "The host has left the room";
    static constexpr char kNotJoinedText[] = "The room could not be joined";
    static constexpr char kTryingText[] = "No answer from the host: trying again";
    static constexpr char kNoDataText[] = "No game data from the host:\nis UDP port 44123 blocked?";

    // delegate and mode (whose world, physics, scene, lobby fighter and screen the room uses)
    // are not owned.
    LanJoinerRoom(LanJoinerRoomDelegate* delegate, GameProcess* mode, SocketLayer& sockets, std::string hostAddress);
    // Every fighter of the room leaves with it; the lobby fighter is switched on again; the
    // item draw hook leaves the world; the pictures go through the deferred deletion.
    ~LanJoinerRoom() override;
    LanJoinerRoom(LanJoinerRoom const&) = delete;
    LanJoinerRoom& operator=(LanJoinerRoom const&) = delete;

    // The item draw hook at the front of the world's plug-ins, the own fighter from the saved
    // look 5 above the map's fixed point in the lobby fighter's place, then the first connect.
    void Open(Setting const* saved);
    void DoConnect();
    // Once a frame, first: the connection (closed: back to the lobby), the host's messages
    // and snapshots, finished pictures, the connect retries; the lobby fighter on the own one.
    void NetUpdate();
    // Once a frame: each item replica's update.
    void UpdateItems();
    // Once a frame, last: the touch of finger 0 is sent from the frame it goes down through
    // the frame it comes up, once the own fighter has its id. input is the mode's touches of
    // the frame (may be null).
    void RemoteControl(GameInput const* input);
    // A mode message to the host; nothing while not connected.
    void Send(std::string const& message, bool fast);
    // The JoinRequest of this phone's player: the own look (its custom head served from
    // here) and the saved level, held to what a host takes.
    void SendJoin(Setting const* saved);
    // The fighters of this room in the world (the own one and the replicas, not the lobby's),
    // in world order: those a ship may carry.
    std::vector<Ragdoll*> RoomFighters() const;
    // A fighter left the world: forgotten everywhere, its bot control off the client's list.
    void GoodbyeRagdoll(Ragdoll* fighter);

    // --- NetClientDelegate ---
    void WelcomeOnboard(int ownId) override;
    void GoodbyeServer() override;
    void ActionFromServer(char* text) override;
    NetObject* CreateNetObject(NetData const& record) override;
    void DestroyNetObject(NetObject* replica) override;

    LanJoinerRoomDelegate* delegate;  // not owned
    GameProcess* mode;                // not owned
    SocketLayer& sockets;
    LanOwnPicture ownPicture;  // this phone's custom head, served while the room lasts
    std::string hostAddress;
    NetClient* netClient = nullptr;        // owned; replaced on a reconnect
    NetItemManager* itemRegistry = nullptr;  // owned
    NetRagdoll* ownFighter = nullptr;      // the world's; null once the world removed it
    bool touching = false;
    bool leftRoom = false;
    long frame = 0;
    // The host's welcome came on this connection: its Onboard and a first message after it.
    bool welcomed = false;

private:
    NetRagdoll* CreateReplica(NetData const& record);
    void FinishPictures();
    // The connection is closed and made again with a new client; what it made goes with it.
    void Reconnect(char const* why);
    // Back to the room list, the player told why.
    void LeaveRoom(char const* said);
    // A record past a cap: dropped, and said once a room.
    bool Capped(size_t live, size_t cap, bool& said, char const* what);

    RDWorldPlugin* drawHook = nullptr;  // first in the world's plug-ins while the room is open
    std::vector<ImageReceiver*> receivers;
    float connectTimer = 0.0f;
    float connectedFor = 0.0f;   // frame units since the connect, until the welcome
    float welcomedFor = 0.0f;    // frame units since the welcome, until the first snapshot
    bool fightersCapSaid = false;
    bool itemsCapSaid = false;
    int replicaGroup = -1;
};
