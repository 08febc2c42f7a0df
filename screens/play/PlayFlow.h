#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "modes/ProcessMode.h"
#include "scene/SceneMapEnum.h"
#include "screens/ScreenComponent.h"
#include "screens/title/GamePlayMode.h"

#include <functional>
#include <vector>

class BattleScene;
class GameActionManager;
class GameMenu;
class GameProcess;
class MainActionMenu;
class PhysicWorld;
class RevengeMenu;
class Setting;
class ShipController;
class SlowMotion;

// The main screen's play flow: playing from the title menu, pausing and going on, playing
// again, going back to the title menu, the next story level, giving up or taking revenge
// after a lost fight, the map behind the title menu, the difficulty and the end of the
// tutorial. It keeps the mode asked for until the screen builds it. A pause is the game
// context's paused flag and the physics world's running flag, always changed together.
class PlayFlow : public ScreenComponent, public ActionItemDelegate {
public:
    // Frame units between closing a pause and the game going on, except in the demo mode.
    static constexpr float kResumeDelay = 60.0f;
    // Frame units from giving up to the pause overlay without its tap to resume.
    static constexpr float kBackToTitleDelay = 120.0f;
    // A revival plays in slow motion for this long (less the 60 of easing back), and the pause
    // button comes back when it is over.
    static constexpr float kRevengeTime = 500.0f;
    // What the title menu's LAN entry says until LAN play is built.
    static constexpr const char* kLanComingText = "LAN play is coming soon";

    // What the flow moves and asks of the screen around it; none of it is owned.
    struct Stage {
        Setting* setting = nullptr;
        // The screen's manager, which stands still while paused, and one that runs while paused.
        GameActionManager* screenManager = nullptr;
        GameActionManager* pauseProof = nullptr;
        GameMenu* titleMenu = nullptr;
        MainActionMenu* actionBar = nullptr;  // the action bar and its pause overlay
        RevengeMenu* revengeMenu = nullptr;
        BattleScene* scene = nullptr;
        PhysicWorld* physics = nullptr;
        ShipController* ships = nullptr;
        SlowMotion* slowMotion = nullptr;
        // The running mode (null before the first) and its kind.
        std::function<GameProcess*()> process;
        std::function<ProcessMode()> runningMode;
        // The screen's mode change as the modes ask for it (the end of the tutorial included).
        std::function<void(ProcessMode)> switchGame;
        // The player at the map's starting point, at rest.
        std::function<void()> placePlayerAtStart;
    };

    explicit PlayFlow(Stage stage);
    ~PlayFlow() override;
    PlayFlow(const PlayFlow&) = delete;
    PlayFlow& operator=(const PlayFlow&) = delete;

    // No timer runs and no mode is asked for.
    void Init() override;
    // Slow motion: no pausing while the world crawls.
    std::vector<int> Notifications() const override;
    bool Notify(int id, void* data) override;
    // The flow's timers.
    void DidFinishAction(int id) override;
    using ActionItemDelegate::ActionStateChange;

    // --- The mode asked for ---
    // `mode` is built at the screen's next update.
    void RequestMode(ProcessMode mode);
    // The mode to build next, without asking for it yet (it waits for a map, or it is the first).
    void SetPendingMode(ProcessMode mode) { pendingMode = mode; }
    ProcessMode GetPendingMode() const { return pendingMode; }
    // True once when a mode was asked for; the request is then taken.
    bool TakeModeRequest();
    // The running story came from the command line with its own stage.
    void SetLaunchedStory(bool launched) { launchedStory = launched; }
    // The story stage to build: the title menu's level, or the command line's.
    int StoryStage() const;
    // The mode the title menu's choice starts; an unknown choice keeps the mode asked for.
    ProcessMode PlayModeProcess(int playMode) const;
    // A map has loaded: the demo behind the title menu starts again on it, and the story's
    // next level starts on its map.
    void MapLoaded();

    // --- The pause ---
    // A menu covering the battle opened: the game pauses (physics too) if the mode allows it;
    // a pending resume is called off.
    void PauseGame();
    // The menu closed: the game goes on at once in the demo mode, else kResumeDelay frame units
    // later (a pause in between calls that off).
    void Resume();
    // The pause overlay's fades, 30 frame units; a fade the other way is stopped first.
    void FadeOverlayIn();
    void FadeOverlayOut();

    // --- The action bar and its pause overlay ---
    // Pause: saved, the film cover comes, the pause button goes and the overlay fades in over
    // the paused fight.
    void PauseAction();
    // A tap on the overlay: it fades, the pause button comes back, the fight goes on.
    void ResumeAction();
    // The same mode from its start, at once.
    void RestartAction();
    // Back to the title menu, which slides in from the left over the demo.
    void GameMenuAction();
    // After a won story level: the next level on its map when the records allow it, else (a
    // first win, a rank-up, the last level) the title menu fades in with them.
    void GoNextAction();

    // --- The title menu ---
    // The chosen mode on the chosen map, once the map has loaded: the title menu fades out.
    void PlayAction();
    // The fight behind the title menu moves to `map` (and the demo starts again there).
    void DidSelectMap(SceneMapEnum map);
    // Keeps the running difficulty's records under its own keys and takes in the other's.
    void SpeedModeAction(SpeedMode mode);
    // The tutorial is over (it asked for the demo): a new player's level becomes 1 with the
    // story chosen, and the title menu fades in on it.
    void DoneTraining();

    // --- A lost fight ---
    // The revenge offer: with lives left the fight pauses under the revenge menu, without any
    // it is given up. Nothing starts it on its own: the modes make their own revive offer.
    void OfferRevenge();
    // The revenge menu's give-up: the mode is over, the menu fades, and 120 frame units later
    // the pause overlay comes without its tap to resume (play again or the title menu).
    void GiveUpAction();
    // The revival a video paid for: the revenge menu fades, the mode revives the player in
    // slow motion, and the pause button comes back when it is over.
    void DoRevenge();
    // A mode's revive offer found no video: the finished fight's overlay (play again, title
    // menu) comes at once, so that a dead fighter is never a dead end.
    void NoRevivalVideo();
    // The pause button comes back `frames` frame units from now (a running wait is replaced).
    void StartPlayButtonTimer(float frames);

    // The ids of the flow's timers; 0 when none runs.
    int GetResumeTimer() const { return resumeTimer; }
    int GetBackToTitleTimer() const { return backToTitleTimer; }
    int GetPlayButtonTimer() const { return playButtonTimer; }
    // Set while the next story level waits for its map.
    bool IsGoingNext() const { return goNext; }

private:
    GameProcess* Process() const { return stage.process ? stage.process() : nullptr; }
    // Clears the pause: the game and its physics run.
    void RunGame();
    // The end of the back-to-title timer: the pause overlay over the finished fight.
    void BackToTitle();
    // Leaving a fight for the title menu: the fight's pending play-button and back-to-title
    // timers are called off.
    void StopFightTimers();

    Stage stage;
    ProcessMode pendingMode = PROCESS_PRACTICE;
    bool switchPending = false;
    int resumeTimer = 0;       // on the pause-proof manager
    int backToTitleTimer = 0;  // on the screen's manager, which stands still while paused
    int playButtonTimer = 0;
    int revengeTimer = 0;      // never started (see OfferRevenge)
    bool goNext = false;
    bool launchedStory = false;
};
