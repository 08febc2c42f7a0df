#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "fighters/factories/BotDef.h"
#include "modes/GameProcess.h"
#include "modes/shared/BotSpawningSetting.h"
#include "modes/shared/LostView.h"
#include "modes/shared/WeaponBag.h"
#include "world_plugins/pickups/RDWPCoin.h"
#include "world_plugins/pickups/RDWPLevelScore.h"
#include "world_plugins/pickups/RDWPMagicBolt.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class BotPointer;
class GameActionManager;
class GameSoundManager;
class GameSprite;
class InfoDisplayer;
class PowerPotion;
class RDWPBoneBrokenEffect;
class RDWPDamageEffect;
class RDWPFood;
class RDWPRagdollMessage;
class RDWPWeapon;
class Setting;

// What the waves mode and the story mode have in common: a roster of bots fought on the
// selected map, released at most three at a time and closed by a boss set; coins, ki spots
// that level the player up, food, weapons and magic bolts; a revive offer, gem power-ups and
// the battle HUD. A subclass fills the roster and says what a cleared roster and a fall mean.
// Times are frame units; every timer is an action id of the mode's own manager, 0 when none.
class CampaignGame : public GameProcess,
                     public ActionItemDelegate,
                     public RDWPCoinDelegate,
                     public WeaponBagDelegate,
                     public RDWPLevelScoreDelegate,
                     public LostViewDelegate,
                     public RDWPMagicBoltDelegate,
                     public BotSpawningSettingDelegate {
public:
    static constexpr int kMaxAliveEnemies = 3;
    static constexpr float kFirstSpawnDelay = 180.0f;
    static constexpr float kBeginSoundDelay = 150.0f;
    static constexpr float kBossDelay = 60.0f;
    static constexpr float kSlowDownFrom = 0.1f;
    static constexpr float kSlowDownTime = 120.0f;
    static constexpr float kReviveSlowMotion = 360.0f;
    static constexpr float kBubbleTime = 180.0f;

    CampaignGame();
    // Takes every plug-in it installed out of the world and frees its HUD; stops the boss music.
    ~CampaignGame() override;
    CampaignGame(CampaignGame const&) = delete;
    CampaignGame& operator=(CampaignGame const&) = delete;

    // The fight on the loaded map: plug-ins, HUD, the player readied, the roster, the opening
    // messages and the first spawn after kFirstSpawnDelay.
    void InitProcess() override;
    int GetLifeCount() override { return lifeCount; }
    // Saves the settings; the subclass shows its game-over message.
    void GameOver() override;
    void Refresh() override;
    void DoRevenge() override;
    void UseGem(GemType type) override;
    void SetGameSpeed(float speed) override { gameSpeed = speed; }
    void SetGameZoom(float zoom) override { gameZoom = zoom; }
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Update() override;
    void PreDrawLayer(GameGraphic* graphic) override;
    void SufDrawLayer(GameGraphic* graphic) override;
    void Draw(GameGraphic* graphic) override;

    // BotSpawningSettingDelegate: the pending spawn is planned again at the new pace.
    void DidSpawningSpeedChange() override;
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;
    // LostViewDelegate
    void LostViewDidShow() override;
    void LostViewDidHide() override;
    void DidRevive() override;
    // RDWPMagicBoltDelegate: a life bolt (after a revive) and a level bolt struck the player.
    void GrantLife(Ragdoll* fighter) override;
    void GrantLevel(Ragdoll* fighter) override;
    // RDWPCoinDelegate: the coins count toward the save, written by the next save.
    void TakeCoin(int coins) override;
    // RDWPLevelScoreDelegate: the score grows; past the target the player levels up.
    void DidScore(int points) override;

    // The player's fighter ready to fight: touch control, hands that pick up weapons, the
    // stats of the saved level.
    void UpdateCharacterRagdoll();
    // Health, mana and strength of the saved level with the strength bonus.
    void ApplyPlayerStats();
    // Plans the next spawn for `aliveEnemies` enemies in the battle (replacing a pending one).
    void ScheduleSpawEnemy(int aliveEnemies);
    // Brings the roster's next bot in: by ship on a space map, else dropped tumbling.
    void SpawEnemyRagdoll();
    void Drop(Ragdoll* fighter);
    // Enemies in the world, also those lying dead until the world removes them.
    int CountAliveEnemies() const;
    // Bots in the roster not spawned yet.
    int Remaining() const { return static_cast<int>(roster.size()); }
    // How far the roster's normal bots are beaten: 1 when there are none, else the kills over
    // their number, never past 1.
    float ProgressFraction() const;
    // The position of this map among the campaign maps (searched from the last); 0 for a map
    // that is not one of them.
    int CampaignIndex() const;
    // Where the mode's messages stand: x 0 on scenery maps, the flight's x on space maps.
    float MessageX() const;

    // The player's stats for level `level` and strength bonus `bonus`.
    static float PlayerHealth(int level);
    static float PlayerMana(int level);
    static float PlayerStrength(int level, float bonus);
    // The score needed after reaching `level`: 1000 x the level's triangle number, at most 300000.
    static int TargetScore(int level);
    // The spawn delay for the case at hand; `r` is a rand() value.
    static float SpawnDelay(bool fast, int alive, int remaining, int bossSetSize, int r);
    // Whether the spawn timer brings a bot in, with `alive` enemies in the battle and
    // `remaining` in the roster: at most maxAlive at once, and the boss set's first bot and
    // the roster's last one only onto an empty field.
    static bool SpawnsNow(int alive, int remaining, int bossSetSize, int maxAlive);

    std::unique_ptr<GameActionManager> actionManager;
    GameSoundManager* soundManager = nullptr;    // the context's
    float gameSpeed = 1.0f;
    float gameZoom = 1.1f;
    std::unique_ptr<BotPointer> botPointer;
    int beginTimer = 0;
    int maxAliveEnemies = kMaxAliveEnemies;
    std::unique_ptr<InfoDisplayer> infoDisplayer;
    std::unique_ptr<WeaponBag> weaponBag;
    int killCount = 0;
    float strengthBonus = 0.0f;
    int lifeCount = 3;                    // lives of the revenge offer
    std::unique_ptr<PowerPotion> powerPotion;
    std::unique_ptr<GameSprite> barSprite;  // the progress bar
    std::unique_ptr<GameSprite> capSprite;  // its round ends
    std::unique_ptr<GameSprite> defeatFaceSprite;  // the kill counter's icon
    float bossPulse = 0.0f;
    int bossMusic = -1;                   // audio id of the looped boss music
    int bossMusicFade = 0;
    std::unique_ptr<BotSpawningSetting> spawnSetting;
    std::vector<BotDef> roster;           // still to spawn, next first
    int waveSize = 0;
    int bossSetSize = 0;
    int spawnTimer = 0;
    int slowDownTween = 0;
    std::unique_ptr<LostView> lostView;
    // The mode's plug-ins, in the order installed; in the world's list while the mode runs.
    RDWPCoin* coinPlugin = nullptr;
    RDWPRagdollMessage* messagePlugin = nullptr;
    RDWPFood* foodPlugin = nullptr;
    RDWPWeapon* weaponPlugin = nullptr;
    RDWPDamageEffect* damagePlugin = nullptr;
    RDWPLevelScore* levelScorePlugin = nullptr;
    RDWPMagicBolt* magicBoltPlugin = nullptr;
    RDWPBoneBrokenEffect* boneBrokenPlugin = nullptr;

    // Fills the roster, wave size and boss set size, and sets the bots' level.
    virtual void GenerateBots() = 0;

protected:
    // The messages that open the fight.
    virtual void ShowOpening() = 0;
    // The mode's part of a fighter's fall (health 0 or below after a hit).
    virtual void PlayerFell();
    virtual void EnemyFell(Ragdoll* victim);
    // The last enemy of an emptied roster has left.
    virtual void RosterCleared() = 0;
    // Removals change nothing while this holds (a wave jump is under way).
    virtual bool IgnoresRemovals() const { return false; }
    // A face from the custom bots for a spawned enemy; none by default.
    virtual void ApplyCustomSkin(Ragdoll* fighter);
    // The progress bar of the HUD, and the height of the kill counter.
    virtual void DrawProcess(GameGraphic* graphic) = 0;
    virtual float KillCounterY() const;
    // Whether the story bar's boss pulse may run (always in the waves mode).
    virtual bool PulsesInBossPhase() const { return true; }

    // Fills the roster from `sets` (the last is the boss set) and levels it.
    void FillRoster(std::vector<std::vector<BotDef>> const& sets, int botLevel);
    // The wave's bots for the map, or for its campaign map when the map has none of its own.
    std::vector<std::vector<BotDef>> MapRoster(bool story, int stage) const;
    // The slow-down after a final fall, unless one runs.
    void StartSlowDown();
    void StopBossMusic();
    // "Boss Time": announcement, the first boss soon after, the boss music fading in.
    void BossTime();
    // Starts the spawn timer afresh at `frames`, stopping the running one; game-speed time.
    void RestartSpawnTimer(float frames);
    // A real-time one-shot timer.
    int RealTimer(float frames);
    // Starts the scene's floating after its newest space message (Boss Time, game over).
    void FloatAfterLastSpaceMessage();
    // "GAME OVER" at `textSize`, kept showing; the main screen hears of it.
    void ShowGameOver(float textSize);
    // The newest scene message, if any, stays up.
    void KeepLastSceneMessage();
    // The power potion's fighter at full mana.
    void FillPotionMana();
    // A bolt struck: the stats of the saved level, full mana, a power boost with its blast.
    void RestoreAndBoost();
    // A speech bubble over the player.
    void Say(char const* text);
    void Play(char const* sound);
    // The progress bar at height `y` with the player's head riding on it, `lengthScale` times
    // its usual length, with `label` (or none) above it; pulsing red while a boss is out.
    void DrawBar(GameGraphic* graphic, float y, float lengthScale, char const* label);
    Setting* Saved() const;
    bool Paused() const;
    float FrameFactor() const;
    // The player's body lives in the battle's physics world (it is not in the speed force's copy).
    bool PlayerInBattleWorld() const;
};
