// The main screen's side of its menus: making them, their turn at input and drawing, the
// title menu's answers (play, the map behind the menu, the difficulty, the return after the
// tutorial) and the settings' actions.

#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/NativeUtils.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "app/ui/GameSlider.h"
#include "app/ui/LoadingIndicator.h"
#include "modes/GameProcess.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "scene/space/ShipController.h"
#include "screens/GameMenu.h"
#include "screens/GameModeMenu.h"
#include "screens/GemMenu.h"
#include "screens/MainActionMenu.h"
#include "screens/MenuSupport.h"
#include "screens/RateView.h"
#include "screens/RevengeMenu.h"
#include "screens/SettingMenu.h"
#include "store/CharacterInfo.h"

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

void ScreenMain::StartMenus()
{
    coinBag = new CoinBag(this);
    gemBag = new GemBag(this);
    COIN_BAG = coinBag;
    GEM_BAG = gemBag;
    // The bot picker comes after the settings once it exists.
    actionMenu = new MainActionMenu(this);
    gameMenu = new GameMenu(this);
    settingMenu = new SettingMenu(this);
    revengeMenu = new RevengeMenu(this);
    gemMenu = new GemMenu(this);
    weaponMenu = std::make_unique<QuickWeaponMenu>(this);
    rateView = new RateView();
    loadingIndicator = new LoadingIndicator(this);
    pendingReward = kRewardNone;
    rewardTimer = 0;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
        for (int id : {NOTIFICATION_REWARD_RECEIVED, NOTIFICATION_REWARDED_LOADED, NOTIFICATION_REWARDED_FAILED,
                       NOTIFICATION_WATCH_VIDEO})
            GAME_CONTEXT->notification->AddObserver(this, id);
}

void ScreenMain::DeleteMenus()
{
    delete loadingIndicator;
    loadingIndicator = nullptr;
    delete rateView;
    rateView = nullptr;
    // The weapon menu saves what it bought when it closes, through the wallets.
    weaponMenu.reset();
    delete gemMenu;
    gemMenu = nullptr;
    delete revengeMenu;
    revengeMenu = nullptr;
    delete settingMenu;
    settingMenu = nullptr;
    delete gameMenu;
    gameMenu = nullptr;
    delete actionMenu;
    actionMenu = nullptr;
    // Last: the menus draw and poll the wallets.
    if (COIN_BAG == coinBag)
        COIN_BAG = nullptr;
    if (GEM_BAG == gemBag)
        GEM_BAG = nullptr;
    delete coinBag;
    coinBag = nullptr;
    delete gemBag;
    gemBag = nullptr;
}

void ScreenMain::UpdateMenus()
{
    GameInput* input = GAME_CONTEXT != nullptr ? GAME_CONTEXT->input : nullptr;
    // The loading indicator is modal: a release anywhere gives up the wait, and while it is
    // up no menu or fighter sees finger 0.
    if (loadingIndicator != nullptr && loadingIndicator->visible && input != nullptr) {
        if (input->fingers[0].state == 2 && loadingIndicator->hideAction == 0) {
            CancelLoading();
            loadingIndicator->Hide();
        }
        input->fingers[0].state = 0;
    }
    // In the order they take input: rate view, title menu, character screen, settings,
    // revenge menu, gem menu, weapon menu, (bot picker), action bar.
    if (rateView != nullptr)
        rateView->Update();
    if (gameMenu != nullptr)
        gameMenu->Update();
    if (characterInfo != nullptr)
        characterInfo->Update();
    if (settingMenu != nullptr)
        settingMenu->Update();
    if (revengeMenu != nullptr)
        revengeMenu->Update();
    if (gemMenu != nullptr)
        gemMenu->Update();
    if (weaponMenu)
        weaponMenu->Update();
    if (actionMenu != nullptr)
        actionMenu->Update();
}

void ScreenMain::DrawMenus(GameGraphic* graphic)
{
    graphic->SetColor(GameColor());
    if (gemMenu != nullptr)
        gemMenu->Draw(graphic);
    if (weaponMenu)
        weaponMenu->Draw(graphic);
    if (revengeMenu != nullptr)
        revengeMenu->Draw(graphic);
    if (settingMenu != nullptr && settingMenu->shown)
        settingMenu->DrawMenu(graphic);
    if (rateView != nullptr)
        rateView->Draw(graphic);
    if (loadingIndicator != nullptr)
        loadingIndicator->Draw(graphic);
}

void ScreenMain::SettingAction(void* sender)
{
    settingMenu->opener = sender;
    // The title menu and the action bar slide down out of view here once they exist.
    // The panel comes down from above the view.
    settingMenu->slideOffset.Set(0.0f, -WORLD_HEIGHT);
    settingMenu->shown = false;
    settingMenu->menuAlpha = 0.0f;
    settingMenu->Slide(b2Vec2(0.0f, 0.0f), true);
    settingMenu->zoomSlider->SetValue(process->GetViewZoom());
    settingMenu->zoomFixed = process->IsFixZoom();
    settingMenu->speedSlider->SetValue(process->GetGameSpeed());
    settingMenu->speedFixed = process->IsFixSpeed();
}

void ScreenMain::DoneSettingAction()
{
    if (setting != nullptr)
        setting->Save("setting.dat");
    // Closing moves the panel back toward the menu that opened it: the title menu and the
    // action bar do this once they exist. Opened by anything else, Done only saves.
}

void ScreenMain::SoundAction()
{
    // Saved when the settings close.
    const bool on = setting != nullptr ? !setting->soundOn : false;
    if (setting != nullptr)
        setting->soundOn = on;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->SetSoundOn(on);
}

void ScreenMain::MusicAction()
{
    const bool on = setting != nullptr ? !setting->musicOn : false;
    if (setting != nullptr)
        setting->musicOn = on;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->SetMusicOn(on);
}

void ScreenMain::ChangeSpeedAction(float speed)
{
    gameSpeed = speed;
    ChangeGameSpeed(speed);
    if (setting != nullptr)
        setting->speed = speed;
    process->SetGameSpeed(speed);
}

void ScreenMain::ChangeZoomAction(float zoom)
{
    scene->SetZoom(zoom);
    UpdateSceneCamera(true);
    if (setting != nullptr)
        setting->zoom = zoom;
    process->SetGameZoom(zoom);
}

void ScreenMain::RateAction()
{
    if (setting != nullptr) {
        setting->rateCode = RateView::kRated;
        setting->Save("setting.dat");
    }
    NativeUtils::Rate();
}

void ScreenMain::GemMenuAction()
{
    scene->StartFilmCover(true);
    gemMenu->SetGems(process->GetGems());
    gemMenu->Show();
    if (processMode != PROCESS_LAN)
        PauseGame();
}

void ScreenMain::ResumeGemAction()
{
    if (!gemMenu->visible || gemMenu->hideTween != 0)
        return;
    scene->StopFilmCover(true);
    gemMenu->Hide();
    Resume();
}

void ScreenMain::GemAction(GemType gem, bool paid)
{
    selectedGem = gem;
    if (paid) {
        UseGem();
        return;
    }
    pendingReward = kRewardGem;
    RequestRewardedVideo();
}

void ScreenMain::UseGem()
{
    process->UseGem(selectedGem);
    ResumeGemAction();
}
