// The main screen's side of the game modes: the standard plug-ins, the mode change, the
// callbacks a mode makes and the pause.

#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameService.h"
#include "app/InterstitialAdsItem.h"
#include "app/NativeUtils.h"
#include "app/data/Setting.h"
#include "fighters/PhysicWorld.h"
#include "fighters/RDBone.h"
#include "fighters/RDControl.h"
#include "fighters/Ragdoll.h"
#include "fighters/RagdollWorld.h"
#include "items/RDItem.h"
#include "modes/ArenaGame.h"
#include "modes/AutoGame.h"
#include "modes/GameProcess.h"
#include "scene/BattleScene.h"
#include "world_plugins/RDWPBleedingEffect.h"
#include "world_plugins/RDWPDeadEffect.h"
#include "world_plugins/RDWPDizzyEffect.h"
#include "world_plugins/RDWPExploreEffect.h"
#include "world_plugins/RDWPFadingEffect.h"
#include "world_plugins/RDWPFrozenEffect.h"
#include "world_plugins/RDWPSmackEffect.h"
#include "world_plugins/RDWPSmokeEffect.h"
#include "world_plugins/RDWPSoundText.h"
#include "world_plugins/RDWPStopMotion.h"
#include "world_plugins/RDWPZapEffect.h"

#include <algorithm>

namespace {

// Interstitials only come after the first few levels.
constexpr int kAdsFromLevel = 3;
// A mode change lets the old mode's fighters vanish one after another.
constexpr float kVanishGap = 12.0f;

Setting* Saved() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

void SaveSettings()
{
    if (Setting* setting = Saved())
        setting->Save("setting.dat");
}

}  // namespace

void ScreenMain::InstallPlugins()
{
    auto* dead = new RDWPDeadEffect();
    world->AddPlugin(dead);
    dead->SetGameSoundText(soundText.get());
    world->AddPlugin(new RDWPSmokeEffect());
    world->AddPlugin(new RDWPSmackEffect());
    world->AddPlugin(new RDWPDizzyEffect());
    world->AddPlugin(new RDWPBleedingEffect());
    world->AddPlugin(new RDWPZapEffect());
    world->AddPlugin(new RDWPFrozenEffect());
    world->AddPlugin(new RDWPFadingEffect());
    world->AddPlugin(new RDWPExploreEffect());
    stopMotion = new RDWPStopMotion();
    world->AddPlugin(stopMotion);
    // Every start switches the shaking effects, hit stop among them, on.
    if (Setting* setting = Saved())
        setting->shakingEffect = true;
    stopMotion->enabled = true;
}

GameProcess* ScreenMain::BuildProcess(ProcessMode mode)
{
    switch (mode) {
    case PROCESS_DEMO: return new AutoGame();
    case PROCESS_PRACTICE: return new ArenaGame(arenaPaths, groundArea);
    default: return new GameProcess();
    }
}

void ScreenMain::SwitchProcess()
{
    switchPending = false;
    SaveSettings();
    // The old mode's fighters lose all health so that they vanish one after another and the
    // new mode never hears of them; the player keeps nothing in its hands.
    for (size_t i = 0; i < world->ragdolls.size(); ++i) {
        Ragdoll* fighter = world->ragdolls[i];
        if (fighter == player || fighter->bone == nullptr)
            continue;
        if (fighter->controlEnabled) {
            fighter->controlEnabled = false;
            fighter->bone->DisableAllAction();
            if (fighter->control != nullptr)
                fighter->control->Reset();
        }
        fighter->bone->health = fighter->bone->maxHealth = 0.0f;
        fighter->bone->DisableAllAction();
        fighter->dyingCountdown = true;
        fighter->dyingTime = kVanishGap * static_cast<float>(i) - 2.0f;
    }
    if (player != nullptr) {
        player->TakeItem(nullptr, BODY_LEFT_HAND_BLOCK);
        player->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
    }
    for (RDItem* item : world->items)
        item->alive = false;

    delete process;
    processMode = pendingMode;
    process = BuildProcess(processMode);
    process->processDelegate = this;
    process->physicWorld = physics.get();
    process->ragdollWorld = world.get();
    process->playerRagdoll = player;
    process->battleScene = scene.get();
    process->shipController = shipController.get();
    process->InitProcess();
    // The gem and weapon buttons, and the eased zoom and view offset, wait for the action bar
    // and the battle scene.
    if (processMode != PROCESS_DEMO && IsRelaxTime()) {
        ShowInterstitial();
        relaxTimer = 0.0f;
    }
}

void ScreenMain::ChangeGameSpeed(float speed)
{
    WORLD_SPEED_RATIO = speed;
    physics->speedFactor = speed;
    physics->stepTime = speed / 60.0f;
}

void ScreenMain::SwitchGame(ProcessMode mode)
{
    // The tutorial asking for the demo has been finished; the title menu opens once it exists.
    Setting* setting = Saved();
    if (processMode == PROCESS_TUTORIAL && mode == PROCESS_DEMO && setting != nullptr && setting->level == 0)
        setting->level = 1;
    pendingMode = mode;
    switchPending = true;
}

void ScreenMain::GameOver() {}

// The action bar's Next button of the story mode and the gem and weapon menus that close
// before a revive offer come with the menus.
void ScreenMain::GameEnd() {}
void ScreenMain::GameLost() {}

bool ScreenMain::IsRelaxTime()
{
    Setting* setting = Saved();
    AdsService* ads = GAME_SERVICE != nullptr ? GAME_SERVICE->ads : nullptr;
    if (setting == nullptr || setting->level <= kAdsFromLevel || relaxTimer < kRelaxLimit || ads == nullptr ||
        !ads->ready)
        return false;
    InterstitialAdsItem* interstitial = ads->interstitial;
    if (interstitial->loaded)
        return true;
    if (!interstitial->loading) {
        interstitial->loading = true;
        NativeUtils::LoadInterstitial();
    }
    return false;
}

void ScreenMain::DelayAds(float frames) { relaxTimer = std::min(relaxTimer, kRelaxLimit) - frames; }

void ScreenMain::ShowInterstitial()
{
    AdsService* ads = GAME_SERVICE != nullptr ? GAME_SERVICE->ads : nullptr;
    if (ads == nullptr || !ads->interstitial->loaded)
        return;
    ads->interstitial->loaded = false;
    NativeUtils::ShowInterstitial();
}

// The action bar, the title menu and the filter effect come with the menus and the scene.
void* ScreenMain::GetExtendVariable(ExtendVariable /*variable*/) { return nullptr; }

void ScreenMain::StopMotionAction()
{
    Setting* setting = Saved();
    const bool on = !(setting != nullptr ? setting->shakingEffect : stopMotion->enabled);
    if (setting != nullptr) {
        setting->shakingEffect = on;
        SaveSettings();
    }
    stopMotion->enabled = on;
    if (scene)
        scene->isShakingEnabled = on;
    if (!on)
        stopMotion->ClearWatchers();
}

void ScreenMain::PauseGame()
{
    if (process == nullptr || !process->IsPausable() || GAME_CONTEXT == nullptr)
        return;
    GAME_CONTEXT->paused = true;
    physics->enabled = false;
    resumeTimer = 0.0f;
}

void ScreenMain::ResumeGame()
{
    if (GAME_CONTEXT == nullptr || !GAME_CONTEXT->paused)
        return;
    if (processMode == PROCESS_DEMO) {
        GAME_CONTEXT->paused = false;
        physics->enabled = true;
        return;
    }
    resumeTimer = kResumeDelay;
}
