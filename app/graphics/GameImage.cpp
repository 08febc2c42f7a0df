#include "app/graphics/GameImage.h"

#include "app/GameGlobals.h"
#include "app/graphics/PixelBlockSwap.h"
#include "platform/Image.h"
#include "platform/Texture.h"

#include <cstdio>
#include <utility>

GameImage::GameImage(char const* path, char const* name, int width, int height, bool restore)
    : name(name != nullptr ? name : ""), lazy(true), path(path != nullptr ? path : ""), restoreOrder(restore) {
    SetPixelSize(width, height);
}

GameImage::GameImage(char const* path, char const* name, bool restore, bool keep)
    : name(name != nullptr ? name : ""), lazy(false), path(path != nullptr ? path : ""), restoreOrder(restore) {
    if (LoadImage(this->path.c_str(), restore, keep)) {
        const platform::Size size = texture2D->ContentSize();
        SetPixelSize(static_cast<int>(size.width), static_cast<int>(size.height));
    }
}

GameImage::GameImage(char const* pixels, int width, int height) : spriteOwned(true), lazy(false) {
    if (pixels == nullptr || width < 1 || height < 1 || width > kMaxRawPixelSide || height > kMaxRawPixelSide) {
        return;
    }
    SetPixelSize(width, height);
    platform::Image image;
    if (!image.InitWithRGBA(width, height, reinterpret_cast<const uint8_t*>(pixels))) {
        return;
    }
    texture2D = platform::Texture::FromImage(image);
    if (texture2D != nullptr) {
        textureName = static_cast<int32_t>(texture2D->Name());
    }
}

GameImage* GameImage::FromPixels(char const* pixels, std::size_t length, int width, int height) {
    if (pixels == nullptr || width < 1 || height < 1 || width > kMaxRawPixelSide || height > kMaxRawPixelSide) {
        return nullptr;
    }
    if (length != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        return nullptr;
    }
    return new GameImage(pixels, width, height);
}

GameImage::~GameImage() = default;

bool GameImage::IsCustomImage() {
    return false;
}

void GameImage::SetPixelSize(int width, int height) {
    pixelWidth = width;
    pixelHeight = height;
    worldSize.Set(width * WORLD_RATIO, height * WORLD_RATIO);
}

namespace {

// What a damaged listed picture shows instead: a magenta and black checker that stands out
// without hiding the scene.
std::shared_ptr<platform::Texture> StandInTexture() {
    constexpr int kSide = 8;
    uint8_t rgba[kSide * kSide * 4];
    for (int i = 0; i < kSide * kSide; ++i) {
        const bool light = ((i % kSide) / 4 + (i / kSide) / 4) % 2 == 0;
        rgba[i * 4 + 0] = light ? 255 : 0;
        rgba[i * 4 + 1] = 0;
        rgba[i * 4 + 2] = light ? 255 : 0;
        rgba[i * 4 + 3] = 160;
    }
    platform::Image image;
    if (!image.InitWithRGBA(kSide, kSide, rgba)) return nullptr;
    return platform::Texture::FromImage(image);
}

}  // namespace

bool GameImage::LoadImage(char const* filePath, bool restore, bool keep) {
    UnloadTexture();
    if (filePath == nullptr) {
        return false;
    }
    if (damaged) {
        if (lazy) {
            texture2D = StandInTexture();
            textureName = texture2D != nullptr ? static_cast<int32_t>(texture2D->Name()) : -1;
        }
        return false;
    }
    auto image = std::make_unique<platform::Image>();
    // A listed picture is never larger than the list says: a bigger header is damage.
    const bool listed = lazy && pixelWidth > 0 && pixelHeight > 0;
    const bool ok = listed ? image->DecodeFile(filePath, pixelWidth, pixelHeight) : image->DecodeFile(filePath);
    if (!ok || image->IsEmpty()) {
        std::fprintf(stderr, "tamberk_game: the picture %s cannot be used: %s\n", filePath, image->Error().c_str());
        damaged = true;
        if (lazy) {
            LoadImage(filePath, restore, keep);
        }
        return false;
    }
    if (restore) {
        PixelBlockSwap::Apply(image->Pixels().data(), image->Pixels().size(), image->Width(), image->Height());
    }
    texture2D = platform::Texture::FromImage(*image);
    if (texture2D == nullptr) {
        return false;
    }
    textureName = static_cast<int32_t>(texture2D->Name());
    if (repeat) {
        ApplyRepeatParameters();
    }
    if (keep) {
        decoded = std::move(image);
        pixels = decoded->Data();
        pixelBytes = static_cast<int32_t>(decoded->DataLength());
    }
    return true;
}

void GameImage::UnloadTexture() {
    decoded.reset();
    pixels = nullptr;
    pixelBytes = 0;
    texture2D.reset();
    textureName = -1;
    idleFrames = 0;
}

void GameImage::DropReference() {
    if (refCount > 1) {
        --refCount;
        return;
    }
    refCount = 0;
    if (lazy && HasTexture()) {
        UnloadTexture();
    }
}

void GameImage::ApplyRepeatParameters() {
    if (texture2D != nullptr) {
        texture2D->SetParameters(platform::TextureFilter::Linear, platform::TextureWrap::Repeat);
    }
}
