#pragma once

#include "app/graphics/GameImage.h"

#include <memory>

namespace platform {
class RenderTexture;
}

// A render target the game draws into (through GameGraphic::PushTarget/PopTarget) and then
// draws like any picture. Stored upside down, which the drawing layer accounts for. Owned by
// the sprite that shows it.
class GameCustomImage : public GameImage {
public:
    // A target of width x height pixels; world size = pixels * WORLD_RATIO. Without a target
    // (bad size, no backend) the image has no texture and draws nothing.
    GameCustomImage(int width, int height);
    ~GameCustomImage() override;

    // True: a render target.
    bool IsCustomImage() override;

    // The engine render texture; null when it could not be made.
    std::shared_ptr<platform::RenderTexture> renderTarget;
};
