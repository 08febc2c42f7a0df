#include "app/GameContext.h"

#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/NativeUtils.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/ui/GameInput.h"

#include <cmath>

namespace {

// Frames per second that one frame unit stands for.
constexpr float kFrameUnitsPerSecond = 60.0f;
// Frame times summed in float fall a hair short of a whole second (sixty times 1/60 s
// gives 0.99999994); without this slack the count would take one frame too many and a
// device at exactly 60 frames a second would play slower for a whole second.
constexpr float kSecondSlack = 1e-4f;

}  // namespace

GameContext::GameContext()
{
    input = new GameInput();
    graphic = new GameGraphic();
    camera = new GameCamera();
    soundManager = new GameSoundManager();
    imageManager = new GameImageManager();
    notification = new GameNotification();
    NativeUtils::RegisterCallback(notification);
}

GameContext::~GameContext()
{
    delete setting;
    setting = nullptr;
    delete input;
    input = nullptr;
    delete graphic;
    graphic = nullptr;
    delete camera;
    camera = nullptr;
    delete soundManager;
    soundManager = nullptr;
    delete imageManager;
    imageManager = nullptr;
    // The Java side may still call back from its own thread: it must not reach a deleted
    // centre.
    NativeUtils::RegisterCallback(nullptr);
    delete notification;
    notification = nullptr;
}

void GameContext::InitContext()
{
    soundManager->LoadPreloadList();
    imageManager->LoadAllImageInfo();
    imageManager->LoadPreloadList();
    camera->input = input;
    camera->screenWidth = static_cast<int>(SCREEN_WIDTH);
    camera->screenHeight = static_cast<int>(SCREEN_HEIGHT);
    graphic->BindCamera(camera);
    camera->ResetCamera();
}

void GameContext::MeasureFrameTime(float dt)
{
    frameTime = dt;
    secondTimer += dt;
    frameCounter += 1;
    if (secondTimer >= 1.0f - kSecondSlack) {
        const float f = kFrameUnitsPerSecond / static_cast<float>(frameCounter);
        frameFactor = f > 1.0f ? 1.0f : f;
        secondTimer -= std::floor(secondTimer + kSecondSlack);
        if (secondTimer < 0.0f)
            secondTimer = 0.0f;
        frameCounter = 0;
    }
}

void GameContext::ReleaseIdleImages()
{
    imageManager->ReleaseIdleImages();
}

void GameContext::BeginDrawingFrame()
{
    graphic->BeginFrame();
}

void GameContext::ResetView()
{
    camera->ResetCamera();
    graphic->ResetColors();
}

void GameContext::PrepareScreenDraw()
{
    graphic->SetColor(GameColor());
}
