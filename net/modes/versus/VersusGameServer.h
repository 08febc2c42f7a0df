#pragma once

#include "modes/GameProcess.h"
#include "net/NetServer.h"
#include "net/modes/LanOwnPicture.h"
#include "net/modes/versus/VersusRound.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/NetRagdoll.h"
#include "platform/net/SocketLayer.h"

#include <map>
#include <string>
#include <vector>

class ImageReceiver;
class NetControl;
class RDWorldPlugin;

// The phone that hosts a versus room. It opens the room, builds a networked fighter for its
// own player and one for each joiner, runs the whole fight (physics, damage, pickups),
// replays each joiner's touches on that joiner's fighter, sends every fighter and item to the
// joiners about thirty times a second, and decides the end: the last fighter standing wins.
//
// Everything a joiner sends is hostile: a message is read only from the connection it came
// on, a join is taken once per connection with every field held to what the game can show,
// touches are checked and rate-limited, power requests are acted on only as the host's own
// player could make them, and a connection that floods or keeps sending garbage is dropped
// while the match goes on.
class VersusGameServer : public GameProcess, public NetServerDelegate, public NetItemManagerDelegate {
public:
    // Touch texts of one joiner replayed in one host frame at most; a real phone sends one a
    // frame, a few more after a stutter of the network.
    static constexpr int kControlTextsPerFrame = 4;
    // Messages one connection may send in one host frame before it counts as a flood: far
    // more than a phone sends in the seconds of a host's long frame (a map load).
    static constexpr int kMessagesPerFrame = 300;
    // Messages a connection may get wrong before it is dropped.
    static constexpr int kMaxStrikes = 20;
    // Frame units between room announcements and between tries to open the room.
    static constexpr float kAnnouncePeriod = 30.0f;
    static constexpr float kRetryPeriod = 60.0f;

    VersusGameServer() = default;
    ~VersusGameServer() override;

    // The room's two levels (1 to 50 each), set by the lobby before InitProcess.
    int32_t healthLevel = 1;
    int32_t strengthLevel = 1;
    // Where the sockets come from; tests give an in-memory network.
    SocketLayer* socketLayer = &SocketLayer::System();
    // With a value above 0 the fight starts by itself once that many joiners have fighters.
    int startWithJoiners = 0;
    // Test runs only (TAMBERK_LAN_TEST_SWORD): a sword lies beside the host's fighter from
    // the start, so that an item is replicated before any drop.
    bool laySword = false;

    // --- GameProcess ---
    int GetTimeTick() override { return started ? 1 : 0; }
    bool IsAllowWeapon() override { return false; }
    void InitProcess() override;
    void SetGameSpeed(float speed) override;
    void SetGameZoom(float zoom) override { this->zoom = zoom; }
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Update() override;

    // --- NetServerDelegate ---
    void WelcomeNewPlayer(int connectionId) override;
    void GoodbyePlayer(int connectionId) override;
    void ActionFromPlayer(int connectionId, char* text) override;
    void WillSendSnapshot() override;

    // --- NetItemManagerDelegate ---
    void DidRevemoNetItem(NetItem* replica) override;
    void DidAddNetItem(NetItem* replica) override;

    // --- the waiting room ---
    std::string GetServerAddress() const;
    // The host's player tapped play.
    void DidPlayGame() { StartGame(); }

    // --- the own player's power buttons ---
    void DidPowerUp();
    void DidDefend();
    void DidTeleport(b2Vec2 const& point);
    void DidTeleportActive();

    void StartServer();
    void StartGame();
    // The first networked fighter of the world steered by that connection, or null.
    NetRagdoll* FindPlayer(int connectionId);
    // How many fighters stand in the fight (shown, networked, with health left).
    int CountStanding() const;

    NetServer* netServer = nullptr;      // owned
    NetItemManager* itemRegistry = nullptr;  // owned
    NetRagdoll* ownFighter = nullptr;    // the world's
    bool started = false;
    bool gameOver = false;
    bool serverOpen = false;
    float gameSpeed = 1.0f;
    float zoom = 1.0f;
    long frame = 0;
    versus::GameOverSequence ending;
    // Connections that were dropped for what they sent, by id.
    std::vector<int> droppedConnections;

protected:
    // Where the power-ups plug in. The host has already checked what a request may do (the
    // fighter stands; power-up and defend only once the fight started; the teleport target
    // finite and on the map); the power manager checks the costs and runs the effect.
    virtual void PowerUpFighter(NetRagdoll* fighter) { (void)fighter; }
    virtual void DefendFighter(NetRagdoll* fighter) { (void)fighter; }
    virtual void TeleportFighter(NetRagdoll* fighter, b2Vec2 const& target) { (void)fighter, (void)target; }
    // Where the waiting room plugs in: a fighter joined or left.
    virtual void WaitingRoomAdd(NetRagdoll* fighter) { (void)fighter; }
    virtual void WaitingRoomRemove(NetRagdoll* fighter) { (void)fighter; }

private:
    struct Peer {
        NetRagdoll* fighter = nullptr;
        NetControl* control = nullptr;  // the fighter's, typed: only it is ever replayed on
        bool joined = false;
        int messagesThisFrame = 0;
        int controlsThisFrame = 0;
        int strikes = 0;
    };

    NetRagdoll* CreatePlayer(int connectionId, SkinInfo const& look);
    void ReadJoin(int connectionId, Peer& peer, NetData const& record);
    void ReadAction(Peer& peer, int32_t kind, char* text);
    void Strike(int connectionId, Peer& peer, char const* why);
    void Drop(int connectionId, char const* why);
    void FinishPictures();
    void LogPoses();
    b2Vec2 ClampToMap(b2Vec2 target) const;

    RDWorldPlugin* foodPlugin_ = nullptr;    // owned while in the world
    RDWorldPlugin* weaponPlugin_ = nullptr;  // owned while in the world
    std::map<int, Peer> peers_;
    std::vector<ImageReceiver*> receivers_;
    LanOwnPicture ownPicture_;
    float announceTimer_ = 0.0f;
    float retryTimer_ = 0.0f;
    int joinedCount_ = 0;
};
