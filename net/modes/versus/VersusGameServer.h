#pragma once

#include "net/lobby/LobbyViewDelegate.h"
#include "net/modes/LanHostRoom.h"
#include "net/modes/versus/VersusMode.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/NetRagdoll.h"
#include "platform/net/SocketLayer.h"

#include <map>
#include <string>
#include <vector>

class LobbyView;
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
class VersusGameServer : public VersusMode, public LanHostRoomDelegate, public LobbyViewDelegate {
public:
    // Touch texts of one joiner replayed in one host frame at most; a real phone sends one a
    // frame, a few more after a stutter of the network.
    static constexpr int kControlTextsPerFrame = 4;

    VersusGameServer() = default;
    ~VersusGameServer() override;

    // The room's two levels (1 to 50 each), set by the lobby before InitProcess.
    int32_t healthLevel = 1;
    int32_t strengthLevel = 1;
    // Where the sockets come from; tests give an in-memory network.
    SocketLayer* socketLayer = &SocketLayer::System();
    // With a value above 0 the fight starts by itself once that many joiners have fighters.
    int startWithJoiners = 0;

    // --- GameProcess ---
    void InitProcess() override;
    void SetGameSpeed(float speed) override;
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Update() override;
    void SufDrawLayer(GameGraphic* graphic) override;

    // --- LanHostRoomDelegate ---
    void WelcomeNewPlayer(int connectionId) override;
    std::unique_ptr<NetRagdoll> CreateJoinerFighter(int connectionId, JoinRequest const& request) override;
    void JoinerFighterReady(int connectionId, NetRagdoll* fighter) override;
    bool ModeMessage(int connectionId, NetRagdoll* fighter, char* text) override;
    void PlayerLeft(int connectionId, NetRagdoll* fighter) override;

    // --- LobbyViewDelegate: the waiting room ---
    std::string GetServerAddress() override { return room != nullptr ? room->GetServerAddress() : std::string(); }
    // The play button's slide has ended.
    void DidPlayGame() override { StartGame(); }

    // --- NetPowerPotionDelegate: the host's own buttons, carried out at once ---
    void DidPowerUp() override;
    void DidDefend() override;
    void DidTeleport(b2Vec2 const& point) override;
    void DidTeleportActive() override;

    void StartGame();
    // The first networked fighter of this room steered by that connection, or null.
    NetRagdoll* FindPlayer(int connectionId) const { return room != nullptr ? room->FindPlayer(connectionId) : nullptr; }
    // How many fighters stand in the fight (shown, networked, with health left).
    int CountStanding() const;

    LanHostRoom* room = nullptr;         // owned
    NetItemManager* itemRegistry = nullptr;  // owned
    NetRagdoll* ownFighter = nullptr;    // the world's
    LobbyView* lobbyView = nullptr;      // owned: the waiting room, shown until the start
    bool gameOver = false;
    long frame = 0;

    // The power requests, the host's own and the joiners'. The host has already checked what
    // a request may do (the fighter stands; power-up and defend only once the fight started;
    // the teleport target finite and on the map); the power manager checks the costs and
    // runs the effect.
    void PowerUpFighter(NetRagdoll* fighter);
    void DefendFighter(NetRagdoll* fighter);
    void TeleportFighter(NetRagdoll* fighter, b2Vec2 const& target);

private:
    // The touches of one joiner: only its own fighter's control is ever replayed on.
    struct JoinerTouches {
        NetControl* control = nullptr;
        int thisFrame = 0;
    };

    bool ReadAction(int connectionId, NetRagdoll* fighter, int32_t kind, char* text);
    void LogPoses();
    b2Vec2 ClampToMap(b2Vec2 target) const;

    RDWorldPlugin* foodPlugin_ = nullptr;    // owned while in the world
    RDWorldPlugin* weaponPlugin_ = nullptr;  // owned while in the world
    std::map<int, JoinerTouches> touches_;
};
