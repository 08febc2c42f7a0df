#pragma once

#include "modes/GameProcess.h"
#include "net/NetClient.h"
#include "net/modes/LanOwnPicture.h"
#include "net/modes/versus/VersusRound.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/NetRagdoll.h"
#include "platform/net/SocketLayer.h"

#include <string>
#include <vector>

class ImageReceiver;

// The phone that joined a versus room. It connects to the host, introduces its player with
// a JoinRequest, shows every fighter and item the host replicates as display-only copies,
// sends the player's touches every frame of a touch, reacts to the host's messages and goes
// back to the LAN lobby when the host is gone. The host's records are not trusted either:
// one own fighter only, speeds clamped, pictures fetched only with a sane size from a dotted
// private address.
class VersusGameClient : public GameProcess, public NetClientDelegate {
public:
    // Frame units between tries to connect, and the wait for the first data of a connection.
    static constexpr float kConnectPeriod = 90.0f;

    VersusGameClient(GameProcessDelegate* delegate, char const* hostAddress);
    ~VersusGameClient() override;

    // Where the sockets come from; tests give an in-memory network.
    SocketLayer* socketLayer = &SocketLayer::System();

    // --- GameProcess ---
    int GetTimeTick() override { return started ? 1 : 0; }
    float GetGameSpeed() override { return gameSpeed; }
    bool IsAllowWeapon() override { return false; }
    void InitProcess() override;
    void SetGameSpeed(float speed) override { gameSpeed = speed; }
    void SetGameZoom(float zoom) override { this->zoom = zoom; }
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Update() override;
    void SufDrawLayer(GameGraphic* graphic) override;

    // --- NetClientDelegate ---
    void WelcomeOnboard(int ownId) override;
    void GoodbyeServer() override;
    void ActionFromServer(char* text) override;
    NetObject* CreateNetObject(NetData const& record) override;
    void DestroyNetObject(NetObject* replica) override;

    // --- the own player's power buttons ---
    void DidPowerUp();
    void DidDefend();
    void DidTeleport(b2Vec2 const& point);
    void DidTeleportActive();

    void DoConnect();

    std::string hostAddress;
    NetClient* netClient = nullptr;       // owned; replaced on a reconnect
    NetItemManager* itemRegistry = nullptr;  // owned
    NetRagdoll* ownFighter = nullptr;     // the world's; null once the world removed it
    bool started = false;
    bool touching = false;
    bool leftRoom = false;
    float gameSpeed = 1.0f;
    float zoom = 1.0f;
    long frame = 0;
    versus::GameOverSequence ending;
    int gameOvers = 0;

protected:
    // Where the power HUD and the power-up effects plug in, once a frame.
    virtual void UpdatePowers() {}

private:
    void NetUpdate();
    void RemoteControl();
    void SendAction(int32_t kind, char const* text, bool fast);
    NetRagdoll* CreateReplica(NetData const& record);
    void FinishPictures();
    void LogPoses();

    std::vector<ImageReceiver*> receivers_;
    LanOwnPicture ownPicture_;
    float connectTimer_ = 0.0f;
    bool waitingFirstData_ = false;
    int replicaGroup_ = -1;
};
