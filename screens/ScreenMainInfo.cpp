// The main screen's components: the play flow, the character-screen host and the menu host are
// made here, every component is initialised in the list's order, and the menus' requests of the
// play flow are passed on to it (the title menu makes its first choices before there is one).

#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "fighters/body/Ragdoll.h"
#include "modes/GameProcess.h"
#include "scene/BattleScene.h"
#include "screens/MenuHost.h"
#include "screens/character/CharacterScreenHost.h"
#include "screens/play/PlayFlow.h"
#include "screens/wallets/AdsPacing.h"

// The play flow, the character-screen host and the menu host, then every component's Init
// in the list's order; the screen hears their notifications.
void ScreenMain::StartComponents()
{
    PlayFlow::Stage flow;
    flow.setting = setting;
    flow.screenManager = actionManager;
    flow.pauseProof = pauseProofManager;
    flow.titleMenu = gameMenu;
    flow.actionBar = actionMenu;
    flow.revengeMenu = revengeMenu;
    flow.scene = scene.get();
    flow.physics = physics.get();
    flow.ships = shipController.get();
    flow.slowMotion = slowMotion.get();
    flow.process = [this] { return process; };
    flow.runningMode = [this] { return processMode; };
    flow.switchGame = [this](ProcessMode mode) { SwitchGame(mode); };
    flow.placePlayerAtStart = [this] { PlacePlayerAtStart(); };
    playFlow = std::make_unique<PlayFlow>(std::move(flow));

    CharacterScreenHost::Stage stage;
    stage.titleMenu = gameMenu;
    stage.actionBar = actionMenu;
    stage.player = [this] { return player; };
    stage.pause = [this] { playFlow->PauseGame(); };
    stage.resume = [this] { playFlow->Resume(); };
    stage.fadeOverlayOut = [this] { playFlow->FadeOverlayOut(); };
    stage.uncover = [this] {
        if (scene)
            scene->StopFilmCover(true);
    };
    stage.refreshMode = [this] {
        if (process != nullptr)
            process->Refresh();
    };
    characterHost = std::make_unique<CharacterScreenHost>(std::move(stage));
    StartMenuHost();
    // The play flow has no frame of its own; the menus take theirs with the input (inputPhase),
    // the ads pacing after the fight.
    components = {playFlow.get(), menuHost.get(), ads.get()};
    inputPhase = 2;
    for (ScreenComponent* component : components) {
        component->Init();
        if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
            for (int id : component->Notifications())
                GAME_CONTEXT->notification->AddObserver(this, id);
    }
}

void ScreenMain::InfoAction(void* sender) { characterHost->Open(sender); }

void ScreenMain::PlayAction()
{
    if (playFlow)
        playFlow->PlayAction();
}

void ScreenMain::DidSelectMap(SceneMapEnum map)
{
    if (playFlow)
        playFlow->DidSelectMap(map);
}

void ScreenMain::SpeedModeAction(SpeedMode mode)
{
    if (playFlow)
        playFlow->SpeedModeAction(mode);
}

void ScreenMain::PauseAction()
{
    if (playFlow)
        playFlow->PauseAction();
}

void ScreenMain::ResumeAction()
{
    if (playFlow)
        playFlow->ResumeAction();
}

void ScreenMain::RestartAction()
{
    if (playFlow)
        playFlow->RestartAction();
}

void ScreenMain::GameMenuAction()
{
    if (playFlow)
        playFlow->GameMenuAction();
}

void ScreenMain::GoNextAction()
{
    if (playFlow)
        playFlow->GoNextAction();
}

void ScreenMain::GiveUpAction()
{
    if (playFlow)
        playFlow->GiveUpAction();
}
