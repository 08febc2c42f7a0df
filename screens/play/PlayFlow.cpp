#include "screens/play/PlayFlow.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/NativeUtils.h"
#include "app/data/Config.h"
#include "app/data/Setting.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/ToastMessage.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/GameProcess.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "scene/SlowMotion.h"
#include "scene/space/ShipController.h"
#include "screens/title/GameMapItem.h"
#include "screens/title/GameMapMenu.h"
#include "screens/title/GameMenu.h"
#include "screens/title/GameModeMenu.h"
#include "screens/title/GameProgress.h"
#include "screens/LaunchChoice.h"
#include "screens/play/MainActionMenu.h"
#include "screens/MenuSupport.h"
#include "screens/play/RevengeMenu.h"
#include "screens/title/StoryRecords.h"

#include <algorithm>
#include <utility>

namespace {

// How much the hardcore difficulty reddens the frame when chosen.
constexpr float kHardcoreFlash = 0.4f;
// A progress bar this close to the story ratio has caught up with it.
constexpr float kSameRatio = 1e-5f;

// One difficulty's records under its own keys.
struct Records {
    std::vector<int>* story;
    std::vector<int>* waves;
    int* wave;
    int* gun;
    int* meteor;
};

Records ActiveRecords(Setting& s)
{
    return {&s.storyModeScores, &s.waveModeScores, &s.waveModeScore, &s.gunModeScore, &s.meteorModeScore};
}

Records NormalRecords(Setting& s)
{
    return {&s.storyModeScoresNormal, &s.waveModeScoresNormal, &s.waveModeScoreNormal, &s.gunModeScoreNormal,
            &s.meteorModeScoreNormal};
}

Records HardcoreRecords(Setting& s)
{
    return {&s.storyModeScoresHardcore, &s.waveModeScoresHardcore, &s.waveModeScoreHardcore,
            &s.gunModeScoreHardcore, &s.meteorModeScoreHardcore};
}

void CopyRecords(Records const& from, Records const& to)
{
    *to.story = *from.story;
    *to.waves = *from.waves;
    *to.wave = *from.wave;
    *to.gun = *from.gun;
    *to.meteor = *from.meteor;
}

// A linear fade of `value` on the menu's manager, reporting to the menu. A fade of the other
// way that still runs is stopped first (its id cleared), so that two fades never write one
// value and the menu waits for no tween that will never end.
template <class Menu>
int Fade(Menu* menu, float& value, int& running, float from, float to)
{
    MenuSupport::StopTween(menu->actionManager, running);
    return menu->actionManager->AddAction(value, MenuSupport::Tween(0, 0, MenuSupport::kFadeTime, from, to), menu);
}

void FadeGameMenuIn(GameMenu* menu)
{
    menu->menuAlpha = 0.0f;
    menu->fadeInId = Fade(menu, menu->menuAlpha, menu->fadeOutId, 0.0f, 1.0f);
}

void FadeRevengeMenuOut(RevengeMenu* menu)
{
    menu->menuAlpha = 1.0f;
    menu->fadeOutId = Fade(menu, menu->menuAlpha, menu->fadeInId, 1.0f, 0.0f);
}

void Save(Setting* setting)
{
    if (setting != nullptr)
        setting->Save("setting.dat");
}

}  // namespace

PlayFlow::PlayFlow(Stage stage) : stage(std::move(stage)) {}

PlayFlow::~PlayFlow() = default;

void PlayFlow::Init()
{
    switchPending = false;
    resumeTimer = backToTitleTimer = playButtonTimer = revengeTimer = 0;
    goNext = false;
}

std::vector<int> PlayFlow::Notifications() const { return {NOTIFICATION_SLOW_MOTION}; }

bool PlayFlow::Notify(int id, void* data)
{
    if (id != NOTIFICATION_SLOW_MOTION)
        return false;
    if (data == nullptr)
        return true;
    // No pausing while the world crawls: the pause button comes back when it is over.
    const float frames = *static_cast<float*>(data);
    if (stage.slowMotion)
        stage.slowMotion->Action(frames, true);
    if (stage.actionBar != nullptr) {
        stage.actionBar->HidePlayAction(true);
        StartPlayButtonTimer(frames);
    }
    return true;
}

void PlayFlow::DidFinishAction(int id)
{
    if (id == 0)
        return;
    if (id == resumeTimer) {
        resumeTimer = 0;
        RunGame();
    } else if (id == revengeTimer) {
        revengeTimer = 0;
        OfferRevenge();
    } else if (id == backToTitleTimer) {
        backToTitleTimer = 0;
        BackToTitle();
    } else if (id == playButtonTimer) {
        playButtonTimer = 0;
        stage.actionBar->ShowPlayAction(true);
    }
}

// --- the mode asked for ---

