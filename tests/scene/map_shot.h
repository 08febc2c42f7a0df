#pragma once

#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "platform/RenderTexture.h"
#include "scene/SceneMap.h"

// Draws both passes of `map` in the current camera over black into a width x height picture
// and saves it as `file` in the writable folder; false when no picture could be made or saved.
inline bool ShootMap(SceneMap* map, GameGraphic* graphic, int width, int height, const char* file)
{
    GameCustomImage target(width, height);
    if (target.renderTarget == nullptr)
        return false;
    graphic->BeginFrame();
    graphic->PushTarget(&target, GameColor(0.0f, 0.0f, 0.0f, 1.0f));
    map->DrawBackground(graphic);
    map->DrawForceground(graphic);
    graphic->PopTarget();
    return target.renderTarget->SaveToFile(file);
}
