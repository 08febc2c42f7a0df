#pragma once

#include "app/data/CustomBot.h"
#include "app/ui/GameButtonDelegate.h"
#include "fighters/body/SkillTypeEnum.h"
#include "fighters/held/RDItemTypeEnum.h"
#include "modes/ArcadeGame.h"

#include <cstdint>
#include <memory>
#include <vector>

class BlinkEffect;
class GameButton;
class GameSprite;
class RDWPBoneBrokenEffect;

// The shooting mode: the player holds a modern gun in each hand with shots for ever and one
// point of health; delivery ships keep bringing enemies drawn from a deck, more of them at
// once as the run goes on, in calm and dense phases. Kills are the score, the best kept as
// the saved shooting record. The "Sniper Rifle" gem adds a support button that swaps the
// guns for a one-shot sniper rifle, recharged by kills.
class ShootingGame : public ArcadeGame, public GameButtonDelegate {
public:
    // One kind of enemy of the deck.
    struct EnemyKind {
        int perDeck;             // entries in every deck of 220
        float life;
        int aiLevel;
        RDItemTypeEnum weapon;   // in the first hand; ITEM_NONE for none
        SkillTypeEnum skill;
        bool darkBody;           // first colour black
        bool redSecond;          // second colour red
    };
    static const EnemyKind kEnemyKinds[4];
    static constexpr int kDeckSize = 220;
    // The support rifle is ready from this charge on; kills add kChargePerKill.
    static constexpr float kChargeReady = 0.99999f;
    static constexpr float kChargePerKill = 0.2f;
    static constexpr float kSniperCooldown = 60.0f;

    ShootingGame();
    // Also takes out the dismemberment plug-in and frees the counters and the support button.
    ~ShootingGame() override;

    void InitProcess() override;
    // Gems 2 (the support rifle), 4 (custom faces for new enemies), 9 and 10.
    void UseGem(GemType type) override;
    // Deaths and kills: the player's death slows the game; a kill counts, charges the rifle
    // and may pass the record.
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    void Update() override;
    void PreDrawLayer(GameGraphic* graphic) override;
    void SufDrawLayer(GameGraphic* graphic) override;
    void DidFinishAction(int id) override;
    // A tap on the support button swaps the guns and the sniper rifle.
    void ButtonClickEventHandler(void* button) override;

    // A full deck: 120, 60, 30 and 10 entries of kinds 0 to 3, each group spread evenly.
    static std::vector<int32_t> FillDeck();

    // The player's control, stats and two guns.
    void UpdateCharacterRagdoll();
    // One enemy of the deck's next kind, brought in by a ship.
    void SpawEnemyRagdoll();
    // A face from the custom bots for a new enemy, when there are any.
    void ApplyCustomSkin(Ragdoll* enemy);
    // The spawn check: enemies up to the field's limit, then the next check.
    void SpawnCheck();

    // The support rifle and the counters.
    void InitSupportItem();
    void UpdateSupportItem();
    void DrawSupportItem(GameGraphic* graphic);
    void DrawKillCounter(GameGraphic* graphic);
    void DrawHighScore(GameGraphic* graphic);

    int32_t spawnCount = 0;
    int32_t spawnStep = 5;
    int32_t maxAlive = 1;
    int32_t maxAliveCap = 5;
    bool hardcore = false;
    int32_t killCount = 0;
    int32_t bestKills = 0;
    std::unique_ptr<GameSprite> defeatFaceSprite;
    bool isSniperActive = false;
    int spawnTimer = 0;
    std::vector<CustomBot> customBots;
    RDWPBoneBrokenEffect* boneBrokenEffect = nullptr;  // in the world's plug-ins while the mode runs
    bool hasSupport = false;
    std::unique_ptr<GameButton> supportButton;  // owned, with its sprite
    std::unique_ptr<BlinkEffect> supportBlink;  // owned, with the support sprite
    float supportCharge = 0.0f;
    float supportCooldown = 0.0f;         // frame units; kills do not charge while above 0
    std::vector<int32_t> enemyDeck;

protected:
    int& SavedRecord() override;
    int RunScore() const override { return killCount; }
    float ReviveSlowMotion() const override { return 360.0f; }

private:
    // The two modern guns in the player's hands, or the sniper rifle in hand 12.
    void TakeGuns();
    void TakeSniper();
};
