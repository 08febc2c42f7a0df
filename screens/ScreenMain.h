#pragma once

#include "app/GameNotification.h"
#include "app/GameScreen.h"
#include "app/ui/ActionItemDelegate.h"
#include "fighters/control/AIPath.h"
#include "modes/GameProcessDelegate.h"
#include "modes/ProcessMode.h"
#include "scene/BattleSceneDelegate.h"
#include "scene/DoorEffect.h"
#include "scene/SlowMotion.h"
#include "screens/MenuActionDelegate.h"
#include "screens/StoreScreens.h"
#include "screens/ScreenComponent.h"
#include "screens/bots/BotPickerDelegate.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AdsPacing;
class BattleScene;
class CharacterScreenHost;
class CoinBag;
class GemBag;
class BotPicker;
class BotFactory;
class DoorEffect;
class GameActionManager;
class GameEffect;
class GameMenu;
class MainActionMenu;
class MenuHost;
class RevengeMenu;
class GameProcess;
class GemMenu;
class RateView;
class SettingMenu;
class PhysicWorld;
class RDWPSoundText;
class RDWPStopMotion;
class RagdollFactory;
class Ragdoll;
class RagdollWorld;
class Setting;
class ShipController;
class SlowMotion;
class ToastMessage;
class b2Body;

