/*
 * Loads, shares and drops the texture behind a picture, and keeps its size, texture rectangle and
 * stamp in step. A listed picture starts with just a path and a size. LoadImage first drops
 * whatever is loaded, then tries the shared atlas page, and otherwise decodes the picture's own
 * file; once a listed picture is marked damaged it gets a checker instead. LeaveAtlas and
 * DropReference build on LoadImage and UnloadTexture, so the reset rules live in those two.
 */
#include "app/graphics/GameImage.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameAtlasPage.h"
#include "app/graphics/PixelBlockSwap.h"
#include "platform/Image.h"
#include "platform/Texture.h"

#include <atomic>
#include <cstdio>
#include <utility>

GameImage::GameImage(char const* path, char const* name, int width, int height, bool restore)
    : name(name != nullptr ? name : ""), lazy(true), path(path != nullptr ? path : ""), restoreOrder(restore) {
    SetPixelSize(width, height);
}

GameImage::GameImage(char const* path, char const* name, bool restore, bool keep)
    : name(name != nullptr ? name : ""), lazy(false), path(path != nullptr ? path : ""), restoreOrder(restore) {
    // The member is passed, not the parameter, because it is an empty string where the parameter
    // was null.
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
    texture2D = platform::Texture::FromRGBA(width, height, reinterpret_cast<const uint8_t*>(pixels));
    if (texture2D != nullptr) {
        textureName = static_cast<int32_t>(texture2D->Name());
    }
    // SetPixelSize already took a stamp, but before the texture existed; this one covers the
    // texture.
    Changed();
}

GameImage* GameImage::FromPixels(char const* pixels, std::size_t length, int width, int height) {
    if (pixels == nullptr || width < 1 || height < 1 || width > kMaxRawPixelSide || height > kMaxRawPixelSide) {
        return nullptr;
    }
    // Widened before multiplying, and compared exactly because the constructor is given no length
    // to check: a 2 x 3 picture must bring 24 bytes.
    if (length != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        return nullptr;
    }
    return new GameImage(pixels, width, height);
}

GameImage::~GameImage() = default;

uint64_t GameImage::NextStamp() {
    static std::atomic<uint64_t> last{0};
    // The counter is shared by all images, which makes stamps unique across them. fetch_add
    // returns the old value, so the first stamp is 1. Relaxed order is enough, as nothing but the
    // number itself is shared.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool GameImage::IsCustomImage() {
    return false;
}

void GameImage::SetPixelSize(int width, int height) {
    pixelWidth = width;
    pixelHeight = height;
    worldSize.Set(width * WORLD_RATIO, height * WORLD_RATIO);
    Changed();
}

