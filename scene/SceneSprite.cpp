/*
 * Gives scene objects their sprites from the context's image list, with a clear pixel standing in
 * when the lookup yields nothing, and can turn a sprite into a tiled one.
 */
#include "scene/SceneSprite.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"

#include <cstdint>

GameImage* FindSceneImage(char const* name)
{
    if (GAME_CONTEXT == nullptr || GAME_CONTEXT->imageManager == nullptr)
        return nullptr;
    return GAME_CONTEXT->imageManager->FindImage(name);
}

void TileSprite(GameSprite* sprite)
{
    sprite->tiling = true;
    sprite->tileSize = sprite->naturalSize;
    // Repeat is set on the images themselves, so another sprite holding the same image is affected
    // too.
    for (GameImage* frame : sprite->frames) {
        frame->repeat = true;
        frame->ApplyRepeatParameters();
    }
}

GameSprite* MakeClearSprite()
{
    // Four zero bytes are the single pixel of a 1 by 1 image.
    const uint8_t clear[4] = {0, 0, 0, 0};
    return new GameSprite(GameImage::FromPixels(reinterpret_cast<const char*>(clear), sizeof(clear), 1, 1));
}

GameSprite* MakeSceneSprite(char const* name)
{
    GameImage* image = FindSceneImage(name);
    return image != nullptr ? new GameSprite(image) : MakeClearSprite();
}
