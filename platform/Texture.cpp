#include "platform/Texture.h"

#include "platform/Engine.h"
#include "platform/backend/Backend.h"

#include <utility>
#include <vector>

namespace platform {

namespace {

// Colour times alpha, rounded, in place: the form the blend function ONE, ONE_MINUS_SRC_ALPHA
// expects. Returns whether every pixel has full alpha.
bool Premultiply(uint8_t* rgba, size_t count) {
    bool opaque = true;
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = &rgba[i * 4];
        const unsigned a = p[3];
        if (a == 255) continue;
        opaque = false;
        for (int c = 0; c < 3; ++c) p[c] = uint8_t((p[c] * a + 127) / 255);
    }
    return opaque;
}

// A premultiplied copy of the caller's straight pixels, which stay as they are.
std::vector<uint8_t> Premultiplied(int width, int height, const uint8_t* rgba, bool& opaque) {
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> out(rgba, rgba + count * 4);
    opaque = Premultiply(out.data(), count);
    return out;
}

}  // namespace

std::shared_ptr<Texture> Texture::FromImage(const Image& image) {
    if (image.IsEmpty()) return nullptr;
    return FromRGBA(image.Width(), image.Height(), image.Data());
}

std::shared_ptr<Texture> Texture::FromImage(Image&& image) {
    if (image.IsEmpty()) return nullptr;
    // The decoded pixels are premultiplied where they lie and let go once the driver has its
    // copy: a page of 2048 x 3870 is then in memory twice while it loads, not three times.
    const int width = image.Width();
    const int height = image.Height();
    std::vector<uint8_t> pixels = std::move(image.Pixels());
    image = Image();
    const bool opaque = Premultiply(pixels.data(), pixels.size() / 4);
    return Upload(width, height, pixels.data(), opaque);
}

std::shared_ptr<Texture> Texture::FromRGBA(int width, int height, const uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0) return nullptr;
    bool opaque = false;
    const std::vector<uint8_t> premultiplied = Premultiplied(width, height, rgba, opaque);
    return Upload(width, height, premultiplied.data(), opaque);
}

std::shared_ptr<Texture> Texture::Upload(int width, int height, const uint8_t* premultiplied, bool opaque) {
    Engine* engine = Engine::Current();
    if (!engine || !premultiplied || width <= 0 || height <= 0) return nullptr;
    const unsigned name = engine->GetBackend().CreateTexture(width, height, premultiplied);
    if (name == 0) return nullptr;
    std::shared_ptr<Texture> texture(new Texture(name, width, height, false));
    texture->opaque_ = opaque;
    NoteDrawSetupChange();
    texture->SetParameters(TextureFilter::Linear, TextureWrap::Clamp);
    return texture;
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
    Image image;
    if (!image.DecodeFile(path)) return nullptr;
    return FromImage(std::move(image));
}

Texture::Texture(unsigned name, int width, int height, bool renderTarget)
    : name_(name), width_(width), height_(height), renderTarget_(renderTarget) {
    // It may stand where a deleted texture stood, with another name.
    NoteDrawSetupChange();
}

Texture::~Texture() {
    // A render target's texture belongs to its target, which deletes both together.
    Engine* engine = Engine::Current();
    if (!renderTarget_ && name_ != 0 && engine) engine->GetBackend().DeleteTexture(name_);
}

bool Texture::Update(int x, int y, int width, int height, const uint8_t* rgba) {
    return Write(x, y, width, height, rgba, false);
}

bool Texture::Fill(int x, int y, int width, int height, const uint8_t* rgba) {
    return Write(x, y, width, height, rgba, true);
}

bool Texture::Write(int x, int y, int width, int height, const uint8_t* rgba, bool unread) {
    Engine* engine = Engine::Current();
    if (!engine || name_ == 0 || renderTarget_ || !rgba || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        x + width > width_ || y + height > height_) {
        return false;
    }
    bool opaque = false;
    const std::vector<uint8_t> premultiplied = Premultiplied(width, height, rgba, opaque);
    if (!engine->GetBackend().UpdateTexture(name_, x, y, width, height, premultiplied.data(), unread)) return false;
    if (opaque_ && !opaque) {
        opaque_ = false;
        NoteDrawSetupChange();
    }
    return true;
}

bool Texture::Replace(int width, int height, const uint8_t* rgba) {
    Engine* engine = Engine::Current();
    if (!engine || name_ == 0 || renderTarget_ || !rgba || width <= 0 || height <= 0) return false;
    bool opaque = false;
    const std::vector<uint8_t> premultiplied = Premultiplied(width, height, rgba, opaque);
    Backend& backend = engine->GetBackend();
    const unsigned name = backend.CreateTexture(width, height, premultiplied.data());
    if (name == 0) return false;
    backend.SetTextureParameters(name, filter_, wrap_);
    // Deleting draws what was queued with the old name first, from the old pixels.
    backend.DeleteTexture(name_);
    name_ = name;
    width_ = width;
    height_ = height;
    opaque_ = opaque;
    NoteDrawSetupChange();
    return true;
}

void Texture::SetParameters(TextureFilter filter, TextureWrap wrap) {
    filter_ = filter;
    wrap_ = wrap;
    Engine* engine = Engine::Current();
    if (name_ != 0 && engine) engine->GetBackend().SetTextureParameters(name_, filter, wrap);
}

}  // namespace platform
