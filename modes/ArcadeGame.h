#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "modes/GameProcess.h"
#include "modes/shared/LostView.h"
#include "world_plugins/pickups/RDWPCoin.h"
#include "world_plugins/pickups/RDWPLevelScore.h"
#include "world_plugins/pickups/RDWPMagicBolt.h"

#include <memory>
#include <vector>

class BlinkEffect;
class BotPointer;
class GameActionManager;
class GameSoundManager;
class InfoDisplayer;
class PowerPotion;
class RDWPRagdollMessage;

// What the two arcade modes, shooting and meteor survival, have in common: a player with a
// single point of health on fixed zoom and speed, the revive offer at 3 gems with three lives,
// the HUD panel, edge arrows and a blinking record in the top right corner, speech bubbles,
// ki spots that raise the saved level, life and level bolts, a slow motion after the fatal
// blow, calm and dense phases and the game-over sequence. Each mode keeps its own record.
class ArcadeGame : public GameProcess,
                   public ActionItemDelegate,
                   public RDWPCoinDelegate,
                   public RDWPLevelScoreDelegate,
                   public LostViewDelegate,
                   public RDWPMagicBoltDelegate {
public:
    static constexpr float kViewZoom = 0.8f;

    ArcadeGame();
    // Deletes its objects and takes its plug-ins out of the ragdoll world.
    ~ArcadeGame() override;

    float GetViewZoom() override { return kViewZoom; }
    // Keeps the map's fixed point a fifth of the view above the view's bottom.
    float GetViewOffset() override;
    float GetGameSpeed() override { return 1.0f; }
    bool IsFixZoom() override { return true; }
    bool IsFixSpeed() override { return true; }
    int GetLifeCount() override { return lifeCount; }
    std::vector<GemInfo> GetGems() override { return gems; }
    bool IsAllowWeapon() override { return false; }
    // Saves the record, then shows "GAME OVER".
    void GameOver() override;
    // One life fewer; the player back on its feet with a full mana gauge.
    void DoRevenge() override;
    // Gems 9 (mana back) and 10 (double ki spots); any other does nothing.
    void UseGem(GemType type) override;
    void SetGameSpeed(float speed) override { gameSpeed = speed; }
    void SetGameZoom(float zoom) override { viewZoom = zoom; }
    // The revive offer over the battle, as visible as the action bar.
    void Draw(GameGraphic* graphic) override;

    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    void TakeCoin(int value) override;
    // Adds to the saved score and levels up past the target.
    void DidScore(int value) override;
    void LostViewDidShow() override;
    void LostViewDidHide() override;
    void DidRevive() override;
    void GrantLife(Ragdoll* fighter) override;
    void GrantLevel(Ragdoll* fighter) override;

    // The x every message of the mode is shown at.
    float MessageX() const;
    // "GAME OVER", the messages kept showing, the main screen told.
    void ShowGameOver(bool won);

    std::unique_ptr<GameActionManager> actionManager;  // freezes while paused
    GameSoundManager* soundManager = nullptr;    // the context's; not owned
    float gameSpeed = 1.0f;
    float viewZoom = kViewZoom;
    std::unique_ptr<BotPointer> botPointer;
    std::unique_ptr<InfoDisplayer> infoDisplayer;
    int lifeCount = 3;
    int beginSoundTimer = 0;
    std::vector<GemInfo> gems;
    std::unique_ptr<BlinkEffect> highScoreBlink;
    std::unique_ptr<PowerPotion> powerPotion;
    int slowMotionTween = 0;
    int paceTimer = 0;
    bool fastPhase = false;
    std::unique_ptr<LostView> lostView;
    RDWPRagdollMessage* ragdollMessage = nullptr;  // in the world's plug-ins while the mode runs
    RDWPLevelScore* levelScore = nullptr;          // likewise
    RDWPMagicBolt* magicBolt = nullptr;            // likewise

protected:
    // Frame units of the calm and dense phases' first switch and of the "begin" sound.
    static constexpr float kFirstPace = 500.0f;
    static constexpr float kBeginSoundDelay = 60.0f;

    // The saved record and the score of this run; the record keeps the larger.
    virtual int& SavedRecord() = 0;
    virtual int RunScore() const = 0;
    // What the slow motion of a revive lasts, frame units.
    virtual float ReviveSlowMotion() const = 0;

    // The shared start: speed, managers, arrows, HUD, lives.
    void InitArcade();
    // The revive offer at 3 gems; the HUD's hearts follow its lives.
    void InitLostView();
    // The record picture in the top right corner, blinking once passed.
    void InitHighScore();
    // Speech bubbles, ki spots (two a fighter under the score power-up) and bolts, installed
    // in this order after whatever the mode installed before.
    void InstallArcadePlugins();
    // The player's easy touch control, pickups, and stats: a single point of health, the
    // given energy, mana from the saved level; its health bar hidden.
    void ReadyPlayer(float energy);
    // The player back at a single point of health with a full mana gauge.
    void RestorePlayer();
    // The boost and the blast of a revive or a new level; the potion's delegate hears of it.
    void PowerUp();
    // The opening message, the game at its speed, no floating, the "begin" sound later.
    void StartRun(char const* title);
    // The potion's per-frame steps while the game runs.
    void UpdatePotion();
    // Eases the game speed from `from` back to the mode's over `duration`, unless it already
    // does.
    void StartSlowMotion(float from, float duration);
    // The life and level bolts, behind the fighters.
    void DrawBolts(GameGraphic* graphic);
    // The player's panel and the arrows toward fighters out of sight.
    void DrawPlayerHud(GameGraphic* graphic);
    // The film cover follows the revive offer.
    void CoverWhileLost();
    // The record sprite and the text under it, `height` high, `gap` below the sprite's edge.
    void DrawHighScore(GameGraphic* graphic, char const* text, float height, float gap);
    // Starts the record's blinking, unless it blinks already, with "New Record".
    void CelebrateRecord();
    // Saves the record: the larger of the saved one and this run's.
    void KeepRecord();
    // A one-shot timer of `duration` frame units that follows the game speed.
    int Timer(float duration);
    // The opacity of the action bar's pause button, which the revive offer and the record
    // follow; 1 without an action bar.
    float ActionBarOpacity() const;
};
