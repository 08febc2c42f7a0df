#include "app/GameController.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/ScreenLoading.h"
#include "app/data/Setting.h"
#include "screens/ScreenMain.h"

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
        return new ScreenMain();
    case SCREEN_ID_LOADING:
    case SCREEN_ID_LOADING_FIRST:
        return new ScreenLoading();
    default:
        return nullptr;
    }
}
