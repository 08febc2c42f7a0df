#include "app/graphics/GameCustomImage.h"

#include "platform/RenderTexture.h"
#include "platform/Texture.h"

GameCustomImage::GameCustomImage(int width, int height) {
    spriteOwned = true;
    lazy = false;
    SetPixelSize(width, height);
    renderTarget = platform::RenderTexture::Create(width, height);
    if (renderTarget == nullptr || renderTarget->GetTexture() == nullptr) {
        return;
    }
    // The texture is the render texture's own; it is shared, so it is released once.
    texture2D = renderTarget->GetTexture();
    texture2D->SetAntiAliasParameters();
    textureName = static_cast<int32_t>(texture2D->Name());
    Changed();
}

GameCustomImage::~GameCustomImage() {
    texture2D.reset();
    renderTarget.reset();
}

bool GameCustomImage::IsCustomImage() {
    return true;
}
