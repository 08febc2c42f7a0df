/*
 * Helpers shared by widgets: a hit test for turned rectangles, sprite creation by image name, and
 * a pair of calls that switch the camera to an unzoomed view centred on the origin and back.
 * BeginScreenFixed needs a matching EndScreenFixed, which restores the camera the first one backed
 * up.
 */
#include "app/ui/WidgetSupport.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"

#include <cmath>
#include <vector>

bool WidgetSupport::InsideTurnedRectangle(b2Vec2 const& p, b2Vec2 const& centre, b2Vec2 const& size, float angle) {
    const b2Vec2 d = p - centre;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // d turned back into the rectangle's own axes.
    const float u = c * d.x + s * d.y;
    const float v = c * d.y - s * d.x;
    // The absolute value lets a negative size work like a positive one.
    const float hx = std::fabs(size.x) * 0.5f;
    const float hy = std::fabs(size.y) * 0.5f;
    return -hx < u && u < hx && -hy < v && v < hy;
}

GameSprite* WidgetSupport::MakeSprite(char const* name) {
    GameImage* image = nullptr;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->imageManager != nullptr) {
        image = GAME_CONTEXT->imageManager->FindImage(name);
    }
    // Without an image the caller still gets a sprite, which it can size, position and delete as
    // usual.
    if (image == nullptr) {
        return new GameSprite(std::vector<GameImage*>());
    }
    return new GameSprite(image);
}

void WidgetSupport::BeginScreenFixed(GameCamera* camera) {
    if (camera == nullptr) {
        return;
    }
    camera->BackupCamera();
    camera->zoom = 1.0f;
    camera->centre.SetZero();
    camera->UpdateCamera();
}

void WidgetSupport::EndScreenFixed(GameCamera* camera) {
    if (camera != nullptr) {
        camera->RestoreCamera();
    }
}
