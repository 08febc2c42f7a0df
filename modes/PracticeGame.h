#pragma once

#include "app/data/CustomBot.h"
#include "app/ui/ActionItemDelegate.h"
#include "modes/GameProcess.h"
#include "modes/shared/BotSetting.h"
#include "modes/shared/InfWeaponBag.h"

#include <memory>

class BotPointer;
class GameActionManager;
class GameSoundManager;
class GameSprite;
class PowerPotion;
class RDWPBoneBrokenEffect;
class RDWPRagdollMessage;
class SimpleInfoDisplayer;

// The practice sandbox: harmless bots whose number, health, AI level and the game speed are set
// live on the panel at the top right; the player has 1000 health, unlimited mana, free power
// abilities and every loadout weapon without counts, and a counter counts the bots beaten.
// Beaten bots are replaced by the spawn timer, up to the wanted number.
class PracticeGame : public GameProcess,
                     public ActionItemDelegate,
                     public InfWeaponBagDelegate,
                     public BotSettingDelegate {
public:
    PracticeGame();
    ~PracticeGame() override;

    std::vector<GemInfo> GetGems() override;
    void Refresh() override;
    void UseGem(GemType type) override;
    void InitProcess() override;
    void SetGameSpeed(float speed) override { gameSpeed = speed; }
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Update() override;
    void SufDrawLayer(GameGraphic* graphic) override;

    void ChangeBotLevelAction(int level) override;
    void ChangeBotHealthAction(int health) override;
    void ChangeSpeedAction(float speed) override;
    void DidAddBot() override;
    void DidRemoveBot() override;
    void DidFinishAction(int id) override;

    // A bot dropped in with the panel's level and health and no strength.
    void SpawEnemyRagdoll();
    // Level 0 stands still, 1 strolls about, higher levels fight at AI level 15 x level.
    void SetBotControl(Ragdoll* fighter, int level);

    int GetKillCount() const { return killCount; }
    int GetBotCount() const { return botCount; }
    int GetBotLevel() const { return botLevel; }
    int GetBotHealth() const { return botHealth; }
    BotSetting* GetBotSetting() const { return botSetting.get(); }
    std::vector<CustomBot> const& GetCustomBots() const { return customBots; }

private:
    void UpdateCharacterRagdoll();
    void Drop(Ragdoll* fighter);
    // A face picked at random from the custom bots, when the player chose any.
    void ApplyCustomSkin(Ragdoll* fighter);
    void DrawKillCounter(GameGraphic* graphic);
    // Active fighters of the enemy side, in the world's order.
    std::vector<Ragdoll*> Enemies() const;
    void ScheduleSpawn(float frames);

    std::unique_ptr<GameActionManager> actionManager;
    GameSoundManager* soundManager = nullptr;    // not owned
    float gameSpeed = 1.0f;
    std::unique_ptr<BotPointer> botPointer;
    int botLevel = 0;
    int botHealth = 3;
    int beginTimer = 0;
    int botCount = 0;
    std::unique_ptr<SimpleInfoDisplayer> cards;
    int killCount = 0;
    std::unique_ptr<InfWeaponBag> weaponBag;
    std::unique_ptr<GameSprite> defeatFace;
    std::unique_ptr<PowerPotion> powerPotion;
    std::unique_ptr<BotSetting> botSetting;
    std::vector<CustomBot> customBots;           // faces for bots spawned from now on
    int spawnTimer = 0;
    RDWPRagdollMessage* ragdollMessage = nullptr;  // in the world's plug-ins while this mode runs
    RDWPBoneBrokenEffect* boneBroken = nullptr;    // as above
};
