#pragma once

#include "net/replication/NetServer.h"
#include "net/modes/versus/VersusMessages.h"
#include "net/modes/LanOwnPicture.h"
#include "net/objects/NetItemManager.h"
#include "platform/net/SocketLayer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class GameInput;
class ImageReceiver;
class LobbyView;
class NetItemManager;
class NetPowerManager;
class NetPowerPotion;
class NetPowerPotionDelegate;
class NetRagdoll;
class Ragdoll;
class RagdollWorld;
class GameGraphic;
class Setting;

// What a host mode decides while its room runs the joins.
class LanHostRoomDelegate {
public:
    virtual ~LanHostRoomDelegate() = default;
    // A connection was adopted: the mode sends its welcome.
    virtual void WelcomeNewPlayer(int connectionId) = 0;
    // A checked join of a connection without a fighter: the mode builds the joiner's fighter,
    // not yet in any world, or null to refuse. The room seats it (world and server) and
    // answers it.
    virtual std::unique_ptr<NetRagdoll> CreateJoinerFighter(int connectionId, JoinRequest const& request) = 0;
    // The fighter is seated and has its address, its level and its picture fetch: the mode's
    // stats and HUD.
    virtual void JoinerFighterReady(int connectionId, NetRagdoll* fighter) { (void)connectionId, (void)fighter; }
    // A mode message (first int 1) of a connection; fighter is its fighter, null before its
    // join. False when the message was malformed: the connection gets a strike.
    virtual bool ModeMessage(int connectionId, NetRagdoll* fighter, char* text) = 0;
    // The connection is gone; its fighter (null without one) is already told to leave.
    virtual void PlayerLeft(int connectionId, NetRagdoll* fighter) { (void)connectionId, (void)fighter; }
};

// A LAN host's room, the part every host mode shares: it opens the room (retrying while it
// cannot), announces it until the game starts, adopts connections, takes one checked join
// per connection, fetches custom pictures from their owners and drops a connection that
// floods or keeps sending garbage. Every record is read from the connection it came on,
// whatever it claims. The room lists the fighters it is given and the item replicas of its
// registry with the server; the mode builds the fighters and reads its own messages.
class LanHostRoom : public NetServerDelegate, public NetItemManagerDelegate {
public:
    // Messages one connection may send in one host frame before it counts as a flood: far
    // more than a phone sends in the seconds of a host's long frame (a map load).
    static constexpr int kMessagesPerFrame = 300;
    // Messages a connection may get wrong before it is dropped.
    static constexpr int kMaxStrikes = 20;
    // Frame units between room announcements and between tries to open the room.
    static constexpr float kAnnouncePeriod = 30.0f;
    static constexpr float kRetryPeriod = 60.0f;

    // delegate (the mode) and world are not owned; netMode is the announcement's first number.
    LanHostRoom(LanHostRoomDelegate* delegate, SocketLayer& sockets, RagdollWorld* world, int netMode);
    // Frees the server (its sockets go through the deferred deletion) and hands the picture
    // fetches to the deferred deletion.
    ~LanHostRoom() override;
    LanHostRoom(LanHostRoom const&) = delete;
    LanHostRoom& operator=(LanHostRoom const&) = delete;

    // Opens the room; a room that cannot open tries again every kRetryPeriod frame units.
    void StartServer();
    // Once a frame: the message counts start again, the server takes in joins, leaves and
    // messages and sends its snapshot, fetched pictures are put on their fighters, a closed
    // room retries, and an open one is announced as "mode,map" until announcing stops.
    void Update(float frameUnits, int map);
    // The room is no longer announced (the game started).
    void StopAnnouncing() { announcing = false; }
    // The game starts: announcing stops, the waiting room (may be null) hides and every joiner
    // hears startAction.
    void StartGame(LobbyView* waitingRoom, std::string const& startAction);
    // The host player's fighter, built by the mode and not yet in the world, joins the room:
    // it wears the own custom head, takes the saved level, the touch control, its place in the
    // server's objects and the world (its owner from now on), and the lobby fighter's place
    // (lobby may be null), which is switched off. Returns it for the mode to keep as borrowed.
    NetRagdoll* SeatOwnFighter(std::unique_ptr<NetRagdoll> fighter, Ragdoll* lobby, Setting const* saved);
    // A joiner's fighter, built by the mode and not yet in the world, joins the room: it floats
    // in the waiting pose, belongs to connectionId, is steered by its touches, and goes into
    // the world (its owner from now on) and the server's objects. Returned as borrowed.
    NetRagdoll* SeatJoinerFighter(std::unique_ptr<NetRagdoll> fighter, int connectionId);
    // The first networked fighter of this room (of registry, when set) steered by that
    // connection, or null: the lobby's switched-off fighter is no player of the room.
    NetRagdoll* FindPlayer(int connectionId) const;
    // The room's own address text, empty while closed.
    std::string GetServerAddress() const;
    // A connection sent something wrong; past kMaxStrikes it is dropped.
    void Strike(int connectionId, char const* why);
    // Closes the connection now; the next update reaps it and its fighter leaves.
    void Drop(int connectionId, char const* why);
    // Forgets a fighter the world removes.
    void ForgetFighter(NetRagdoll* fighter);
    // Joins taken so far.
    int JoinedCount() const { return joinedCount; }

