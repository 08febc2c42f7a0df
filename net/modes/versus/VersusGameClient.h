#pragma once

#include "net/modes/LanJoinerRoom.h"
#include "net/modes/versus/VersusMode.h"
#include "net/objects/NetRagdoll.h"
#include "platform/net/SocketLayer.h"

#include <string>

class NetShipController;

// The phone that joined a versus room. It connects to the host, introduces its player with
// a JoinRequest, shows every fighter and item the host replicates as display-only copies,
// sends the player's touches every frame of a touch, reacts to the host's messages and goes
// back to the LAN lobby when the host is gone. The host's records are not trusted either:
// one own fighter only, speeds clamped, pictures fetched only with a sane size from a dotted
// private address.
class VersusGameClient : public VersusMode, public LanJoinerRoomDelegate {
public:
    VersusGameClient(GameProcessDelegate* delegate, char const* hostAddress);
    ~VersusGameClient() override;

    // Where the sockets come from; tests give an in-memory network.
    SocketLayer* socketLayer = &SocketLayer::System();

    // --- GameProcess ---
    float GetGameSpeed() override { return gameSpeed; }
    void InitProcess() override;
    void SetGameSpeed(float speed) override { gameSpeed = speed; }
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Update() override;
    void SufDrawLayer(GameGraphic* graphic) override;

    // --- LanJoinerRoomDelegate ---
    void Onboard(int ownId) override;
    void ActionFromServer(char* text) override;
    std::unique_ptr<NetRagdoll> BuildReplica(NetData const& record, int type, SkinInfo const& look) override;
    void ReplicaAdded(NetRagdoll* replica) override;

    // --- NetPowerPotionDelegate: the own buttons, sent to the host ---
    void DidPowerUp() override;
    void DidDefend() override;
    void DidTeleport(b2Vec2 const& point) override;
    void DidTeleportActive() override;

    // The own fighter, null before the room opens and once the world removed it.
    NetRagdoll* OwnFighter() const { return room != nullptr ? room->ownFighter : nullptr; }

    std::string hostAddress;
    LanJoinerRoom* room = nullptr;  // owned
    NetShipController* ships = nullptr;  // owned: the ships under the fighters on space maps
    int gameOvers = 0;

private:
    void SendAction(int32_t kind, char const* text, bool fast);
    void LogPoses();
};
