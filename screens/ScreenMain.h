#pragma once

#include "app/GameNotification.h"
#include "app/GameScreen.h"
#include "fighters/AIPath.h"
#include "fighters/RDWorldDelegate.h"
#include "modes/GameProcessDelegate.h"
#include "modes/ProcessMode.h"
#include "scene/BattleSceneDelegate.h"
#include "scene/DoorEffect.h"
#include "scene/SlowMotion.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>
#include <vector>

class BattleScene;
class BotFactory;
class GameProcess;
class PhysicWorld;
class RDWPSoundText;
class RDWPStopMotion;
class RagdollFactory;
class Ragdoll;
class RagdollWorld;
class ShipController;
class b2Body;

// The main screen of the game (screen 1). For now a practice fight under the game's name on
// the battle scene's map (the practice arena until the maps are built): the player's
// stickman steered by touch; the fight on it is the current game mode's. It owns the
// battle's physics world, ragdoll world with the standard hit-feedback plug-ins, the sound
// words, the battle scene, the fighter factory and roster writer (kept in RD_FACTORY and
// BOT_FACTORY while it lives) and the current mode, which it builds, drives, pauses and
// replaces; it hears every hit and passes it on to the mode, and draws the fighters and the
// mode's layers from the scene's drawing hooks.
class ScreenMain : public GameScreen,
                   public RDWorldDelegate,
                   public GameProcessDelegate,
                   public BattleSceneDelegate,
                   public SlowMotionDelegate,
                   public DoorEffectDelegate,
                   public NotificationDelegate {
public:
    // Frame units between closing a pause and the game going on, except in the demo mode.
    static constexpr float kResumeDelay = 60.0f;
    // The interstitial relax timer's limit, in frame units.
    static constexpr float kRelaxLimit = 1800.0f;

    ScreenMain();
    // Deletes the mode, then the scene (its map's bodies), then the ragdoll world before its
    // physics world, the factories last.
    ~ScreenMain() override;

    // Makes the worlds, the battle's plug-ins, the player and the battle scene on the saved
    // map, then the first mode: the practice arena until the tutorial and the demo exist.
    void StartScreen() override;
    // Builds a pending mode, runs the mode, steps the physics world, updates the scene and,
    // unless paused, the ragdoll world; the scene camera follows the mode's focus fighter (or
    // the player).
    void Update() override;
    // The battle scene (its map, the mode's layers, the sound words and the fighters), the
    // mode, then the title at the screen's centre.
    void Draw(GameGraphic* graphic) override;

    // A hit of the battle: passed on to the mode.
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    // A fighter leaves: the mode hears of it when its maximum health is positive.
    void GoodbyeRagdoll(Ragdoll* fighter) override;

    // GameProcessDelegate
    void ChangeGameSpeed(float speed) override;
    // Recorded; the change happens at the start of the next update. The tutorial asking for
    // the demo first counts as finished (the saved level becomes 1 on the first time).
    void SwitchGame(ProcessMode mode) override;
    void GameOver() override;
    void GameEnd() override;
    void GameLost() override;
    bool IsRelaxTime() override;
    void DelayAds(float frames) override;
    void ShowInterstitial() override;
    void* GetExtendVariable(ExtendVariable variable) override;

    // A menu covering the battle opened: the game pauses (physics too) if the mode allows it.
    void PauseGame();
    // The menu closed: the game goes on at once in the demo mode, else after kResumeDelay.
    void ResumeGame();

    // The settings' switch of screen shaking and hit stop: flips the saved setting and the
    // hit stop with it; switched off, the hit stops under way end where they are.
    void StopMotionAction();
    RDWPStopMotion* GetStopMotion() const { return stopMotion; }

    BattleScene* GetScene() const { return scene.get(); }
    // The battle, its player (owned by the world; null when absent) and the current mode.
    RagdollWorld* GetWorld() const { return world.get(); }
    Ragdoll* GetPlayer() const { return player; }
    GameProcess* GetProcess() const { return process; }
    ProcessMode GetProcessMode() const { return processMode; }
    RDWPSoundText* GetSoundText() const { return soundText.get(); }

    // BattleSceneDelegate
    // The new map's ledges and outline for the bots; the player at the map's fixed point
    // raised by 12, the camera snapped to it.
    void DidLoadMap() override;
    // The mode's layer under the sound words and the fighters.
    void PreDrawLayer(GameGraphic* graphic) override;
    // The sound words, the delivery ships, the fighters and items, then the mode's layer.
    void SufDrawLayer(GameGraphic* graphic) override;
    // While the game runs: the scene, then the ragdoll world in the fight layer's view.
    void UpdateScene();
    // The scene camera follows the centre of the player's body.
    void UpdateSceneCamera(bool immediate);

    // SlowMotionDelegate: the world speed, and the mode's speed to return to (the player's
    // setting when the mode's is negative).
    void ChangeSpeed(float speed) override;
    float GetResumeSpeed() override;
    // DoorEffectDelegate: nothing to do when the door has opened.
    void DoorEffectDidOpen() override;
    void DoorEffectDidClose() override;
    // Slow motion for the notified number of frames.
    void NotificationCallback(int id, void* data) override;

    ShipController* GetShipController() const { return shipController.get(); }
    SlowMotion* GetSlowMotion() const { return slowMotion.get(); }
    DoorEffect* GetDoorEffect() const { return doorEffect.get(); }

    // The map's ledges and walkable outline, as every bot is given them.
    std::vector<AIPath> const& GetArenaPaths() const { return arenaPaths; }
    std::vector<b2Vec2> const& GetGroundArea() const { return groundArea; }
    // Frame units counted toward the next interstitial.
    float GetRelaxTimer() const { return relaxTimer; }

protected:
    // A new mode of the kind `mode` selects; a plain one for a kind not built yet.
    virtual GameProcess* BuildProcess(ProcessMode mode);

private:
    void AddPlayer();
    // Slow motion on the first map, the opening door, and the slow-motion notification.
    void StartEffects();
    // The speed force's copy world, stepped while the player lives in it.
    void UpdateSpeedForce();
    // The standard plug-ins, in the order they hear every hit.
    void InstallPlugins();
    // Clears the battle of the old mode's fighters and items, deletes the old mode and builds
    // the pending one.
    void SwitchProcess();

    // Kept outside the world's plug-ins: drawn by the screen under the fighters.
    std::unique_ptr<RDWPSoundText> soundText;
    // The fighters' plug-ins keep using the factory: it is destroyed after the world.
    std::unique_ptr<RagdollFactory> factory;
    std::unique_ptr<BotFactory> rosters;
    // Declared before the ragdoll world so that it is destroyed after it.
    std::unique_ptr<PhysicWorld> physics;
    std::unique_ptr<RagdollWorld> world;
    RDWPStopMotion* stopMotion = nullptr;  // in the world's plug-ins
    // Holds the map, whose bodies live in the physics world: destroyed first.
    std::unique_ptr<BattleScene> scene;
    // Ships carry fighters and stand as platforms in the physics world; slow motion's copy
    // body strikes through a sensor there: both go before the scene.
    std::unique_ptr<ShipController> shipController;
    std::unique_ptr<SlowMotion> slowMotion;
    std::unique_ptr<DoorEffect> doorEffect;
    Ragdoll* player = nullptr;
    std::vector<AIPath> arenaPaths;
    std::vector<b2Vec2> groundArea;
    // The current mode (owned; deleted before the world) and the one asked for.
    GameProcess* process = nullptr;
    ProcessMode processMode = PROCESS_PRACTICE;
    ProcessMode pendingMode = PROCESS_PRACTICE;
    bool switchPending = false;
    float resumeTimer = 0.0f;  // frame units until a closed pause lets the game go on
    float relaxTimer = 0.0f;   // frame units toward the next interstitial
};
