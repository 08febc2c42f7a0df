#include "modes/shared/ArcadeSupport.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"

#include <cstdio>
#include <vector>

namespace arcade {

std::unique_ptr<GameSprite> MakeSprite(char const* name)
{
    GameImage* image = nullptr;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->imageManager != nullptr)
        image = GAME_CONTEXT->imageManager->FindImage(name);
    return image != nullptr ? std::make_unique<GameSprite>(image) : std::make_unique<GameSprite>(std::vector<GameImage*>());
}

void PlaySound(char const* name)
{
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound(name, 1.0f, false);
}

float FrameFactor() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f; }

bool Paused() { return GAME_CONTEXT != nullptr && GAME_CONTEXT->paused; }

void FormatClock(int seconds, char* out, int size)
{
    if (seconds < 0)
        seconds = 0;
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    std::snprintf(out, static_cast<size_t>(size), "%s%d : %s%d", seconds <= 599 ? "0" : "", minutes,
                  rest < 10 ? "0" : "", rest);
}

}  // namespace arcade