void PlayFlow::RequestMode(ProcessMode mode)
{
    pendingMode = mode;
    switchPending = true;
}

bool PlayFlow::TakeModeRequest()
{
    const bool asked = switchPending;
    switchPending = false;
    return asked;
}

void PlayFlow::MapLoaded()
{
    // Also when the demo is on its way back after a story level.
    if (pendingMode == PROCESS_DEMO)
        switchPending = true;
    if (!goNext)
        return;
    goNext = false;
    switchPending = true;
    stage.scene->StopFilmCover(true);
    stage.actionBar->ShowPlayAction(true);
}

// --- the pause ---

void PlayFlow::PauseGame()
{
    GameProcess* process = Process();
    if (process == nullptr || !process->IsPausable() || GAME_CONTEXT == nullptr)
        return;
    MenuSupport::StopTween(stage.pauseProof, resumeTimer);
    GAME_CONTEXT->paused = true;
    stage.physics->enabled = false;
}

void PlayFlow::Resume()
{
    // The demo behind the title menu goes on at once, any fight a moment after the menus.
    MenuSupport::StopTween(stage.pauseProof, resumeTimer);
    if (pendingMode == PROCESS_DEMO) {
        RunGame();
        return;
    }
    resumeTimer = stage.pauseProof->AddItem(std::make_unique<ActionScheduleItem>(kResumeDelay, false), this);
}

void PlayFlow::RunGame()
{
    if (GAME_CONTEXT != nullptr)
        GAME_CONTEXT->paused = false;
    if (stage.physics)
        stage.physics->enabled = true;
}

void PlayFlow::FadeOverlayIn()
{
    stage.actionBar->overlayAlpha = 0.0f;
    MainActionMenu* bar = stage.actionBar;
    bar->fadeInId = Fade(bar, bar->overlayAlpha, bar->fadeOutId, 0.0f, 1.0f);
}

void PlayFlow::FadeOverlayOut()
{
    stage.actionBar->overlayAlpha = 1.0f;
    MainActionMenu* bar = stage.actionBar;
    bar->fadeOutId = Fade(bar, bar->overlayAlpha, bar->fadeInId, 1.0f, 0.0f);
}

void PlayFlow::PauseAction()
{
    Save(stage.setting);
    MainActionMenu* bar = stage.actionBar;
    // The overlay of a finished fight may be up already, its pause button given back by the end
    // of a slow motion: it stays where it stands, since fading in again from nothing would show
    // the revive offer under it through its buttons.
    const bool overlayUp =
        bar->shown && bar->fadeOutId == 0 && (bar->overlayAlpha > MenuSupport::kInvisible || bar->fadeInId != 0);
    stage.scene->StartFilmCover(true);
    bar->HidePlayAction(true);
    bar->shown = true;
    if (!overlayUp)
        FadeOverlayIn();
    PauseGame();
}

void PlayFlow::ResumeAction()
{
    stage.scene->StopFilmCover(true);
    stage.actionBar->ShowPlayAction(true);
    FadeOverlayOut();
    Resume();
}

void PlayFlow::RestartAction()
{
    stage.scene->StopFilmCover(true);
    FadeOverlayOut();
    stage.actionBar->HideNextButton(true);
    stage.actionBar->ShowPlayAction(true);
    // The same mode again, built at the next update, from the level's start rather than
    // where the fighter fell.
    pendingMode = stage.runningMode();
    switchPending = true;
    stage.placePlayerAtStart();
    MenuSupport::StopTween(stage.pauseProof, resumeTimer);
    RunGame();
}

// --- the title menu ---

ProcessMode PlayFlow::PlayModeProcess(int playMode) const
{
    switch (playMode) {
    case PLAY_MODE_PRACTICE: return PROCESS_PRACTICE;
    case PLAY_MODE_WAVES: return PROCESS_WAVES;
    case PLAY_MODE_SHOOTING: return PROCESS_SHOOTING;
    case PLAY_MODE_METEOR: return PROCESS_METEOR;
    case PLAY_MODE_LAN: return PROCESS_LAN;
    case PLAY_MODE_STORY: return PROCESS_STORY;
    // The demo is no game of its own: a plain mode.
    case PLAY_MODE_DEMO: return PROCESS_PLAIN;
    default: return pendingMode;
    }
}

void PlayFlow::GameMenuAction()
{
    // The title menu comes in from the left (its view is centred one screen to the right).
    stage.titleMenu->slideOffset.Set(WORLD_WIDTH, 0.0f);
    stage.titleMenu->shown = false;
    stage.titleMenu->menuAlpha = 0.0f;
    stage.titleMenu->Slide(b2Vec2(0.0f, 0.0f), true);
    stage.actionBar->HideNextButton(true);
    FadeOverlayOut();
    stage.actionBar->Slide(b2Vec2(-WORLD_WIDTH, 0.0f), true);
    stage.scene->StopFloating();
    StopFightTimers();
    stage.switchGame(PROCESS_DEMO);
    Resume();
}