    // --- NetServerDelegate ---
    void WelcomeNewPlayer(int connectionId) override;
    void GoodbyePlayer(int connectionId) override;
    void ActionFromPlayer(int connectionId, char* text) override;
    void WillSendSnapshot() override;

    // --- NetItemManagerDelegate: the registry's replicas are the server's objects ---
    void DidRevemoNetItem(NetItem* replica) override;
    void DidAddNetItem(NetItem* replica) override;

    LanHostRoomDelegate* delegate;  // not owned
    SocketLayer& sockets;
    LanOwnPicture ownPicture;  // this phone's custom head, served while the room lasts
    RagdollWorld* world;            // not owned
    // The mode's, made with this room as its delegate; its fighters are the room's, and its
    // items forget world items that are gone before each snapshot.
    NetItemManager* registry = nullptr;
    NetServer* netServer = nullptr;  // owned
    int netMode;
    bool serverOpen = false;
    bool announcing = true;
    // The mode's waiting room (not owned; may be null): its plate says why a room that could
    // not open has no number.
    LobbyView* waitingRoom = nullptr;
    // The plate's words for a room that could not open.
    static constexpr char kPortsInUseLabel[] = "Ports in use";
    static constexpr char kNoNetworkLabel[] = "No network";
    long frame = 0;
    // Connections that were dropped for what they sent, by id.
    std::vector<int> droppedConnections;

private:
    struct Peer {
        NetRagdoll* fighter = nullptr;
        bool joined = false;
        int messagesThisFrame = 0;
        int strikes = 0;
    };
    void ReadJoin(int connectionId, Peer& peer, NetData const& record);
    // A start failed: the player hears why once (a toast and a line on stderr), and the
    // waiting room's plate says it until a start succeeds.
    void TellStartFailure();
    void FinishPictures();

    std::map<int, Peer> peers;
    std::vector<ImageReceiver*> receivers;
    float announceTimer = 0.0f;
    float retryTimer = 0.0f;
    int joinedCount = 0;
    int failureTold = 0;  // the last start failure told, as its number; 0 none
};

// The waiting room's play button hides the view at the end of its slide; a host that starts
// without it (a room that starts by itself with enough joiners) hides it with this, its
// fighters able to strike again. Nothing for a null or hidden view.
void HideWaitingRoom(LobbyView* view);

// The powers of a LAN mode's player fighters and the local player's power HUD, routed the
// same way on every host and joiner: the manager's items run once a frame, the HUD polls
// its buttons, and a finger that goes down while the teleport is armed becomes the target.
struct LanPowers {
    // Owns the manager and the HUD of own (not owned), reporting to delegate (not owned).
    LanPowers(NetRagdoll* own, NetPowerPotionDelegate* delegate);
    ~LanPowers();
    LanPowers(LanPowers const&) = delete;
    LanPowers& operator=(LanPowers const&) = delete;

    // The manager's items; the HUD only while its fighter is there (the world may have
    // removed the own fighter). The HUD takes the frame's touches of the mode.
    void Update(GameInput* input);
    // The blasts and teleport streaks, then, while the HUD has its fighter, the gauge and the
    // buttons.
    void Draw(GameGraphic* graphic);

    NetPowerManager* manager;
    NetPowerPotion* potion;
};
