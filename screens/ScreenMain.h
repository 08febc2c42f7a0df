#pragma once

#include "app/GameNotification.h"
#include "app/GameScreen.h"
#include "app/ui/ActionItemDelegate.h"
#include "fighters/control/AIPath.h"
#include "modes/GameProcessDelegate.h"
#include "modes/ProcessMode.h"
#include "scene/BattleSceneDelegate.h"
#include "scene/SlowMotion.h"
#include "screens/MenuActionDelegate.h"
#include "screens/StoreScreens.h"
#include "screens/ScreenComponent.h"
#include "screens/bots/BotPickerDelegate.h"

#include <box2d/b2_math.h>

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
class GameInput;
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

// The main screen of the game (screen 1), for the rest of the run after loading. It owns the
// battle (physics and ragdoll worlds with the standard hit-feedback plug-ins, the sound words,
// the fighter factory and roster writer as RD_FACTORY and BOT_FACTORY, the player, the scene),
// runs one mode at a time (the ragdoll world's delegate) and replaces it on request after
// clearing the battlefield. It owns the wallets and the menus, and routes its components
// (ScreenComponent): the play flow between the fight and the title menu, the menus (MenuHost,
// the character-screen host among them) and the ads pacing. The character screen and the
// quick weapon menu come from the store's makers (StoreScreens); without them, neither.
class ScreenMain : public GameScreen, public ActionItemDelegate, public GameProcessDelegate,
                   public BattleSceneDelegate, public SlowMotionDelegate, public NotificationDelegate,
                   public MenuActionDelegate, public QuickWeaponMenuDelegate, public BotPickerDelegate {
public:
    // Loads "setting.dat" afresh into the context's save data and brings it into shape, makes
    // TOAST_MESSAGE, COLOR_PALETTE (once a run) and loads the saved custom skin pictures.
    ScreenMain();
    // Takes everything down in reverse order of dependence, the physics world last; each
    // global it set is null after. COLOR_PALETTE and CONFIG stay for the run.
    ~ScreenMain() override;

    // The worlds, the player, the menus and the scene on the saved map (or the command
    // line's), a save, then the first mode: LAUNCH_CHOICE's, else FirstProcessMode().
    void StartScreen() override;
    // The toasts; the input stage: the frame's touches, read once, go to the components and,
    // with what the menus left, to the mode, which hands them to the fighters; a pending mode
    // change (saved first), the mode, the physics world, the scene and, unless paused, the
    // ragdoll world; the camera follows the mode's focus fighter (or the player); the ads.
    void Update() override;
    // The battle scene (map, the mode's layers, sound words, fighters), the mode, the
    // components, then the toasts and the door.
    void Draw(GameGraphic* graphic) override;

    // Creates CONFIG once a run and brings the loaded save data into shape.
    void InitDefaultSetting();

    // ActionItemDelegate: the camera zoom and view offset tweens of a mode change.
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    // GameProcessDelegate. SwitchGame is carried out at the start of the next update; the
    // tutorial asking for the demo counts as finished (the saved level becomes 1). GameEnd (a
    // won story level) brings out the next button; GameLost closes an open gem or quick
    // weapon menu (what was bought saved); the interstitials are the ads pacing's.
    void ChangeGameSpeed(float speed) override;
    void SwitchGame(ProcessMode mode) override;
    void GameOver() override;
    void GameEnd() override;
    void GameLost() override;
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
    // The menus' rewarded videos, asked of the ads pacing (the wallets ask it themselves).
    void RevengeAction() override;
    void X2ScoreRequest() override;
    // The title menu's and the pause overlay's character button: the host opens the screen.
    void InfoAction(void* sender) override;

    // Settings. `sender` (the title menu or the pause overlay) goes down out of view while
    // the panel comes down; another sender moves nothing. The fight is not paused here.
    void SettingAction(void* sender) override;
    // Saves; back to the title menu, or from the pause overlay straight back into the fight.
    // Opened by another sender it only saves.
    void DoneSettingAction() override;
    // Take effect at once, written when the settings close. Shaking and hit stop go together
    // (off, hit stops end where they are); a background is the shown map's.
    void SoundAction() override;
    void MusicAction() override;
    void ChangeSpeedAction(float speed) override;
    void ChangeZoomAction(float zoom) override;
    void StopMotionAction() override;
    void ChangeBackgroundAction(int background) override;
    // Records the rating at once and opens the store page.
    void RateAction() override;

    // The gem button: the mode's offer over the covered fight, the pause button away, paused
    // unless in the LAN lobby. Resuming works only while the menu is up and not going.
    void GemMenuAction() override;
    void ResumeGemAction() override;
    // A chosen card: used at once when paid or free, else after a rewarded video.
    void GemAction(GemType gem, bool paid) override;
    // The chosen gem goes to the mode and the menu closes; the custom bots first open the
    // bot picker. The gem button stays while the mode still offers gems.
    void UseGem();
    // The weapon button: the quick weapon menu over the covered fight, as the gem menu. It
    // closes (changes saved) only when open or opening; a lost fight and a mode change close it.
    void WeaponMenuAction() override;
    void ResumeWeaponAction() override;
    // The roster is saved: the picker fades, the custom bots go to the mode, the fight goes on.
    void DonePickingBots() override;

    // BattleSceneDelegate. A new map: its ledges and outline for the bots, the player placed
    // at its fixed point raised by 12 with the camera on it, the demo restarted on it.
    void DidLoadMap() override;
    // The mode's layer under the sound words and the fighters.
    void PreDrawLayer(GameGraphic* graphic) override;
    // The sound words, the delivery ships, the fighters and items, then the mode's layer.
    void SufDrawLayer(GameGraphic* graphic) override;

    // SlowMotionDelegate: the world speed; the one to return to (the saved one for a negative).
    void ChangeSpeed(float speed) override;
    float GetResumeSpeed() override;
    // Each notification goes to the components; going to the background saves.
    void NotificationCallback(int id, void* data) override;

    // The parts, for the game's top and tests. The player is owned by the world (null when
    // absent); the ones made by StartScreen are null before.
    BattleScene* GetScene() const { return scene.get(); }
    RagdollWorld* GetWorld() const { return world.get(); }
    PhysicWorld* GetPhysics() const { return physics.get(); }
    Ragdoll* GetPlayer() const { return player; }
    GameProcess* GetProcess() const { return process; }
    ProcessMode GetProcessMode() const { return processMode; }
    GameMenu* GetGameMenu() const { return gameMenu; }
    MainActionMenu* GetActionMenu() const { return actionMenu; }
    RevengeMenu* GetRevengeMenu() const { return revengeMenu; }
    RDWPStopMotion* GetStopMotion() const { return stopMotion; }
    WeaponMenu* GetWeaponMenu() const { return weaponMenu.get(); }
    SettingMenu* GetSettingMenu() const { return settingMenu; }
    GemMenu* GetGemMenu() const { return gemMenu; }
    BotPicker* GetBotPicker() const { return botPicker; }
    AdsPacing* GetAds() const { return ads.get(); }
    CharacterScreenHost* GetCharacterHost() const { return characterHost.get(); }
    MenuHost* GetMenuHost() const { return menuHost.get(); }
    PlayFlow* GetPlayFlow() const { return playFlow.get(); }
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

private:
    // The screen's own plug-in in the ragdoll world (ScreenMain.cpp); each method below is
    // described where it is defined.
    class FighterWatch;
    void LoadCustomSkin();
    void AddPlayer();
    void InstallPlugins();
    void StartMenus();
    void DeleteMenus();
    void StartComponents();
    void StartMenuHost();
    void StartEffects();
    void UpdateComponents(size_t first, size_t last, GameInput* input);
    void OfferInput(GameInput* input);
    void SwitchProcess();
    void ClearShip();
    void OpenBotPicker();
    void UpdateScene();
    void UpdateSpeedForce();
    void UpdateSceneCamera(bool immediate);
    void PlacePlayerAtStart();
    void CatchFallenFighters();
    bool HudAfterScene() const;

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
    GameMenu* gameMenu = nullptr;          // owned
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
    BotPicker* botPicker = nullptr;
    // Its character screen draws and polls the wallets: it goes before them.
    std::unique_ptr<CharacterScreenHost> characterHost;
    // The gem chosen last, kept until it is used.
    GemType selectedGem = GEM_LEVEL_UP;
    // Route the menus above and move them between the fight and the title menu: both go
    // before them.
    std::unique_ptr<MenuHost> menuHost;
    std::unique_ptr<PlayFlow> playFlow;
    std::unique_ptr<AdsPacing> ads;  // the wallets' delegate: it goes after them
    // The components, each owned above, routed in this order (input in reverse). The first
    // `inputPhase` take their frame right after the input, before a mode change and the
    // fight's step, so that what a menu asks is carried out in the same frame.
    std::vector<ScreenComponent*> components;
    size_t inputPhase = 0;
};