void PlayFlow::PlayAction()
{
    // A build without the LAN lobby wired in has no LAN game to start: an empty field that
    // ignores every touch would be a dead end, so the entry only says what is coming.
    if (stage.setting != nullptr && stage.setting->selectedGame == PLAY_MODE_LAN && !GameModeMenu::LanPlayOpen()) {
        if (TOAST_MESSAGE != nullptr)
            TOAST_MESSAGE->ShowMessage(kLanComingText, 3.5f, b2Vec2(0.0f, 0.0f), 180.0f, 0.0f, true);
        return;
    }
    // The chosen map is still on its way.
    BattleScene* scene = stage.scene;
    if (scene == nullptr || scene->sceneMap == nullptr || scene->sceneMap->mapId != scene->nextMap)
        return;
    switchPending = true;
    pendingMode = PlayModeProcess(stage.setting != nullptr ? stage.setting->selectedGame : PLAY_MODE_PRACTICE);
    launchedStory = false;
    stage.scene->StopFilmCover(true);
    stage.titleMenu->menuAlpha = 1.0f;
    GameMenu* title = stage.titleMenu;
    title->fadeOutId = Fade(title, title->menuAlpha, title->fadeInId, 1.0f, 0.0f);
    // The action bar back in place at once: a slide that still runs would take it away again.
    MenuSupport::StopTween(stage.actionBar->actionManager, stage.actionBar->slideTweenId);
    stage.actionBar->slideOffset.SetZero();
    stage.actionBar->shown = true;
    stage.actionBar->ShowPlayAction(true);
    Resume();
}

void PlayFlow::DidSelectMap(SceneMapEnum map)
{
    if (stage.scene == nullptr || stage.scene->nextMap == map)
        return;
    if (stage.ships)
        stage.ships->RagdollJumpOut();
    stage.scene->ChangeMap(map, true);
}

void PlayFlow::SpeedModeAction(SpeedMode mode)
{
    if (stage.setting == nullptr || mode == stage.setting->selectedSpeedMode)
        return;
    const Records active = ActiveRecords(*stage.setting);
    Setting& s = *stage.setting;
    CopyRecords(active, s.selectedSpeedMode == SPEED_MODE_HARDCORE ? HardcoreRecords(s) : NormalRecords(s));
    s.selectedSpeedMode = mode;
    CopyRecords(mode == SPEED_MODE_HARDCORE ? HardcoreRecords(s) : NormalRecords(s), active);
    if (mode == SPEED_MODE_HARDCORE && stage.scene)
        stage.scene->hurtFlash += kHardcoreFlash;
    Save(stage.setting);
}

void PlayFlow::DoneTraining()
{
    if (stage.setting != nullptr && stage.setting->level == 0) {
        // A new player: the story is what comes next.
        stage.setting->level = 1;
        stage.setting->selectedGame = PLAY_MODE_STORY;
        stage.setting->Save("setting.dat");
        NativeUtils::RequestIDFA();
    } else {
        stage.actionBar->HidePlayAction(true);
    }
    // The mode strip shows the story that play will start, for a returning player too.
    stage.titleMenu->modeMenu->SelectMode(PLAY_MODE_STORY);
    if (stage.scene)
        stage.scene->StartFilmCover(true);
    stage.titleMenu->DidSelectMode(PLAY_MODE_STORY, false);
    stage.titleMenu->shown = true;
    stage.titleMenu->UpdateActionButtonPosition();
    FadeGameMenuIn(stage.titleMenu);
    stage.titleMenu->ProcessUpdate();
}

// --- the story's next level ---

