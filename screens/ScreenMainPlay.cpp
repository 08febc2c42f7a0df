// The main screen's play flow: playing from the title menu, pausing and going on, playing
// again, going back to the title menu, the next story level, giving up or taking revenge
// after a lost fight, the map behind the title menu, the difficulty and the end of the
// tutorial. A pause is the game context's paused flag and the physics world's running flag,
// always changed together.

#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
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

namespace {

// Frame units from giving up to the pause overlay without its tap to resume.
constexpr float kBackToTitleDelay = 120.0f;
// A revival plays in slow motion for this long (less the 60 of easing back), and the pause
// button comes back when it is over.
constexpr float kRevengeTime = 500.0f;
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

// --- the pause ---

void ScreenMain::PauseGame()
{
    if (process == nullptr || !process->IsPausable() || GAME_CONTEXT == nullptr)
        return;
    MenuSupport::StopTween(pauseProofManager, resumeTimer);
    GAME_CONTEXT->paused = true;
    physics->enabled = false;
}

void ScreenMain::Resume()
{
    // The demo behind the title menu goes on at once, any fight a moment after the menus.
    MenuSupport::StopTween(pauseProofManager, resumeTimer);
    if (pendingMode == PROCESS_DEMO) {
        RunGame();
        return;
    }
    resumeTimer = pauseProofManager->AddItem(new ActionScheduleItem(kResumeDelay, false), this);
}

void ScreenMain::RunGame()
{
    if (GAME_CONTEXT != nullptr)
        GAME_CONTEXT->paused = false;
    if (physics)
        physics->enabled = true;
}

void ScreenMain::FadeOverlayIn()
{
    actionMenu->overlayAlpha = 0.0f;
    actionMenu->fadeInId = Fade(actionMenu, actionMenu->overlayAlpha, actionMenu->fadeOutId, 0.0f, 1.0f);
}

void ScreenMain::FadeOverlayOut()
{
    actionMenu->overlayAlpha = 1.0f;
    actionMenu->fadeOutId = Fade(actionMenu, actionMenu->overlayAlpha, actionMenu->fadeInId, 1.0f, 0.0f);
}

void ScreenMain::PauseAction()
{
    Save(setting);
    scene->StartFilmCover(true);
    actionMenu->HidePlayAction(true);
    actionMenu->shown = true;
    FadeOverlayIn();
    PauseGame();
}

void ScreenMain::ResumeAction()
{
    scene->StopFilmCover(true);
    actionMenu->ShowPlayAction(true);
    FadeOverlayOut();
    Resume();
}

void ScreenMain::RestartAction()
{
    scene->StopFilmCover(true);
    FadeOverlayOut();
    actionMenu->HideNextButton(true);
    actionMenu->ShowPlayAction(true);
    // The same mode again, built at the next update, from the level's start rather than
    // where the fighter fell.
    pendingMode = processMode;
    switchPending = true;
    PlacePlayerAtStart();
    MenuSupport::StopTween(pauseProofManager, resumeTimer);
    RunGame();
}

// --- the title menu ---

ProcessMode ScreenMain::PlayModeProcess(int playMode) const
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

void ScreenMain::GameMenuAction()
{
    // The title menu comes in from the left (its view is centred one screen to the right).
    gameMenu->slideOffset.Set(WORLD_WIDTH, 0.0f);
    gameMenu->shown = false;
    gameMenu->menuAlpha = 0.0f;
    gameMenu->Slide(b2Vec2(0.0f, 0.0f), true);
    actionMenu->HideNextButton(true);
    FadeOverlayOut();
    actionMenu->Slide(b2Vec2(-WORLD_WIDTH, 0.0f), true);
    scene->StopFloating();
    StopFightTimers();
    SwitchGame(PROCESS_DEMO);
    Resume();
}

void ScreenMain::PlayAction()
{
    // There is no LAN game to start yet: an empty field that ignores every touch would be a
    // dead end, so the entry only says what is coming.
    if (setting != nullptr && setting->selectedGame == PLAY_MODE_LAN) {
        if (TOAST_MESSAGE != nullptr)
            TOAST_MESSAGE->ShowMessage(kLanComingText, 3.5f, b2Vec2(0.0f, 0.0f), 180.0f, 0.0f, true);
        return;
    }
    // The chosen map is still on its way.
    if (scene == nullptr || scene->sceneMap == nullptr || scene->sceneMap->mapId != scene->nextMap)
        return;
    switchPending = true;
    pendingMode = PlayModeProcess(setting != nullptr ? setting->selectedGame : PLAY_MODE_PRACTICE);
    launchedStory = false;
    scene->StopFilmCover(true);
    gameMenu->menuAlpha = 1.0f;
    gameMenu->fadeOutId = Fade(gameMenu, gameMenu->menuAlpha, gameMenu->fadeInId, 1.0f, 0.0f);
    // The action bar back in place at once: a slide that still runs would take it away again.
    MenuSupport::StopTween(actionMenu->actionManager, actionMenu->slideTweenId);
    actionMenu->slideOffset.SetZero();
    actionMenu->shown = true;
    actionMenu->ShowPlayAction(true);
    Resume();
}

void ScreenMain::DidSelectMap(SceneMapEnum map)
{
    if (scene == nullptr || scene->nextMap == map)
        return;
    if (shipController)
        shipController->RagdollJumpOut();
    scene->ChangeMap(map, true);
}

void ScreenMain::SpeedModeAction(SpeedMode mode)
{
    if (setting == nullptr || mode == setting->selectedSpeedMode)
        return;
    const Records active = ActiveRecords(*setting);
    CopyRecords(active, setting->selectedSpeedMode == SPEED_MODE_HARDCORE ? HardcoreRecords(*setting)
                                                                           : NormalRecords(*setting));
    setting->selectedSpeedMode = mode;
    CopyRecords(mode == SPEED_MODE_HARDCORE ? HardcoreRecords(*setting) : NormalRecords(*setting), active);
    if (mode == SPEED_MODE_HARDCORE && scene)
        scene->hurtFlash += kHardcoreFlash;
    Save(setting);
}

void ScreenMain::DoneTraining()
{
    if (setting != nullptr && setting->level == 0) {
        // A new player: the story is what comes next.
        setting->level = 1;
        setting->selectedGame = PLAY_MODE_STORY;
        setting->Save("setting.dat");
        NativeUtils::RequestIDFA();
    } else {
        actionMenu->HidePlayAction(true);
    }
    // The mode strip shows the story that play will start, for a returning player too.
    gameMenu->modeMenu->SelectMode(PLAY_MODE_STORY);
    if (scene)
        scene->StartFilmCover(true);
    gameMenu->DidSelectMode(PLAY_MODE_STORY, false);
    gameMenu->shown = true;
    gameMenu->UpdateActionButtonPosition();
    FadeGameMenuIn(gameMenu);
    gameMenu->ProcessUpdate();
}

// --- the story's next level ---

void ScreenMain::GoNextAction()
{
    std::vector<int> const& scores = StoryRecords::Scores();
    const float ratio = std::min(1.0f, StoryRecords::Ratio(scores));
    const int stars = StoryRecords::StarsSum(scores);
    GameMapMenu* strip = gameMenu->mapMenu;
    GameProgress* bar = gameMenu->progress;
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
        gameMenu->DidScrollMap(strip->ScrollFraction(strip->stripOffset));
        // The mode starts again when the next map has loaded (DidLoadMap).
        goNext = true;
        actionMenu->HideNextButton(true);
        actionMenu->HidePlayAction(true);
        if (shipController)
            shipController->RagdollJumpOut();
        scene->ClearAllMessage(0.0f);
        scene->StartFilmCover(true);
        scene->ChangeMap(next->map, true);
        if (bar->starsSum < stars)
            bar->UpdateProgress();
        Save(setting);
        return;
    }
    gameMenu->slideOffset.SetZero();
    gameMenu->shown = true;
    gameMenu->menuAlpha = 1.0f;
    gameMenu->UpdateActionButtonPosition();
    FadeGameMenuIn(gameMenu);
    gameMenu->ProcessUpdate();
    actionMenu->HideNextButton(true);
    FadeOverlayOut();
    actionMenu->slideOffset.Set(-WORLD_WIDTH, 0.0f);
    actionMenu->shown = false;
    scene->StopFloating();
    scene->StartFilmCover(true);
    StopFightTimers();
    if (scene->sceneMap != nullptr && scene->sceneMap->mapId == scene->nextMap)
        SwitchGame(PROCESS_DEMO);
    else
        pendingMode = PROCESS_DEMO;  // the demo starts when the map has loaded
}

