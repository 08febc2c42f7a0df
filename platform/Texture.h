#pragma once

#include "platform/Image.h"
#include "platform/Types.h"

#include <memory>
#include <string>

namespace platform {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

// A texture in GPU memory. Pixels are premultiplied at upload (blending is ONE, ONE_MINUS_SRC_ALPHA);
// the caller's pixels stay straight. Row 0 of the source (its top) is at v = 0. Freed when the last
// shared_ptr goes.
class Texture {
public:
    // Uploads a decoded image; the image stays as it is. Null for an empty image.
    static std::shared_ptr<Texture> FromImage(const Image& image);
    // Uploads a decoded image the caller is done with: its pixels are premultiplied in place
    // and freed, no copy is made, and the image is left empty. Null for an empty image.
    static std::shared_ptr<Texture> FromImage(Image&& image);
    // Uploads width x height RGBA pixels, straight alpha, top row first. Null for bad sizes.
    static std::shared_ptr<Texture> FromRGBA(int width, int height, const uint8_t* rgba);
    // Decodes and uploads a PNG file (see Image::DecodeFile). Null when it cannot be read.
    static std::shared_ptr<Texture> FromFile(const std::string& path);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Replaces the width x height pixels at (x, y) (from the top left) with straight RGBA pixels,
    // top row first. False when the rectangle does not lie inside the texture.
    bool Update(int x, int y, int width, int height, const uint8_t* rgba);
    // The same for a rectangle that nothing has drawn from yet (a fresh cell of an atlas): what
    // is already queued goes on batching past the change.
    bool Fill(int x, int y, int width, int height, const uint8_t* rgba);
    // Gives the texture new storage of width x height straight RGBA pixels, top row first, with
    // the same filtering and wrapping; the object (and every pointer to it) stays, its Name()
    // changes. Strips queued with the old storage are drawn from it first. False (the texture as it
    // was) when the backend refuses.
    bool Replace(int width, int height, const uint8_t* rgba);
    // Sets filtering and wrapping. Repeat wants power-of-two sizes on GL ES 2.
    void SetParameters(TextureFilter filter, TextureWrap wrap);
    // Linear filtering, clamped edges: for render targets drawn scaled.
    void SetAntiAliasParameters() { SetParameters(TextureFilter::Linear, TextureWrap::Clamp); }

    // The backend's name for it (non-zero for a live texture).
    unsigned Name() const { return name_; }
    // The size in points (= pixels).
    Size ContentSize() const { return Size{float(width_), float(height_)}; }
    int PixelWidth() const { return width_; }
    int PixelHeight() const { return height_; }
    TextureFilter Filter() const { return filter_; }
    TextureWrap Wrap() const { return wrap_; }
    // True for the texture of a render texture, whose v = 0 is its bottom row.
    bool IsRenderTarget() const { return renderTarget_; }
    // True when every pixel uploaded has full alpha (never for a render texture's): drawn in an
    // opaque colour it hides whatever lies under it.
    bool Opaque() const { return opaque_; }

private:
    friend class RenderTexture;
    Texture(unsigned name, int width, int height, bool renderTarget);
    // Makes the texture of width x height premultiplied pixels. Null when the backend refuses.
    static std::shared_ptr<Texture> Upload(int width, int height, const uint8_t* premultiplied, bool opaque);
    bool Write(int x, int y, int width, int height, const uint8_t* rgba, bool unread);

    unsigned name_ = 0;
    int width_ = 0;
    int height_ = 0;
    TextureFilter filter_ = TextureFilter::Linear;
    TextureWrap wrap_ = TextureWrap::Clamp;
    bool renderTarget_ = false;
    bool opaque_ = false;
};

}  // namespace platform