void PlayFlow::GoNextAction()
{
    std::vector<int> const& scores = StoryRecords::Scores();
    const float ratio = std::min(1.0f, StoryRecords::Ratio(scores));
    const int stars = StoryRecords::StarsSum(scores);
    GameMapMenu* strip = stage.titleMenu->mapMenu;
    GameProgress* bar = stage.titleMenu->progress;
    auto current = std::find(strip->items.begin(), strip->items.end(), strip->currentItem);
    // A first win (the bar still behind the records) and a rank-up are shown on the title
    // menu; so is the end of the last level.
    const bool onward = current != strip->items.end() && current + 1 != strip->items.end() &&
                        bar->storyRatio >= ratio - kSameRatio && !bar->IsRankUp();
    if (onward) {
        GameMapItem* next = *(current + 1);
        strip->currentItem = next;
        launchedStory = false;
        strip->stripOffset -= next->mapPicture->position.x;
        strip->UpdateHorizonPosition();
        stage.titleMenu->DidScrollMap(strip->ScrollFraction(strip->stripOffset));
        // The mode starts again when the next map has loaded (MapLoaded).
        goNext = true;
        stage.actionBar->HideNextButton(true);
        stage.actionBar->HidePlayAction(true);
        if (stage.ships)
            stage.ships->RagdollJumpOut();
        stage.scene->ClearAllMessage(0.0f);
        stage.scene->StartFilmCover(true);
        stage.scene->ChangeMap(next->map, true);
        if (bar->starsSum < stars)
            bar->UpdateProgress();
        Save(stage.setting);
        return;
    }
    stage.titleMenu->slideOffset.SetZero();
    stage.titleMenu->shown = true;
    stage.titleMenu->menuAlpha = 1.0f;
    stage.titleMenu->UpdateActionButtonPosition();
    FadeGameMenuIn(stage.titleMenu);
    stage.titleMenu->ProcessUpdate();
    stage.actionBar->HideNextButton(true);
    FadeOverlayOut();
    stage.actionBar->slideOffset.Set(-WORLD_WIDTH, 0.0f);
    stage.actionBar->shown = false;
    stage.scene->StopFloating();
    stage.scene->StartFilmCover(true);
    StopFightTimers();
    if (stage.scene->sceneMap != nullptr && stage.scene->sceneMap->mapId == stage.scene->nextMap)
        stage.switchGame(PROCESS_DEMO);
    else
        pendingMode = PROCESS_DEMO;  // the demo starts when the map has loaded
}

int PlayFlow::StoryStage() const
{
    // A story started from the command line keeps the stage it was given until the title
    // menu chooses a level; then the level the map strip stands on is played, and recorded.
    GameMapItem const* item = stage.titleMenu != nullptr ? stage.titleMenu->mapMenu->currentItem : nullptr;
    const int maps = CONFIG != nullptr ? static_cast<int>(CONFIG->maps.size()) : 0;
    if (launchedStory || item == nullptr || maps <= 0)
        return LAUNCH_CHOICE.stage;
    return item->index / maps + 1;
}

// --- a lost fight ---

void PlayFlow::OfferRevenge()
{
    GameProcess* process = Process();
    const int lives = process != nullptr ? process->GetLifeCount() : 0;
    if (lives < 1) {
        GiveUpAction();
        return;
    }
    PauseGame();
    stage.revengeMenu->menuAlpha = 0.0f;
    stage.revengeMenu->lifeCount = lives;
    stage.revengeMenu->shown = true;
    RevengeMenu* menu = stage.revengeMenu;
    menu->fadeInId = Fade(menu, menu->menuAlpha, menu->fadeOutId, 0.0f, 1.0f);
}

void PlayFlow::GiveUpAction()
{
    GameProcess* process = Process();
    if (process != nullptr)
        process->GameOver();
    if (stage.slowMotion)
        stage.slowMotion->Stop();
    FadeRevengeMenuOut(stage.revengeMenu);
    RunGame();
    MenuSupport::StopTween(stage.screenManager, backToTitleTimer);
    backToTitleTimer =
        stage.screenManager->AddItem(std::make_unique<ActionScheduleItem>(kBackToTitleDelay, false), this);
}

void PlayFlow::BackToTitle()
{
    // The pause overlay over the finished fight: play again or go to the title menu, no tap
    // to go on.
    stage.actionBar->tapToResume = false;
    // A revive's slow motion may still be counting down to give the pause button back: over a
    // finished fight there is nothing to pause, and the button would stand on the overlay.
    MenuSupport::StopTween(stage.screenManager, playButtonTimer);
    stage.scene->StartFilmCover(true);
    stage.actionBar->overlayAlpha = 0.0f;
    stage.actionBar->shown = true;
    FadeOverlayIn();
}

void PlayFlow::DoRevenge()
{
    FadeRevengeMenuOut(stage.revengeMenu);
    if (stage.slowMotion)
        stage.slowMotion->Action(kRevengeTime, true);
    StartPlayButtonTimer(kRevengeTime);
    if (GameProcess* process = Process())
        process->DoRevenge();
    RunGame();
}

void PlayFlow::NoRevivalVideo()
{
    if (stage.actionBar == nullptr || (stage.actionBar->shown && !stage.actionBar->tapToResume))
        return;
    stage.actionBar->HidePlayAction(true);
    BackToTitle();
}

void PlayFlow::StartPlayButtonTimer(float frames)
{
    MenuSupport::StopTween(stage.screenManager, playButtonTimer);
    playButtonTimer = stage.screenManager->AddItem(std::make_unique<ActionScheduleItem>(frames, false), this);
}

void PlayFlow::StopFightTimers()
{
    // A slow motion's wait would bring the pause button back over the title menu.
    MenuSupport::StopTween(stage.screenManager, playButtonTimer);
    MenuSupport::StopTween(stage.screenManager, backToTitleTimer);
}
