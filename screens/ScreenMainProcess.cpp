// The main screen's side of the game modes: the standard plug-ins, the mode change and the
// callbacks a mode makes.

#include "screens/character/CharacterScreenHost.h"
#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/ui/ActionItemDef.h"
#include "app/ui/GameActionManager.h"
#include "app/data/Setting.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/RDControl.h"
#include "fighters/held/RDItem.h"
#include "fighters/physics/PhysicWorld.h"
#include "modes/AutoGame.h"
#include "modes/GameProcess.h"
#include "modes/PracticeGame.h"
#include "modes/StoryGame.h"
#include "modes/WavesGame.h"
#include "modes/meteor/MeteorGame.h"
#include "modes/shooting/ShootingGame.h"
#include "modes/training/TrainingGame.h"
#include "scene/BattleScene.h"
#include "screens/play/MainActionMenu.h"
#include "screens/play/PlayFlow.h"
#include "world_plugins/dismemberment/RDWPBleedingEffect.h"
#include "world_plugins/dismemberment/RDWPDeadEffect.h"
#include "world_plugins/hit/RDWPDizzyEffect.h"
#include "world_plugins/hit/RDWPExploreEffect.h"
#include "world_plugins/hit/RDWPFadingEffect.h"
#include "world_plugins/hit/RDWPFrozenEffect.h"
#include "world_plugins/hit/RDWPSmackEffect.h"
#include "world_plugins/hit/RDWPSmokeEffect.h"
#include "world_plugins/hit/RDWPSoundText.h"
#include "world_plugins/hit/RDWPStopMotion.h"
#include "world_plugins/hit/RDWPZapEffect.h"

#include <algorithm>

namespace {

// A mode change lets the old mode's fighters vanish one after another.
constexpr float kVanishGap = 12.0f;
// Frame units the camera eases to a new mode's zoom and view offset.
constexpr float kViewEaseTime = 10.0f;

std::function<GameProcess*()>& LanProcessMaker()
{
    static std::function<GameProcess*()> maker;
    return maker;
}

}  // namespace

void ScreenMain::SetLanProcessMaker(std::function<GameProcess*()> maker) { LanProcessMaker() = std::move(maker); }

// The standard plug-ins, in the order they hear every hit.
void ScreenMain::InstallPlugins()
{
    world->AddPlugin(std::make_unique<RDWPDeadEffect>())->SetGameSoundText(soundText.get());
    world->AddPlugin(std::make_unique<RDWPSmokeEffect>());
    world->AddPlugin(std::make_unique<RDWPSmackEffect>());
    world->AddPlugin(std::make_unique<RDWPDizzyEffect>());
    world->AddPlugin(std::make_unique<RDWPBleedingEffect>());
    world->AddPlugin(std::make_unique<RDWPZapEffect>());
    world->AddPlugin(std::make_unique<RDWPFrozenEffect>());
    world->AddPlugin(std::make_unique<RDWPFadingEffect>());
    world->AddPlugin(std::make_unique<RDWPExploreEffect>());
    stopMotion = world->AddPlugin(std::make_unique<RDWPStopMotion>());
    stopMotion->enabled = setting == nullptr || setting->shakingEffect;
}

GameProcess* ScreenMain::BuildProcess(ProcessMode mode)
{
    switch (mode) {
    case PROCESS_DEMO: return new AutoGame();
    case PROCESS_PRACTICE: return new PracticeGame();
    case PROCESS_TUTORIAL: return new TrainingGame();
    case PROCESS_SHOOTING: return new ShootingGame();
    case PROCESS_METEOR: return new MeteorGame();
    case PROCESS_WAVES: return new WavesGame();
    case PROCESS_STORY: return new StoryGame(playFlow->StoryStage());
    case PROCESS_LAN: return LanProcessMaker() ? LanProcessMaker()() : new GameProcess();
    default: return new GameProcess();
    }
}

// Every fighter but the player loses all health and vanishes, 12 frame units after the one
// before it in the world's list; the player drops what it holds; every loose item goes.
void ScreenMain::ClearShip()
{
    // The fighters lose all health so that they vanish one after another (the first in the
    // list at once) and the new mode never hears of them. Ships let their riders jump out
    // here once they exist.
    const std::vector<Ragdoll*> fighters = world->Ragdolls().ToVector();
    for (size_t i = 0; i < fighters.size(); ++i) {
        Ragdoll* fighter = fighters[i];
        if (fighter == player || fighter->bone == nullptr)
            continue;
        if (fighter->controlEnabled) {
            fighter->controlEnabled = false;
            if (fighter->control != nullptr) {
                fighter->bone->DisableAllAction();
                fighter->control->Reset();
            }
        }
        fighter->bone->Kill();
        fighter->bone->ResetHealth(0.0f);
        fighter->dyingTime = kVanishGap * static_cast<float>(i) - 2.0f;
        fighter->dyingCountdown = true;
    }
    if (player != nullptr) {
        player->TakeItem(nullptr, BODY_LEFT_HAND_BLOCK);
        player->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
    }
    for (RDItem* item : world->Items().ToVector())
        item->alive = false;
}