void ScreenMain::GoNextLoaded()
{
    if (!goNext)
        return;
    goNext = false;
    switchPending = true;
    scene->StopFilmCover(true);
    actionMenu->ShowPlayAction(true);
}

int ScreenMain::StoryStage() const
{
    // A story started from the command line keeps the stage it was given until the title
    // menu chooses a level; then the level the map strip stands on is played, and recorded.
    GameMapItem const* item = gameMenu != nullptr ? gameMenu->mapMenu->currentItem : nullptr;
    const int maps = CONFIG != nullptr ? static_cast<int>(CONFIG->maps.size()) : 0;
    if (launchedStory || item == nullptr || maps <= 0)
        return LAUNCH_CHOICE.stage;
    return item->index / maps + 1;
}

// --- a lost fight ---

void ScreenMain::OfferRevenge()
{
    const int lives = process != nullptr ? process->GetLifeCount() : 0;
    if (lives < 1) {
        GiveUpAction();
        return;
    }
    PauseGame();
    revengeMenu->menuAlpha = 0.0f;
    revengeMenu->lifeCount = lives;
    revengeMenu->shown = true;
    revengeMenu->fadeInId = Fade(revengeMenu, revengeMenu->menuAlpha, revengeMenu->fadeOutId, 0.0f, 1.0f);
}

