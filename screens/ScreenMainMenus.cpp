// The main screen's answers to the title menu: play, the map behind the menu, the difficulty,
// and the title menu's return after the tutorial.

#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/NativeUtils.h"
#include "app/data/Setting.h"
#include "app/ui/GameActionManager.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "scene/space/ShipController.h"
#include "screens/GameMenu.h"
#include "screens/GameModeMenu.h"
#include "screens/MenuSupport.h"

namespace {

// Frame units of the title menu's fades.
constexpr float kMenuFadeTime = 30.0f;
// How much the hardcore difficulty reddens the frame when chosen.
constexpr float kHardcoreFlash = 0.4f;

// One difficulty's records under its own keys.
struct Records {
    std::vector<int>* story;
    std::vector<int>* waves;
    int* wave;
    int* gun;
    int* meteor;
};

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

// A fade of the title menu's alpha on its own manager, reporting to it.
int FadeMenu(GameMenu* menu, float from, float to)
{
    return menu->actionManager->AddAction(menu->menuAlpha, MenuSupport::Tween(0, 0, kMenuFadeTime, from, to), menu);
}

}  // namespace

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
    case PLAY_MODE_DEMO: return static_cast<ProcessMode>(8);
    default: return processMode;
    }
}

void ScreenMain::PlayAction()
{
    // The chosen map is still on its way.
    if (scene == nullptr || scene->sceneMap == nullptr || scene->sceneMap->mapId != scene->nextMap)
        return;
    switchPending = true;
    pendingMode = PlayModeProcess(setting != nullptr ? setting->selectedGame : PLAY_MODE_PRACTICE);
    scene->StopFilmCover(true);
    gameMenu->fadeOutId = FadeMenu(gameMenu, 1.0f, 0.0f);
    // The action bar with its pause button comes in here once it exists.
    ResumeGame();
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
    Records active{&setting->storyModeScores, &setting->waveModeScores, &setting->waveModeScore,
                   &setting->gunModeScore, &setting->meteorModeScore};
    const Records kept = setting->selectedSpeedMode == SPEED_MODE_HARDCORE ? HardcoreRecords(*setting)
                                                                            : NormalRecords(*setting);
    *kept.story = *active.story;
    *kept.waves = *active.waves;
    *kept.wave = *active.wave;
    *kept.gun = *active.gun;
    *kept.meteor = *active.meteor;
    setting->selectedSpeedMode = mode;
    const Records taken = mode == SPEED_MODE_HARDCORE ? HardcoreRecords(*setting) : NormalRecords(*setting);
    *active.story = *taken.story;
    *active.waves = *taken.waves;
    *active.wave = *taken.wave;
    *active.gun = *taken.gun;
    *active.meteor = *taken.meteor;
    if (mode == SPEED_MODE_HARDCORE && scene)
        scene->hurtFlash += kHardcoreFlash;
    setting->Save("setting.dat");
}

void ScreenMain::DoneTraining()
{
    // The action bar's pause button goes here once it exists.
    if (setting != nullptr && setting->level == 0) {
        setting->level = 1;
        setting->selectedGame = PLAY_MODE_STORY;
        setting->Save("setting.dat");
        gameMenu->modeMenu->SelectMode(PLAY_MODE_STORY);
        NativeUtils::RequestIDFA();
    }
    if (scene)
        scene->StartFilmCover(true);
    gameMenu->DidSelectMode(PLAY_MODE_STORY, false);
    gameMenu->shown = true;
    gameMenu->UpdateActionButtonPosition();
    gameMenu->fadeInId = FadeMenu(gameMenu, 0.0f, 1.0f);
    gameMenu->ProcessUpdate();
}
