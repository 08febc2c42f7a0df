#pragma once

#include "fighters/factories/BotDef.h"
#include "modes/shared/BotSpawningSetting.h"
#include "net/lobby/LobbyViewDelegate.h"
#include "net/modes/LanHostRoom.h"
#include "net/modes/coop/CoopHostRequests.h"
#include "net/modes/coop/CoopMode.h"
#include "net/objects/NetItemManager.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

class LobbyView;
class NetBoneBrokenEffect;
class NetBotControlManager;
class RDWPFood;
class RDWPWeapon;

// The phone that hosts a co-op waves room. It opens the room, builds a networked fighter for
// its own player and one for each joiner, and runs endless waves of bots that all players
// fight together: each wave's roster comes at most three bots at a time, its final group
// one onto an empty field after "Boss Time", and when the wave's last bot has left the field
// the next wave comes three levels higher. It counts the kills, revives with life bolts,
// hands out the weapon bags and tells the joiners of every wave, kill and boss. The co-op
// extreme host is this mode with one fight through a story stage instead of waves.
//
// Every joiner is hostile: the room takes one checked join per connection and drops
// connections that flood or send garbage; the requests are read whole and granted only when
// they make sense (CoopHostRequests).
class CoopWaveServer : public CoopMode,
                       public LanHostRoomDelegate,
                       public CoopHostRequestsDelegate,
                       public LobbyViewDelegate,
                       public BotSpawningSettingDelegate {
public:
    static constexpr int kMaxAliveBots = 3;
    static constexpr float kFirstSpawnDelay = 180.0f;
    static constexpr float kNewWaveDelay = 300.0f;
    static constexpr float kBossDelay = 60.0f;
    static constexpr float kBotDyingTime = 100.0f;

    CoopWaveServer();
    ~CoopWaveServer() override;

    // The room's two numbers, set by the lobby before InitProcess: the bots' level in the
    // first wave and the players' level (0 or less: each fighter's own level).
    int enemyLevel = 1;
    int playerLevel = 1;
    SocketLayer* socketLayer = &SocketLayer::System();
    // With a value above 0 the game starts by itself once that many joiners have fighters.
    int startWithJoiners = 0;
    // Where a roster comes from instead of the bot factory (tests use short rosters).
    std::function<std::vector<std::vector<BotDef>>()> rosterSource;

    // --- GameProcess ---
    void UseGem(GemType gem) override;
    void InitProcess() override;
    void SetGameSpeed(float speed) override;
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Update() override;
    void SufDrawLayer(GameGraphic* graphic) override;

    // --- ActionItemDelegate: the spawn timer, then the shared timers ---
    void DidFinishAction(int id) override;

    // --- LanHostRoomDelegate ---
    void WelcomeNewPlayer(int connectionId) override;
    std::unique_ptr<NetRagdoll> CreateJoinerFighter(int connectionId, JoinRequest const& request) override;
    void JoinerFighterReady(int connectionId, NetRagdoll* fighter) override;
    bool ModeMessage(int connectionId, NetRagdoll* fighter, char* text) override;
    void PlayerLeft(int connectionId, NetRagdoll* fighter) override;

    // --- CoopHostRequestsDelegate ---
    NetRagdoll* FindPlayer(int32_t connectionId) override;
    void JoinRequestFromPlayer(int32_t, char*) override {}
    void RevivePlayer(NetRagdoll* fighter) override { ReviveRagdoll(fighter); }
    void PowerUpPlayer(NetRagdoll* fighter) override;
    void DefendPlayer(NetRagdoll* fighter) override;
    void TeleportPlayer(NetRagdoll* fighter, b2Vec2 const& target) override;

    // --- LostViewDelegate ---
    void DidRevive() override;

    // --- NetPowerPotionDelegate: the host's own buttons, carried out at once ---
    void DidPowerUp() override;
    void DidDefend() override;
    void DidTeleport(b2Vec2 const& target) override;
    void DidTeleportActive() override;

    // --- NetWBagDelegate: the own bag arms the fighter itself ---
    void DidUseBagWeapon(RDItemTypeEnum, int) override {}

    // --- RDWPMagicBoltDelegate ---
    void GrantLife(Ragdoll* fighter) override;

    // --- BotSpawningSettingDelegate ---
    void DidSpawningSpeedChange() override;

    // --- LobbyViewDelegate: the waiting room ---
    std::string GetServerAddress() override { return room != nullptr ? room->GetServerAddress() : std::string(); }
    // The play or solo button's slide has ended.
    void DidPlayGame() override { StartGame(); }
    void StartGame();
    void ScheduleSpawEnemy(int alive);
    void SpawEnemyRagdoll();
    void ReviveRagdoll(NetRagdoll* fighter);
    // Bots shown on the field, also those lying dead until they leave.
    int CountAliveBots() const;
    // Health, mana and strength of a player fighter by the co-op rule, stun and frost ended.
    void ApplyPlayerStats(NetRagdoll* fighter);
    // The health, mana and strength of the co-op rule for level L.
    static float PlayerHealth(int level) { return 30.0f * static_cast<float>(level) + 870.0f; }
    static float PlayerMana(int level) { return 10.0f * static_cast<float>(level) + 990.0f; }
    static float PlayerStrength(int level) { return 3.0f * static_cast<float>(level) + 47.0f; }

    LanHostRoom* room = nullptr;  // owned
    NetItemManager* itemManager = nullptr;  // owned
    NetBotControlManager* botControlManager = nullptr;  // owned
    CoopHostRequests requests{this};
    NetRagdoll* ownFighter = nullptr;  // the world's
    int maxAliveBots = kMaxAliveBots;
    bool bossDead = false;
    int spawnTimer = 0;
    std::vector<BotDef> botQueue;
    BotSpawningSetting* spawnSetting = nullptr;   // owned
    LobbyView* lobbyView = nullptr;                // owned: the waiting room, shown until the start
    std::vector<NetWBagItem*> bagItems;            // owned
    NetBoneBrokenEffect* boneBrokenEvents = nullptr;  // owned
    RDWPFood* foodPlugin = nullptr;      // owned, in the world while the mode runs
    RDWPWeapon* weaponPlugin = nullptr;  // owned, in the world while the mode runs
    // What the joiners were told, in order (for the event log and the tests).
    int newWavesSent = 0;
    int bossTimesSent = 0;
    int winsSent = 0;

protected:
    // co-op extreme: 3
    explicit CoopWaveServer(int netMode);

    // The roster of the current wave (or stage) into botQueue with its counters and level.
    virtual void GenerateBots();
    virtual std::string WelcomeMessage() const;
    virtual void ShowStartMessages() { ShowWavesStart(); }
    // The last bot of an emptied roster has left the field.
    virtual void RosterCleared();
    // The wave bar (or the stage's progress bar).
    virtual void DrawProgress(GameGraphic* graphic);
    // A roster from the source or the bot factory.
    std::vector<std::vector<BotDef>> MakeRoster(bool story);
    void FillQueue(std::vector<std::vector<BotDef>> const& groups, int level);

private:
    void NewWave();
    void BossTime();
    void CreateNetCharacter();
    std::unique_ptr<NetRagdoll> CreateNetPlayer(b2Vec2 position, SkinInfo const& look);
    std::unique_ptr<NetRagdoll> CreateNetEnemy(b2Vec2 position, float size);
    void Drop(Ragdoll* bot);
    void RestartSpawnTimer(float frames);
    int RealTimer(float frames);

    int netMode_ = 2;
    std::set<Ragdoll*> counted_;  // bots whose death was counted
};

// The co-op extreme host: one fight through the current map's fifth story stage at the
// room's enemy level, with its boss group; when the stage's last bot has left the field the
// players have won ("CONGRATULATIONS", fireworks, WinGame to the joiners) and the mode lives
// on without a new roster.
class CoopExtremeServer : public CoopWaveServer {
public:
    static constexpr int kStoryStage = 5;
    CoopExtremeServer() : CoopWaveServer(3) {}
    void WinTheGame() override;

protected:
    void GenerateBots() override;
    std::string WelcomeMessage() const override;
    void ShowStartMessages() override { ShowFightStart(); }
    void RosterCleared() override { WinTheGame(); }
    void DrawProgress(GameGraphic* graphic) override;
};
