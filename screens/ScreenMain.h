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
class PlayFlow;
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
// components (ScreenComponent): the play flow (PlayFlow) that moves the menus between the
// fight and the title menu and keeps the mode asked for, the menus it opens (MenuHost, the
// character-screen host among them), and the ads pacing, which asks the advertising service for the rewarded videos they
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

    // MenuActionDelegate: the title menu's, the action bar's and the revenge menu's requests
    // go to the play flow.
    void PlayAction() override;
    void DidSelectMap(SceneMapEnum map) override;
    void SpeedModeAction(SpeedMode mode) override;
    void PauseAction() override;
    void ResumeAction() override;
    void RestartAction() override;
    void GameMenuAction() override;
    void GoNextAction() override;
    void GiveUpAction() override;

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
    // Each notification goes to the components (slow motion, the rewarded videos' news); going
    // to the background saves.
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
    // Made by StartScreen; null before.
    PlayFlow* GetPlayFlow() const { return playFlow.get(); }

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
    // The play flow, the character-screen host and the menu host, then every component's Init
    // in the list's order; the screen hears their notifications.
    void StartComponents();
    // The menus' turns: their frames in the order they take input, their pictures in the order
    // they are drawn.
    void StartMenuHost();
    // Slow motion on the first map and the opening door.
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
    // The current mode (owned; deleted before the world); the play flow keeps the one asked for.
    GameProcess* process = nullptr;
    ProcessMode processMode = PROCESS_PRACTICE;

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
    // Moves the menus above between the fight and the title menu; goes before them.
    std::unique_ptr<PlayFlow> playFlow;
    // The screen's components, each owned above; routed in this order (input in reverse).
    // The first `inputPhase` of them take their frame right after the input, before a mode
    // change and the fight's step, so that what a menu asks is carried out in the same frame;
    // the rest after the fight's step.
    std::unique_ptr<AdsPacing> ads;  // the wallets' delegate: it goes after them
    std::vector<ScreenComponent*> components;
    size_t inputPhase = 0;
};