// Clears the battlefield, deletes the old mode, builds and starts the pending one and eases
// the camera to its zoom and view offset.
void ScreenMain::SwitchProcess()
{
    // An open weapon menu closes with what was bought saved before the counts change.
    ResumeWeaponAction();
    ClearShip();
    world->worldDelegate = nullptr;
    delete process;
    processMode = playFlow->GetPendingMode();
    process = BuildProcess(processMode);
    world->worldDelegate = process->WorldDelegate();
    process->processDelegate = this;
    process->physicWorld = physics.get();
    process->battleScene = scene.get();
    process->ragdollWorld = world.get();
    process->playerRagdoll = player;
    process->shipController = shipController.get();
    process->InitProcess();
    // The action bar offers the gem button only for a mode with gems to sell, the weapon
    // button where weapons may be used; the practice mode's weapons are endless.
    actionMenu->gemShown = !process->GetGems().empty();
    actionMenu->weaponShown = process->IsAllowWeapon();
    if (weaponMenu)
        weaponMenu->SetUnlimited(processMode == PROCESS_PRACTICE);
    actionManager->StopAction(zoomTween);
    actionManager->StopAction(offsetTween);
    ActionItemDef zoom;
    zoom.curve = 0;
    zoom.startValue = scene->zoom;
    zoom.endValue = process->GetViewZoom();
    zoom.duration = kViewEaseTime;
    zoomTween = actionManager->InterpolateValue(zoom, this);
    ActionItemDef offset;
    offset.curve = 1;
    offset.power = 2;
    offset.startValue = scene->bottomOffset;
    offset.endValue = process->GetViewOffset();
    offset.duration = kViewEaseTime;
    offsetTween = actionManager->InterpolateValue(offset, this);
}

void ScreenMain::DidFinishAction(int id)
{
    if (id == 0)
        return;
    if (id == zoomTween)
        zoomTween = 0;
    else if (id == offsetTween)
        offsetTween = 0;
}

void ScreenMain::ActionStateChange(int id, float value)
{
    if (id == 0)
        return;
    if (id == zoomTween) {
        scene->SetZoom(value);
        UpdateSceneCamera(false);
    } else if (id == offsetTween) {
        // The scene ignores 0 and below: an ease to 0 leaves the last positive offset.
        scene->SetOffset(value);
    }
}

float ScreenMain::GetResumeSpeed()
{
    const float modeSpeed = process != nullptr ? process->GetGameSpeed() : -1.0f;
    if (modeSpeed >= 0.0f)
        return modeSpeed;
    return setting != nullptr ? setting->speed : 1.0f;
}

void ScreenMain::ChangeGameSpeed(float speed)
{
    WORLD_SPEED_RATIO = speed;
    physics->speedFactor = speed;
    physics->stepTime = speed / 60.0f;
}

void ScreenMain::SwitchGame(ProcessMode mode)
{
    // The tutorial asking for the demo has been finished: the title menu comes back.
    if (processMode == PROCESS_TUTORIAL && mode == PROCESS_DEMO)
        playFlow->DoneTraining();
    playFlow->RequestMode(mode);
}

void ScreenMain::GameOver() {}

void ScreenMain::GameEnd()
{
    if (processMode == PROCESS_STORY)
        actionMenu->ShowNextButton(true);
}

// An open gem menu or quick weapon menu closes (what was bought saved), and the game resumes.
void ScreenMain::GameLost()
{
    ResumeGemAction();
    ResumeWeaponAction();
}

void ScreenMain::WeaponMenuAction()
{
    if (!weaponMenu || !scene)
        return;
    scene->StartFilmCover(true);
    actionMenu->HidePlayAction(true);
    weaponMenu->Show();
    // The LAN lobby cannot wait.
    if (processMode != PROCESS_LAN)
        playFlow->PauseGame();
}

void ScreenMain::ResumeWeaponAction()
{
    // Open or still fading in; a menu already fading out is left to finish.
    if (!weaponMenu || !weaponMenu->IsOpen())
        return;
    if (scene)
        scene->StopFilmCover(true);
    if (actionMenu != nullptr)
        actionMenu->ShowPlayAction(true);
    // Hide saves what was bought in the menu.
    weaponMenu->Hide();
    playFlow->Resume();
    if (characterHost)
        characterHost->Refresh();
    if (process != nullptr)
        process->Refresh();
}

void* ScreenMain::GetExtendVariable(ExtendVariable variable)
{
    switch (variable) {
    case EXTEND_ACTION_MENU: return static_cast<ActionBarButtons*>(actionMenu);
    case EXTEND_GAME_MENU: return gameMenu;
    case EXTEND_FILTER: return filterEffect;
    case EXTEND_SHOWN_WEAPON_MENU: return weaponMenu && weaponMenu->IsShown() ? weaponMenu.get() : nullptr;
    default: return nullptr;
    }
}

void ScreenMain::StopMotionAction()
{
    const bool on = !(setting != nullptr ? setting->shakingEffect : stopMotion->enabled);
    // Saved when the settings close.
    if (setting != nullptr)
        setting->shakingEffect = on;
    stopMotion->enabled = on;
    if (scene)
        scene->isShakingEnabled = on;
    if (!on)
        stopMotion->ClearWatchers();
}
