#pragma once

#include "net/modes/LanJoinerRoom.h"
#include "net/modes/coop/CoopMessages.h"
#include "net/modes/coop/CoopMode.h"

#include <string>

class NetBoneBrokenEffect;
class NetShipController;

// The phone that joined a co-op waves room. It runs no game rules: it shows what the host
// replicates (fighters, bots with their skills and aims, items, ships, severed limbs) and
// what it announces (the wave and its progress, kills, "Boss Time", new waves, life bolts),
// turns the local HUD's buttons (power-up, defend, teleport, weapon bag, gems, revive) into
// requests, forwards the touches and goes back to the LAN lobby when the host is gone. The
// host's messages are read whole: a malformed one, or one of another mode, changes nothing.
class CoopWaveClient : public CoopMode, public LanJoinerRoomDelegate {
public:
    CoopWaveClient(GameProcessDelegate* delegate, char const* hostAddress);
    ~CoopWaveClient() override;

    SocketLayer* socketLayer = &SocketLayer::System();

    // --- GameProcess ---
    float GetGameSpeed() override { return gameSpeed; }
    void UseGem(GemType gem) override;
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

    // --- LostViewDelegate ---
    void DidRevive() override;

    // --- NetPowerPotionDelegate, NetWBagDelegate: requests to the host ---
    void DidPowerUp() override;
    void DidDefend() override;
    void DidTeleport(b2Vec2 const& target) override;
    void DidTeleportActive() override;
    void DidUseBagWeapon(RDItemTypeEnum type, int count) override;

    // --- RDWPMagicBoltDelegate ---
    void GrantLife(Ragdoll* fighter) override;

    NetRagdoll* OwnFighter() const { return room != nullptr ? room->ownFighter : nullptr; }

    std::string hostAddress;
    LanJoinerRoom* room = nullptr;  // owned
    bool bossTime = false;
    NetShipController* shipController = nullptr;  // owned
    NetBoneBrokenEffect* boneBrokenReplay = nullptr;  // owned
    // What the host told, counted (for the event log and the tests).
    int newWaves = 0;
    int bossTimes = 0;
    int bossDeaths = 0;
    int wins = 0;
    int lifeBolts = 0;
    int killStatuses = 0;

protected:
    explicit CoopWaveClient(GameProcessDelegate* delegate, char const* hostAddress, coop::CoopVariant variant);

    // The welcome, kind 3 and the start differ between the two co-op modes.
    virtual void TakeWelcome(coop::ServerMessage const& message);
    virtual void TakeKindThree(coop::ServerMessage const& message);
    virtual void ShowStart() { ShowWavesStart(); }
    virtual void DrawProgress(GameGraphic* graphic);

    coop::CoopVariant variant_ = coop::CoopVariant::Waves;

private:
    void SendRequest(coop::PlayerActionKind kind);
};

// The phone that joined a co-op extreme room: the co-op waves joiner with one fight instead
// of waves. Its welcome carries the kills so far, kind 3 announces the win (only the message
// and the fireworks; the joiner stays in the fight), and its progress bar has no label.
class CoopExtremeClient : public CoopWaveClient {
public:
    CoopExtremeClient(GameProcessDelegate* delegate, char const* hostAddress)
        : CoopWaveClient(delegate, hostAddress, coop::CoopVariant::Extreme)
    {
    }

protected:
    void TakeWelcome(coop::ServerMessage const& message) override;
    void TakeKindThree(coop::ServerMessage const& message) override;
    void ShowStart() override { ShowFightStart(); }
    void DrawProgress(GameGraphic* graphic) override;
};