void ScreenMain::GiveUpAction()
{
    if (process != nullptr)
        process->GameOver();
    if (slowMotion)
        slowMotion->Stop();
    FadeRevengeMenuOut(revengeMenu);
    RunGame();
    MenuSupport::StopTween(actionManager, backToTitleTimer);
    backToTitleTimer = actionManager->AddItem(new ActionScheduleItem(kBackToTitleDelay, false), this);
}

void ScreenMain::BackToTitle()
{
    // The pause overlay over the finished fight: play again or go to the title menu, no tap
    // to go on.
    actionMenu->tapToResume = false;
    scene->StartFilmCover(true);
    actionMenu->overlayAlpha = 0.0f;
    actionMenu->shown = true;
    FadeOverlayIn();
}

void ScreenMain::DoRevenge()
{
    FadeRevengeMenuOut(revengeMenu);
    if (slowMotion)
        slowMotion->Action(kRevengeTime, true);
    StartPlayButtonTimer(kRevengeTime);
    if (process != nullptr)
        process->DoRevenge();
    RunGame();
}

void ScreenMain::StartPlayButtonTimer(float frames)
{
    MenuSupport::StopTween(actionManager, playButtonTimer);
    playButtonTimer = actionManager->AddItem(new ActionScheduleItem(frames, false), this);
}

void ScreenMain::StopFightTimers()
{
    // A slow motion's wait would bring the pause button back over the title menu.
    MenuSupport::StopTween(actionManager, playButtonTimer);
    MenuSupport::StopTween(actionManager, backToTitleTimer);
}

bool ScreenMain::PlayFlowTimer(int id)
{
    if (id == 0)
        return false;
    if (id == revengeTimer) {
        revengeTimer = 0;
        OfferRevenge();
    } else if (id == backToTitleTimer) {
        backToTitleTimer = 0;
        BackToTitle();
    } else if (id == playButtonTimer) {
        playButtonTimer = 0;
        actionMenu->ShowPlayAction(true);
    } else {
        return false;
    }
    return true;
}
