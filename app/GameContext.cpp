#include "app/GameContext.h"

#include "app/GameNotification.h"
#include "app/graphics/GameCamera.h"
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
    camera = new GameCamera();
    notification = new GameNotification();
}

GameContext::~GameContext()
{
    delete input;
    input = nullptr;
    delete camera;
    camera = nullptr;
    delete notification;
    notification = nullptr;
}

void GameContext::InitContext()
{
    camera->input = input;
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

void GameContext::ReleaseIdleImages() {}

void GameContext::BeginDrawingFrame() {}

void GameContext::ResetView()
{
    camera->ResetCamera();
}

void GameContext::PrepareScreenDraw() {}
