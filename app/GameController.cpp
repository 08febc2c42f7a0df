/*
 * Gives the manager's tick its concrete screens and the context its save data.
 */
#include "app/GameController.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/ScreenLoading.h"
#include "app/data/Setting.h"

#include <utility>

namespace {

std::function<GameScreen*()>& MainScreenMaker()
{
    // Built on first use, so a maker can be stored before any controller exists, whatever the
    // order of static initialisation.
    static std::function<GameScreen*()> maker;
    return maker;
}

}  // namespace

GameController::GameController()
{
    GAME_CONTEXT->notification->AddObserver(this, NATIVE_DID_PAUSE);
    GAME_CONTEXT->notification->AddObserver(this, NATIVE_DID_RESUME);
}

void GameController::Init(GameContext* context)
{
    context->setting = new Setting();
}

GameScreen* GameController::SwitchScreen(int screenId)
{
    switch (screenId) {
    case SCREEN_ID_MAIN:
        // Without a maker the result is null, and the tick then skips updating and drawing until
        // another switch brings a screen.
        return MainScreenMaker() ? MainScreenMaker()() : nullptr;
    case SCREEN_ID_LOADING:
    case SCREEN_ID_LOADING_FIRST:
        return new ScreenLoading();
    default:
        return nullptr;
    }
}

void GameController::SetMainScreenMaker(std::function<GameScreen*()> maker) { MainScreenMaker() = std::move(maker); }
