#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "fighters/factories/BotDef.h"
#include "modes/GameProcess.h"
#include "modes/shared/BotSpawningSetting.h"
#include "modes/shared/LostView.h"
#include "net/lobby/LobbyViewDelegate.h"
#include "net/modes/LanHostRoom.h"
#include "net/modes/coop/CoopHostRequests.h"
#include "net/modes/coop/CoopHud.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/bag/NetWBag.h"
#include "net/objects/power/NetPowerPotionDelegate.h"
#include "world_plugins/pickups/RDWPMagicBolt.h"

#include <functional>
#include <set>
#include <vector>

class GameActionManager;
class GameSoundManager;
class LobbyView;
class NetBoneBrokenEffect;
class NetBotControlManager;
class RDWPBoneBrokenEffect;
class RDWPFood;
class RDWPRagdollMessage;
class RDWPWeapon;
class SimpleInfoDisplayer;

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
class CoopWaveServer : public GameProcess,
                       public ActionItemDelegate,
                       public LanHostRoomDelegate,
                       public CoopHostRequestsDelegate,
                       public NetItemManagerDelegate,
                       public LobbyViewDelegate,
                       public LostViewDelegate,
                       public NetPowerPotionDelegate,
                       public NetWBagDelegate,
                       public RDWPMagicBoltDelegate,
                       public BotSpawningSettingDelegate {
public:
    static constexpr int kMaxAliveBots = 3;
    static constexpr float kFirstSpawnDelay = 180.0f;
    static constexpr float kNewWaveDelay = 300.0f;
    static constexpr float kBossDelay = 60.0f;
    static constexpr float kBotDyingTime = 100.0f;
    static constexpr int kReviveCost = 5;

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
    int GetTimeTick() override { return started ? 1 : 0; }
    std::vector<GemInfo> GetGems() override;
    void Refresh() override;
    void UseGem(GemType gem) override;
    void InitProcess() override;
    void SetGameSpeed(float speed) override;
    void SetGameZoom(float) override {}
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Update() override;
    void PreDrawLayer(GameGraphic* graphic) override;
    void SufDrawLayer(GameGraphic* graphic) override;
    void Draw(GameGraphic* graphic) override;

    // --- ActionItemDelegate ---
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    // --- LanHostRoomDelegate ---
    void WelcomeNewPlayer(int connectionId) override;
    NetRagdoll* CreateJoinerFighter(int connectionId, JoinRequest const& request) override;
    void JoinerFighterReady(int connectionId, NetRagdoll* fighter) override;
    bool ModeMessage(int connectionId, NetRagdoll* fighter, char* text) override;
    void PlayerLeft(int connectionId, NetRagdoll* fighter) override;
    void WillSendSnapshot() override;

    // --- CoopHostRequestsDelegate ---
    NetRagdoll* FindPlayer(int32_t connectionId) override;
    void JoinRequestFromPlayer(int32_t, char*) override {}
    void RevivePlayer(NetRagdoll* fighter) override { ReviveRagdoll(fighter); }
    void PowerUpPlayer(NetRagdoll* fighter) override;
    void DefendPlayer(NetRagdoll* fighter) override;
    void TeleportPlayer(NetRagdoll* fighter, b2Vec2 const& target) override;

    // --- NetItemManagerDelegate ---
    void DidRevemoNetItem(NetItem* item) override;
    void DidAddNetItem(NetItem* item) override;

    // --- LostViewDelegate ---
    void LostViewDidShow() override;
    void LostViewDidHide() override;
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
    GameActionManager* actionManager = nullptr;  // owned
    GameSoundManager* soundManager = nullptr;
    float gameSpeed = 1.0f;
    int maxAliveBots = kMaxAliveBots;
    int wave = 1;
    int kills = 0;
    int enemyTotal = 0;
    int finalGroup = 0;
    bool bossDead = false;
    int bossLoopSound = -1;
    int bossVolumeTween = 0;
    int beginTimer = 0;
    int spawnTimer = 0;
    int slowMotionTween = 0;
    bool started = false;
    std::vector<BotDef> botQueue;
    coop::ProgressHud hud;
    BotSpawningSetting* spawnSetting = nullptr;   // owned
    SimpleInfoDisplayer* infoDisplayer = nullptr;  // owned
    LostView* lostView = nullptr;                  // owned
    LanPowers* powers = nullptr;                   // owned
    LobbyView* lobbyView = nullptr;                // owned: the waiting room, shown until the start
    std::vector<NetWBagItem*> bagItems;            // owned
    NetWBag* weaponBag = nullptr;                  // owned
    NetBoneBrokenEffect* boneBrokenEvents = nullptr;  // owned
    RDWPRagdollMessage* ragdollMessage = nullptr;  // owned, in the world while the mode runs
    RDWPFood* foodPlugin = nullptr;
    RDWPWeapon* weaponPlugin = nullptr;
    RDWPMagicBolt* magicBolt = nullptr;
    RDWPBoneBrokenEffect* boneBrokenEffect = nullptr;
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
    virtual void ShowStartMessages();
    // The last bot of an emptied roster has left the field.
    virtual void RosterCleared();
    // The wave bar (or the stage's progress bar).
    virtual void DrawProgress(GameGraphic* graphic);
    // A roster from the source or the bot factory.
    std::vector<std::vector<BotDef>> MakeRoster(bool story);
    void FillQueue(std::vector<std::vector<BotDef>> const& groups, int level);
    void Message(char const* text, float size, GameColor colour, float y, float delay, float shown);
    void Play(char const* sound);
    float HorizonX() const;

private:
    void NewWave();
    void BossTime();
    void CreateNetCharacter();
    NetRagdoll* CreateNetPlayer(b2Vec2 position, SkinInfo const& look);
    NetRagdoll* CreateNetEnemy(b2Vec2 position, float size);
    void Drop(Ragdoll* bot);
    void Say(Ragdoll* fighter, char const* text);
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
    void ShowStartMessages() override;
    void RosterCleared() override { WinTheGame(); }
    void DrawProgress(GameGraphic* graphic) override;
};