namespace {

// What a damaged listed picture shows instead: a magenta and black checker that stands out
// without hiding the scene.
std::shared_ptr<platform::Texture> StandInTexture() {
    constexpr int kSide = 8;
    uint8_t rgba[kSide * kSide * 4];
    for (int i = 0; i < kSide * kSide; ++i) {
        // Squares of 4 x 4 pixels: column 4 of row 0 sums to 1 and is black, column 4 of row 4
        // sums to 2 and is magenta.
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
    // Whatever it ends in, the texture was dropped first (UnloadTexture changes the stamp), and
    // nothing is drawn before it returns.
    UnloadTexture();
    if (filePath == nullptr) {
        return false;
    }
    // A lazy listed picture on an atlas page shares the page's texture unless it repeats (which
    // needs a texture of its own) or its pixels are wanted (they are those of its own file).
    if (!damaged && lazy && !repeat && !keep && atlasPage != nullptr && filePath == path && LoadFromAtlas()) {
        return true;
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
        // Must happen before the texture is made, so that the upload and any kept pixels both have
        // the restored order.
        PixelBlockSwap::Apply(image->Pixels().data(), image->Pixels().size(), image->Width(), image->Height());
    }
    // Pixels nobody reads again go to the texture without a copy.
    texture2D = keep ? platform::Texture::FromImage(*image) : platform::Texture::FromImage(std::move(*image));
    if (texture2D == nullptr) {
        return false;
    }
    textureName = static_cast<int32_t>(texture2D->Name());
    if (repeat) {
        // UnloadTexture has cleared fromAtlas by now, so the LeaveAtlas inside drops the page at
        // most and does not start another load.
        ApplyRepeatParameters();
    }
    if (keep) {
        decoded = std::move(image);
        // Points into the image that decoded owns, so it is valid until UnloadTexture resets both.
        pixels = decoded->Data();
        pixelBytes = static_cast<int32_t>(decoded->DataLength());
    }
    return true;
}

bool GameImage::LoadFromAtlas() {
    std::shared_ptr<platform::Texture> page = atlasPage->Acquire();
    if (page == nullptr) {
        // Giving up the slot sends this load and later ones straight to the picture's own file.
        atlasPage.reset();
        return false;
    }
    const int pageWidth = page->PixelWidth();
    const int pageHeight = page->PixelHeight();
    if (pixelWidth <= 0 || pixelHeight <= 0 || atlasX < 0 || atlasY < 0 || atlasX + pixelWidth > pageWidth ||
        atlasY + pixelHeight > pageHeight) {
        // An index that does not match its page: the picture's own file still does.
        std::fprintf(stderr, "tamberk_game: the picture %s does not lie inside the atlas %s\n", name.c_str(),
                     atlasPage->Path().c_str());
        atlasPage.reset();
        return false;
    }
    texture2D = std::move(page);
    textureName = static_cast<int32_t>(texture2D->Name());
    fromAtlas = true;
    // Pixels become fractions of the page: a 64 x 32 picture at (512, 128) on a 1024 x 512 page
    // gets 0.5, 0.25, 0.5625 and 0.3125.
    texRect[0] = static_cast<float>(atlasX) / pageWidth;
    texRect[1] = static_cast<float>(atlasY) / pageHeight;
    texRect[2] = static_cast<float>(atlasX + pixelWidth) / pageWidth;
    texRect[3] = static_cast<float>(atlasY + pixelHeight) / pageHeight;
    Changed();
    return true;
}

// Loads nothing: a texture already loaded stays in use, and the slot counts from the next
// LoadImage.
void GameImage::SetAtlasSlot(std::shared_ptr<GameAtlasPage> page, int x, int y) {
    atlasPage = std::move(page);
    atlasX = x;
    atlasY = y;
    Changed();
}

void GameImage::LeaveAtlas() {
    if (atlasPage == nullptr) {
        return;
    }
    // Asked before the reset, because DrawnFromAtlas is false without a page.
    const bool loaded = DrawnFromAtlas();
    atlasPage.reset();
    if (loaded) {
        // LoadImage sets idleFrames to 0 through UnloadTexture; putting the count back keeps a
        // picture in use from looking idle after the switch.
        const int32_t idle = idleFrames;
        LoadImage(path.c_str(), restoreOrder, false);
        idleFrames = idle;
    }
}

void GameImage::UnloadTexture() {
    // The rectangle goes back to the whole texture, as the next one may be the picture's own file
    // instead of a page.
    fromAtlas = false;
    texRect[0] = 0.0f;
    texRect[1] = 0.0f;
    texRect[2] = 1.0f;
    texRect[3] = 1.0f;
    decoded.reset();
    pixels = nullptr;
    pixelBytes = 0;
    texture2D.reset();
    textureName = -1;
    idleFrames = 0;
    Changed();
}

void GameImage::DropReference() {
    if (refCount > 1) {
        --refCount;
        return;
    }
    // Also reached with a count of 0, so an extra call cannot make it negative.
    refCount = 0;
    if (lazy && HasTexture()) {
        UnloadTexture();
    }
}

void GameImage::ApplyRepeatParameters() {
    // The page is shared: wrapping it would change every other picture on it.
    LeaveAtlas();
    if (texture2D != nullptr) {
        texture2D->SetParameters(platform::TextureFilter::Linear, platform::TextureWrap::Repeat);
    }
}
