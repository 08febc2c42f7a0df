#pragma once

#include <box2d/b2_math.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameAtlasPage;

namespace platform {
class Image;
class Texture;
}  // namespace platform

// A named picture with its pixel size and its size in world units (pixels * WORLD_RATIO).
// Listed images are lazy: they load on first draw and drop their texture when not drawn for
// 10 updates or when their last sprite lets go. Images loaded at once keep their texture.
class GameImage {
public:
    // The largest width and height accepted for a picture made from raw pixels.
    static constexpr int kMaxRawPixelSide = 1024;

    // A lazy image of the image list: nothing is loaded until it is first drawn.
    GameImage(char const* path, char const* name, int width, int height, bool restore);

    // Loads `path` at once (restoring the stored pixel order when `restore`, keeping the
    // decoded pixels when `keep`); the pixel size is the picture's. A picture that cannot be
    // decoded leaves the image without texture (textureName -1) and of size 0.
    GameImage(char const* path, char const* name, bool restore, bool keep);

    // An image of raw RGBA pixels (8 bits a channel, straight alpha, top row first),
    // width * height * 4 bytes. Owned by the sprite that shows it. Sizes outside 1..1024 give
    // an image without texture; prefer FromPixels, which also checks the byte count.
    GameImage(char const* pixels, int width, int height);

    // An image of raw pixels received from elsewhere (a peer), or null unless
    // 1 <= width, height <= 1024 and `length` is exactly width * height * 4.
    static GameImage* FromPixels(char const* pixels, std::size_t length, int width, int height);

    virtual ~GameImage();
    GameImage(const GameImage&) = delete;
    GameImage& operator=(const GameImage&) = delete;

    // False here; true for render targets, which are stored upside down.
    virtual bool IsCustomImage();

    // Decodes `path` and makes its texture, replacing any loaded one. `restore` undoes the
    // asset pixel-block swap; `keep` keeps the decoded pixels readable in `pixels`. False
    // (and no texture) when the file cannot be decoded, or, for a listed picture, when its
    // header is larger than the listed size; a listed picture then gets the stand-in.
    bool LoadImage(char const* path, bool restore, bool keep);

    // Drops the texture and the kept pixels; a lazy image loads again on its next draw.
    void UnloadTexture();

    // A sprite lets go of the image: one reference less; at the last one a lazy image drops
    // its texture. Not for sprite-owned images, which their sprite deletes.
    void DropReference();

    // Linear filtering with repeat wrapping on the loaded texture, if any. A picture drawn from
    // an atlas page leaves it first for its own file: repetition needs a texture of its own.
    void ApplyRepeatParameters();

    // Places a listed picture at (x, y) of an atlas page: from then on it is drawn from the page
    // unless it repeats, keeps its pixels, or the page cannot be used.
    void SetAtlasSlot(std::shared_ptr<GameAtlasPage> page, int x, int y);

    // Goes back to the picture's own file for good, reloading at once when a texture is loaded.
    void LeaveAtlas();

    // True while the loaded texture is an atlas page shared with other pictures.
    bool DrawnFromAtlas() const { return HasTexture() && atlasPage != nullptr && fromAtlas; }

    // True while a texture is loaded.
    bool HasTexture() const { return textureName != -1; }

    // Changes whenever anything a drawn quad of the picture is made from may have changed: its
    // rectangle, pixel size, texture (loaded, dropped or replaced) or shown parts. Never the same
    // for two images or two states of one image in a run, so a quad kept with a stamp is still
    // the picture's while its stamp is. Every method that writes those fields calls Changed; so
    // must anyone else who writes them.
    uint64_t Stamp() const { return stamp_; }
    void Changed() { stamp_ = NextStamp(); }

    // GL name of the texture; -1 while none is loaded.
    int32_t textureName = -1;
    // Belongs to the one sprite that shows it (raw pixels, render targets): deleted by it.
    bool spriteOwned = false;
    b2Vec2 worldSize{0.0f, 0.0f};
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    // Lookup name as written in the image list; empty for unnamed images.
    std::string name;
    // The decoded picture, kept only when asked for.
    std::unique_ptr<platform::Image> decoded;
    // The texture.
    std::shared_ptr<platform::Texture> texture2D;
    // The kept RGBA pixels (straight alpha, top row first), or null.
    const uint8_t* pixels = nullptr;
    int32_t pixelBytes = 0;
    // Number of sprites that hold the image.
    int32_t refCount = 0;
    // Loaded on first draw, released when idle or unreferenced.
    bool lazy = false;
    // The file to load from.
    std::string path;
    // The file's pixels are stored block-swapped (asset pictures).
    bool restoreOrder = false;
    // After every (re)load the texture gets linear filtering and repeat wrapping.
    bool repeat = false;
    // The file could not be decoded: it was named on stderr once, and from then on a
    // stand-in picture is drawn instead of decoding it again at every draw.
    bool damaged = false;
    // Set to 10 by every draw, counted down once per engine update.
    int32_t idleFrames = 0;
    // The atlas page the picture lies on (null for none) and its top-left pixel there.
    std::shared_ptr<GameAtlasPage> atlasPage;
    int32_t atlasX = 0;
    int32_t atlasY = 0;
    // The picture's rectangle in its texture's coordinates: u and v of the top-left and of the
    // bottom-right corner (the whole texture unless drawn from an atlas page).
    float texRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // The parts of the picture that show anything, from the atlas index: x, y, width and height
    // in its own pixels from the top left, four numbers a part. Outside them every pixel is
    // transparent, so an upright draw queues only them; empty: the whole picture.
    std::vector<int32_t> shownParts;

protected:
    static uint64_t NextStamp();
    uint64_t stamp_ = NextStamp();
    // Whether texture2D is the atlas page's.
    bool fromAtlas = false;
    // Takes the atlas page's texture; false (nothing changed) when the page cannot be used or
    // the picture does not lie inside it.
    bool LoadFromAtlas();

    // An empty image for derived kinds that make their texture themselves.
    GameImage() = default;
    void SetPixelSize(int width, int height);
};