// The main screen of the game (screen 1), for the rest of the run after loading. Its
// construction reads the save file (first-run values, upgrades and repairs applied) and makes
// the toast centre and the colour palette; StartScreen builds the battle's physics world, the
// ragdoll world with the standard hit-feedback plug-ins, the sound words, the fighter factory
// and roster writer (RD_FACTORY, BOT_FACTORY while it lives), the player in the saved colours,
// the battle scene on the saved map and the first mode. It runs exactly one mode at a time and
// replaces it on request after clearing the battlefield; the running mode is the ragdoll world's
// delegate, and a plug-in of the screen's own shakes the view on strong hits and forgets the
// fighters that leave. It draws the fighters and the mode's layers from the scene's drawing
// hooks. It owns the wallets, the settings, the gem menu and the rate-us request, and its
// components (ScreenComponent): the menus it opens (MenuHost, the character-screen host among
// them), and the ads pacing, which asks the advertising service for the rewarded videos they
// want and paces the interstitials.
//
// A returning player starts in the demo under the title menu, a new player in the tutorial;
// the title menu's play button starts the chosen mode, and the action bar pauses it, plays it
// again, goes on to the next story level or back to the title menu. The bot picker is the
// screen's own; the character screen (through its host) and the quick weapon menu live in the
// store above it and come from the makers the game installs (StoreScreens): without them the
// screen runs without either.
class ScreenMain : public GameScreen,
                   public ActionItemDelegate,
                   public GameProcessDelegate,
                   public BattleSceneDelegate,
                   public SlowMotionDelegate,
                   public DoorEffectDelegate,
                   public NotificationDelegate,
                   public MenuActionDelegate,
                   public QuickWeaponMenuDelegate,
                   public BotPickerDelegate {
public:
    // What the title menu's LAN entry says until LAN play is built.
    static constexpr const char* kLanComingText = "LAN play is coming soon";
    // Frame units between closing a pause and the game going on, except in the demo mode.
    static constexpr float kResumeDelay = 60.0f;

    // Loads "setting.dat" afresh into the context's save data and brings it into shape
    // (InitDefaultSetting), makes TOAST_MESSAGE, COLOR_PALETTE (once a run) and loads the
    // saved custom skin pictures.
    ScreenMain();
    // Takes everything down in reverse order of dependence: the screen's tweens, the mode,
    // the ragdoll world (fighters, plug-ins, items), the battle scene (its map), the
    // factories, the toasts, the physics world last; each global it set is null after.
    // COLOR_PALETTE and CONFIG stay for the run.
    ~ScreenMain() override;

    // Makes the worlds, the battle's plug-ins, the player, the title menu and the battle scene
    // on the saved map (or the one chosen on the command line), saves, and starts the first
    // mode: the mode chosen on the command line (LAUNCH_CHOICE), else the demo under the title
    // menu, or the tutorial (the title menu hidden) while the saved level is 0.
    void StartScreen() override;
    // The toasts, the title menu, a pending mode change (saved first), the mode, the physics
    // world, the scene and, unless paused, the ragdoll world; the scene camera follows the
    // mode's focus fighter (or the player); unpaused play counts toward the next interstitial.
    void Update() override;
    // The battle scene (its map, the mode's layers, the sound words and the fighters), the
    // mode, the title menu, then the toasts and the door.
    void Draw(GameGraphic* graphic) override;

    // Creates CONFIG once a run and applies the first-run values, upgrades and repairs to the
    // loaded save data.
    void InitDefaultSetting();
    // Loads "CustomSkin<N>" from the writable directory for each saved custom skin number.
    void LoadCustomSkin();

    // ActionItemDelegate: the camera zoom and view offset tweens of a mode change.
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    // GameProcessDelegate
    void ChangeGameSpeed(float speed) override;
    // Recorded; the change happens at the start of the next update. The tutorial asking for
    // the demo first counts as finished (the saved level becomes 1 on the first time).
    void SwitchGame(ProcessMode mode) override;
    void GameOver() override;
    // A won story level: the action bar's next button.
    void GameEnd() override;
    // An open gem menu or quick weapon menu closes (what was bought saved) and the game goes on.
    void GameLost() override;
    // The interstitials are the ads pacing's.
    bool IsRelaxTime() override;
    void DelayAds(float frames) override;
    void ShowInterstitial() override;
    // The action bar, the title menu and the scene filter effect.
    void* GetExtendVariable(ExtendVariable variable) override;

    // A menu covering the battle opened: the game pauses (physics too) if the mode allows it;
    // a pending resume is called off.
    void PauseGame();
    // The menu closed: the game goes on at once in the demo mode, else kResumeDelay frame units
    // later (a pause in between calls that off).
    void Resume();

    // MenuActionDelegate, the title menu's requests.
    // The chosen mode on the chosen map, once the map has loaded: the title menu fades out.
    void PlayAction() override;
    // The fight behind the title menu moves to `map` (and the demo starts again there).
    void DidSelectMap(SceneMapEnum map) override;
    // Keeps the running difficulty's records under its own keys and takes in the other's.
    void SpeedModeAction(SpeedMode mode) override;
    // The tutorial is over (it asked for the demo): a new player's level becomes 1 with the
    // story chosen, and the title menu fades in on it.
    void DoneTraining();
    // The mode the title menu's choice starts; an unknown choice keeps the mode asked for.
    ProcessMode PlayModeProcess(int playMode) const;

    GameMenu* GetGameMenu() const { return gameMenu; }
    MainActionMenu* GetActionMenu() const { return actionMenu; }
    RevengeMenu* GetRevengeMenu() const { return revengeMenu; }
    RDWPStopMotion* GetStopMotion() const { return stopMotion; }

    BattleScene* GetScene() const { return scene.get(); }
    // The battle, its player (owned by the world; null when absent) and the current mode.
    RagdollWorld* GetWorld() const { return world.get(); }
    PhysicWorld* GetPhysics() const { return physics.get(); }
    Ragdoll* GetPlayer() const { return player; }
    GameProcess* GetProcess() const { return process; }
    ProcessMode GetProcessMode() const { return processMode; }
    RDWPSoundText* GetSoundText() const { return soundText.get(); }

    // BattleSceneDelegate
    // The new map's ledges and outline for the bots; the player stopped and placed at the
    // map's fixed point raised by 12, the camera snapped to it; the demo restarts on it.
    void DidLoadMap() override;
    // The mode's layer under the sound words and the fighters.
    void PreDrawLayer(GameGraphic* graphic) override;
    // The sound words, the delivery ships, the fighters and items, then the mode's layer.
    void SufDrawLayer(GameGraphic* graphic) override;
    // While the game runs: the scene, then the ragdoll world in the fight layer's view.
    void UpdateScene();
    // The scene camera follows the centre of the box round the focus fighter's body parts
    // (the mode's, else the player), leaving out the hand and foot blocks.
    void UpdateSceneCamera(bool immediate);
    // The player at the map's starting point, at rest, with the camera on it at once.
    void PlacePlayerAtStart();
    // A living fighter below the map's frame counts as fallen; the player of a mode it
    // cannot lose in is brought back to the start.
    void CatchFallenFighters();
    // Whether the mode's HUD is drawn after the scene rather than in its fight layer: while
    // the scene is drawn through a full-screen effect, which must not blur the HUD.
    bool HudAfterScene() const;

    // SlowMotionDelegate: the world speed, and the mode's speed to return to (the player's
    // setting when the mode's is negative).
    void ChangeSpeed(float speed) override;
    float GetResumeSpeed() override;
    // DoorEffectDelegate: nothing to do when the door has opened.
    void DoorEffectDidOpen() override;
    void DoorEffectDidClose() override;
    // Slow motion for the notified number of frames; the rewarded videos' news.
    void NotificationCallback(int id, void* data) override;

    // --- Settings, gems and the quick weapon menu ---
    // Settings. `sender` is the menu that opened them: the title menu or the action bar's
    // pause overlay goes down out of view while the panel comes down from above; another
    // sender moves nothing. The fight is neither paused nor resumed here.
    void SettingAction(void* sender) override;
    // Saves; back to the title menu (which comes up as the panel goes up), or from the pause
    // overlay straight back into the fight (the panel fades, the bar returns, the game goes
    // on). Opened by another sender it only saves.
    void DoneSettingAction() override;
    // The switches take effect at once; the file is written when the settings close.
    void SoundAction() override;
    void MusicAction() override;
    void ChangeSpeedAction(float speed) override;
    void ChangeZoomAction(float zoom) override;
    // Screen shaking and hit stop together; switched off, the hit stops under way end where
    // they are.
    void StopMotionAction() override;
    // The background picture of the map the scene shows; nothing for a save without its entry.
    void ChangeBackgroundAction(int background) override;
    // Records the rating at once and opens the store page.
    void RateAction() override;

    // The gem button: the mode's offer over the covered fight, the pause button away, paused
    // unless in the LAN lobby.
    void GemMenuAction() override;
    // Only while the gem menu is up and not already going: it fades and the fight goes on.
    void ResumeGemAction() override;
    // A chosen card: used at once when paid or free, else after a rewarded video.
    void GemAction(GemType gem, bool paid) override;
    // The chosen gem goes to the mode and the menu closes; the custom bots first open the
    // bot picker. The gem button stays while the mode still offers gems.
    void UseGem();

    // The weapon button: the quick weapon menu opens over the covered fight, the pause button
    // away, paused unless in the LAN lobby.
    void WeaponMenuAction() override;
    // The quick weapon menu closes (its changes saved) and the fight goes on; nothing unless it
    // is open or opening. Also how a lost fight and a mode change close it.
    void ResumeWeaponAction() override;
    WeaponMenu* GetWeaponMenu() const { return weaponMenu.get(); }

public:
    // The menus' rewarded videos, asked of the ads pacing (the wallets ask it themselves).
    void RevengeAction() override;
    void X2ScoreRequest() override;
    // Made by StartScreen; null before.
    AdsPacing* GetAds() const { return ads.get(); }
    // The revival a video paid for: the revenge menu fades, the mode revives the player in
    // slow motion, and the pause button comes back when it is over.
    void DoRevenge();

    // The bot picker. The gem menu has gone for the custom bots: the picker comes down from
    // above the view for the roster, whose Done uses the gem.
    void OpenBotPicker();
    // The roster is saved: the picker fades, the custom bots go to the mode and the fight goes on.
    void DonePickingBots() override;
    BotPicker* GetBotPicker() const { return botPicker; }

    // The title menu's and the pause overlay's character button: the host opens the screen.
    void InfoAction(void* sender) override;
    // Made by StartScreen; null before.
    CharacterScreenHost* GetCharacterHost() const { return characterHost.get(); }
    // Made by StartScreen; null before.
    MenuHost* GetMenuHost() const { return menuHost.get(); }

    SettingMenu* GetSettingMenu() const { return settingMenu; }
    GemMenu* GetGemMenu() const { return gemMenu; }
    RateView* GetRateView() const { return rateView; }

    ShipController* GetShipController() const { return shipController.get(); }
    SlowMotion* GetSlowMotion() const { return slowMotion.get(); }
    DoorEffect* GetDoorEffect() const { return doorEffect.get(); }

    // The map's ledges and walkable outline, as every bot is given them.
    std::vector<AIPath> const& GetArenaPaths() const { return arenaPaths; }
    std::vector<b2Vec2> const& GetGroundArea() const { return groundArea; }
    GameEffect* GetFilterEffect() const { return filterEffect; }
    // The ids of the running camera tweens of the last mode change; 0 when done.
    int GetZoomTween() const { return zoomTween; }
    int GetOffsetTween() const { return offsetTween; }

    // The LAN lobby lives on a floor above the screens: the game's top hands its maker over
    // before the first switch. Without one, the LAN mode is a plain process.
    static void SetLanProcessMaker(std::function<GameProcess*()> maker);

protected:
    // A new mode of the kind `mode` selects; a plain one for a kind not built yet.
    virtual GameProcess* BuildProcess(ProcessMode mode);
    // The battle scene over the screen's worlds (tests give one that builds other maps).
    virtual BattleScene* CreateBattleScene();
    // The first mode: the demo under the title menu, or the tutorial while the saved level is
    // 0. Any mode but the demo starts with the title menu out of the way.
    virtual ProcessMode FirstProcessMode() const;

public:
    // Clears the battlefield, deletes the old mode, builds and starts the pending one and
    // eases the camera to its zoom and view offset.
    void SwitchProcess();
    // Every fighter but the player loses all health and vanishes, 12 frame units after the
    // one before it in the world's list; the player drops what it holds; every loose item goes.
    void ClearShip();

private:
    // The screen's own plug-in in the ragdoll world (ScreenMain.cpp).
    class FighterWatch;
    // A strong hit shakes the view.
    void StrongHit();
    // A leaving fighter: the ships let go of it, and the player's pointer and the speed force's
    // copy go with the player.
    void FighterLeaving(Ragdoll* fighter);

    // The player in the saved colours, steered by touch.
    void AddPlayer();
    // The character-screen host and the menu host, then every component's Init in the list's
    // order; the screen hears their notifications.
    void StartComponents();
    // The menus' turns: their frames in the order they take input, their pictures in the order
    // they are drawn.
    void StartMenuHost();
    // Slow motion on the first map, the opening door, and the slow-motion notification.
    void StartEffects();
    // The speed force's copy world, stepped while the player lives in it.
    void UpdateSpeedForce();
    // The standard plug-ins, in the order they hear every hit.
    void InstallPlugins();
    // The ads pacing, the wallets (COIN_BAG, GEM_BAG while the screen lives), the settings,
    // the gem menu and the rate view.
    void StartMenus();
    // Deletes the menus, the wallets and the ads pacing (no callbacks follow).
    void DeleteMenus();
    // The frames of components [first, last) in the list's order.
    void UpdateComponents(size_t first, size_t last);
    // Input offered to the components from the last one to the first, until one takes it.
    void OfferInput();
    // A mode's revive offer found no video: the finished fight's overlay (play again, title
    // menu) comes at once, so that a dead fighter is never a dead end.
    void NoRevivalVideo();

    Setting* setting = nullptr;  // the game context's; not owned
    // Both in the global list of managers: the screen's own (stands still while paused) and
    // one that runs while paused (timers of the menus' play flow).
    GameActionManager* actionManager = nullptr;
    GameActionManager* pauseProofManager = nullptr;
    // The speed the player chose, copied from the save at start.
    float gameSpeed = 1.0f;
    GameEffect* filterEffect = nullptr;
    int zoomTween = 0;
    int offsetTween = 0;
    // The toast centre this screen made (TOAST_MESSAGE while it lives).
    ToastMessage* toasts = nullptr;
    GameMenu* gameMenu = nullptr;        // owned
    MainActionMenu* actionMenu = nullptr;  // owned; the in-game action bar and pause overlay
    RevengeMenu* revengeMenu = nullptr;    // owned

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
    // Its weapons read the factory's prices; it goes before the factory.
    std::unique_ptr<WeaponMenu> weaponMenu;
    Ragdoll* player = nullptr;
    std::vector<AIPath> arenaPaths;
    std::vector<b2Vec2> groundArea;
    // The current mode (owned; deleted before the world) and the one asked for.
    GameProcess* process = nullptr;
    ProcessMode processMode = PROCESS_PRACTICE;
    ProcessMode pendingMode = PROCESS_PRACTICE;
    bool switchPending = false;
    int resumeTimer = 0;  // the wait between a closed pause and the game going on (pause-proof)

    // Made by StartScreen; COIN_BAG and GEM_BAG while they live.
    std::unique_ptr<CoinBag> coinBag;
    std::unique_ptr<GemBag> gemBag;
    // Owned; made by StartScreen.
    SettingMenu* settingMenu = nullptr;
    RateView* rateView = nullptr;
    GemMenu* gemMenu = nullptr;
    BotPicker* botPicker = nullptr;  // owned
    // Its character screen draws and polls the wallets: it goes before them.
    std::unique_ptr<CharacterScreenHost> characterHost;
    // The gem chosen last, kept until it is used.
    GemType selectedGem = GEM_LEVEL_UP;
    // Routes the menus above (and the character-screen host); goes before them.
    std::unique_ptr<MenuHost> menuHost;
    // The screen's components, each owned above; routed in this order (input in reverse).
    // The first `inputPhase` of them take their frame right after the input, before a mode
    // change and the fight's step, so that what a menu asks is carried out in the same frame;
    // the rest after the fight's step.
    std::unique_ptr<AdsPacing> ads;  // the wallets' delegate: it goes after them
    std::vector<ScreenComponent*> components;
    size_t inputPhase = 0;

    // --- The play flow (ScreenMainPlay.cpp) ---
public:
    // The action bar and its pause overlay. Pause: saved, the film cover comes, the pause
    // button goes and the overlay fades in over the paused fight.
    void PauseAction() override;
    // A tap on the overlay: it fades, the pause button comes back, the fight goes on.
    void ResumeAction() override;
    // The same mode from its start, at once.
    void RestartAction() override;
    // Back to the title menu, which slides in from the left over the demo.
    void GameMenuAction() override;
    // After a won story level: the next level on its map when the records allow it, else (a
    // first win, a rank-up, the last level) the title menu fades in with them.
    void GoNextAction() override;

    // A lost fight. The revenge offer: with lives left the fight pauses under the revenge
    // menu, without any it is given up. Nothing starts it on its own: the modes make their
    // own revive offer.
    void OfferRevenge();
    // The revenge menu's give-up: the mode is over, the menu fades, and 120 frame units later
    // the pause overlay comes without its tap to resume (play again or the title menu).
    void GiveUpAction() override;
    // The pause button comes back `frames` frame units from now (a running wait is replaced).
    void StartPlayButtonTimer(float frames);

    // The ids of the play flow's timers; 0 when none runs.
    int GetResumeTimer() const { return resumeTimer; }
    int GetBackToTitleTimer() const { return backToTitleTimer; }
    int GetPlayButtonTimer() const { return playButtonTimer; }
    // Set while the next story level waits for its map.
    bool IsGoingNext() const { return goNext; }

private:
    // Clears the pause: the game and its physics run.
    void RunGame();
    // The pause overlay's fades, 30 frame units; a fade the other way is stopped first.
    void FadeOverlayIn();
    void FadeOverlayOut();
    // The end of the back-to-title timer.
    void BackToTitle();
    // A freshly loaded map after "next": the story starts on it and the pause button comes.
    void GoNextLoaded();
    // Leaving a fight for the title menu: the fight's pending play-button and back-to-title
    // timers are called off.
    void StopFightTimers();
    // The story stage to build: the title menu's level, or the command line's.
    int StoryStage() const;
    // Answers the end of a play-flow timer (revenge offer, back to title, play button); false
    // for any other id.
    bool PlayFlowTimer(int id);

    int backToTitleTimer = 0;  // on the screen's manager, which stands still while paused
    int playButtonTimer = 0;
    int revengeTimer = 0;      // never started (see OfferRevenge)
    bool goNext = false;
    // The running story came from the command line with its own stage.
    bool launchedStory = false;
};
