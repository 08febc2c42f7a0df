#include "app/GameManager.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameService.h"
#include "app/graphics/GameCamera.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "platform/audio/AudioEngine.h"

GameManager::GameManager() = default;

GameManager::~GameManager()
{
    delete screen;
    screen = nullptr;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
        GAME_CONTEXT->notification->RemoveAllObservers(this);
}

void GameManager::ChangeScreen(int screenId, void* /*data*/)
{
    nextScreen = screenId;
    switchPending = true;
}

void GameManager::NotificationCallback(int id, void* /*data*/)
{
    const bool suspend = id == NATIVE_DID_PAUSE;
    if (suspend == suspended)
        return;
    suspended = suspend;
    if (suspended)
        platform::AudioEngine::PauseAll();
    else
        platform::AudioEngine::ResumeAll();
}

void GameManager::Init(GameContext* /*context*/) {}

GameScreen* GameManager::SwitchScreen(int /*screenId*/)
{
    return nullptr;
}

void GameManager::GameLoopProcess()
{
    GameContext* context = GAME_CONTEXT;

    context->BeginDrawingFrame();

    if (switchPending) {
        GameScreen* old = screen;
        if (old != nullptr) {
            old->EndScreen();
            screen = nullptr;
        }
        screen = SwitchScreen(nextScreen);
        context->ResetView();
        WORLD_SPEED_RATIO = 1.0f;
        if (screen != nullptr) {
            screen->delegate = this;
            screen->StartScreen();
        }
        // The old screen goes only after the new one has started, so that pictures and
        // sounds both use are not released and loaded again in between.
        delete old;
        switchPending = false;
    }

    if (screen != nullptr) {
        if (!suspended) {
            if (GAME_SERVICE != nullptr)
                GAME_SERVICE->Update();
            // Positions written by the touch callbacks since the last tick, in camera space.
            context->camera->UpdateCamera();
            screen->PreProcess();
            screen->Update();
            GameActionManager::Process();
        }
        context->PrepareScreenDraw();
        screen->Draw(context->graphic);
    }

    context->input->ResetInput();
}
