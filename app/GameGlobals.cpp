#include "app/GameGlobals.h"

#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

float SCREEN_WIDTH = 0.0f;
float SCREEN_HEIGHT = 0.0f;
float WORLD_WIDTH = 0.0f;
float WORLD_HEIGHT = 0.0f;
float WORLD_SCALE = 1.0f;
float INVERT_WORLD_SCALE = 1.0f;
float DEVICE_DPI_RATIO = 1.0f;
float SAFE_AREA_TOP = 0.0f;
float SAFE_AREA_BOTTOM = 0.0f;
float SAFE_AREA_LEFT = 0.0f;
float SAFE_AREA_RIGHT = 0.0f;
float WORLD_SPEED_RATIO = 1.0f;

GameContext* GAME_CONTEXT = nullptr;
GameService* GAME_SERVICE = nullptr;

namespace {

// The dpi every length threshold of the game is tuned for.
constexpr int kReferenceDpi = 240;
// World units spanned by the shorter screen side before the HD factor.
constexpr float kShortSideUnits = 64.0f;

}  // namespace

void InitEnvironmentVariable(float screenWidth, float screenHeight, float* insets, int dpi)
{
    // The time, unless the run was started with a fixed seed.
    std::srand(platform::Engine::StartupSeed());

    SCREEN_WIDTH = screenWidth;
    SCREEN_HEIGHT = screenHeight;
    // A device that reports no dpi would otherwise give a ratio of 0, which turns every
    // finger movement into a swipe.
    if (dpi <= 0)
        dpi = kReferenceDpi;
    DEVICE_DPI_RATIO = std::sqrt(static_cast<float>(dpi) / kReferenceDpi);

    float width;
    float height;
    if (screenWidth > screenHeight) {
        width = screenWidth / screenHeight * kShortSideUnits;
        height = kShortSideUnits;
    } else {
        width = kShortSideUnits;
        height = screenHeight / screenWidth * kShortSideUnits;
    }
    const float k = std::max(1.0f, height / width * HD_RATIO);

    WORLD_SCALE = width / (WORLD_RATIO * screenWidth) * k;
    WORLD_WIDTH = width * k;
    WORLD_HEIGHT = height * k;

    const float pointToWorld = WORLD_RATIO * WORLD_SCALE;
    SAFE_AREA_TOP = insets[0] * pointToWorld;
    SAFE_AREA_BOTTOM = insets[1] * pointToWorld;
    SAFE_AREA_LEFT = insets[2] * pointToWorld;
    SAFE_AREA_RIGHT = insets[3] * pointToWorld;

    INVERT_WORLD_SCALE = 1.0f / WORLD_SCALE;
}
