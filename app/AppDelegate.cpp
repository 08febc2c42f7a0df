/*
 * Brings up the window and the game's scene, then translates the application's life cycle into
 * engine calls and notifications. The game learns of background, foreground and quit through the
 * notification centre alone.
 */
#include "app/AppDelegate.h"

#include "app/EntryGameScene.h"
#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "platform/Director.h"
#include "platform/GLView.h"
#include "platform/audio/AudioEngine.h"

namespace {

const char* const kWindowName = "TamberkGame";
// The visible size is the design size, without borders.
constexpr int kResolutionNoBorder = 1;

}  // namespace

void AppDelegate::ConfigureContext(platform::ContextAttributes& attributes)
{
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    attributes.multisampling = 0;
}

bool AppDelegate::OnLaunch()
{
    platform::Director& director = platform::Director::Get();
    // A view the director already has is kept; only a failed creation ends the launch with false.
    if (director.GetView() == nullptr) {
        platform::GLView* view = platform::GLView::Create(kWindowName);
        if (view == nullptr)
            return false;
        director.SetView(view);
    }
    director.SetProjection2D();
    director.SetDepthTest(false);

    const platform::Size visible = director.VisibleSize();
    director.GetView()->SetDesignResolution(visible.width, visible.height, kResolutionNoBorder);

    director.RunWithScene(EntryGameScene::CreateScene());
    return true;
}

void AppDelegate::OnEnterBackground()
{
    platform::Director::Get().StopAnimation();
    platform::AudioEngine::PauseAll();
    // The context is null until the scene's layer has started. Posting also makes the centre
    // inactive, so ids the Java side sends from now on stay queued.
    if (GAME_CONTEXT != nullptr)
        GAME_CONTEXT->notification->PostNotification(NOTIFICATION_ENTER_BACKGROUND, nullptr);
}

void AppDelegate::OnQuit()
{
    // PostNotification calls its observer directly, so a save made there has finished when this
    // returns.
    if (GAME_CONTEXT != nullptr)
        GAME_CONTEXT->notification->PostNotification(NOTIFICATION_ENTER_BACKGROUND, nullptr);
}

void AppDelegate::OnEnterForeground()
{
    platform::Director::Get().StartAnimation();
    platform::AudioEngine::ResumeAll();
    // The centre is active again before its observer runs; ids queued meanwhile go out with the
    // next FlushNativeCallback.
    if (GAME_CONTEXT != nullptr)
        GAME_CONTEXT->notification->PostNotification(NOTIFICATION_ENTER_FOREGROUND, nullptr);
}
