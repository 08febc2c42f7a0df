// The main screen's components: the character-screen host and the menu host are made here,
// and every component is initialised in the list's order.

#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "fighters/body/Ragdoll.h"
#include "modes/GameProcess.h"
#include "scene/BattleScene.h"
#include "screens/MenuHost.h"
#include "screens/character/CharacterScreenHost.h"
#include "screens/wallets/AdsPacing.h"

void ScreenMain::StartComponents()
{
    CharacterScreenHost::Stage stage;
    stage.titleMenu = gameMenu;
    stage.actionBar = actionMenu;
    stage.player = [this] { return player; };
    stage.pause = [this] { PauseGame(); };
    stage.resume = [this] { Resume(); };
    stage.fadeOverlayOut = [this] { FadeOverlayOut(); };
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
    // The menus take their frame with the input (inputPhase), the ads pacing after the fight.
    components = {menuHost.get(), ads.get()};
    inputPhase = 1;
    for (ScreenComponent* component : components) {
        component->Init();
        if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
            for (int id : component->Notifications())
                GAME_CONTEXT->notification->AddObserver(this, id);
    }
}

void ScreenMain::InfoAction(void* sender) { characterHost->Open(sender); }
