/*
 * Stands in for a graphics device by bookkeeping: handles are plain numbers, draws become records,
 * and pixels change only through clears. Clear and DrawTriangles act on bound_, the target
 * BindTarget last chose, with 0 for the screen. The screen is just one colour that ReadScreen
 * spreads over an image, while each target owns a buffer for ReadTarget. Binding, clearing,
 * deleting and reading flush first, so waiting strips are recorded against the old state.
 */
#include "platform/backend/NullBackend.h"

#include <chrono>
#include <cmath>

namespace platform {

namespace {
uint8_t ToByte(float v) {
    // The negated test also sends NaN to 0 instead of letting it reach lround. Values in between
    // are rounded: 0.5 gives 127.5, stored as 128.
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return uint8_t(std::lround(v * 255.0f));
}
}  // namespace

bool NullBackend::Start(const EngineOptions& options) {
    (void)options;
    return true;
}

bool NullBackend::OpenWindow(const std::string& name, int width, int height,
                             const ContextAttributes& attributes) {
    (void)name;
    (void)attributes;
    window_ = width > 0 && height > 0;
    return window_;
}

double NullBackend::Now() const {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void NullBackend::BeginScreenFrame(int width, int height) {
    // Flushing before the list is emptied drops leftover strips with the old frame; the other way
    // round they would count as calls of the new one.
    Flush();
    calls_.clear();
    BindTarget(0, width, height);
    Clear(0, 0, 0, 1);
}

bool NullBackend::ReadScreen(int width, int height, Image& out) {
    Flush();
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        for (int c = 0; c < 4; ++c) pixels[i + c] = screenClear_[c];
    }
    return out.InitWithRGBA(width, height, pixels.data());
}

void NullBackend::Stop() {
    Flush();
    window_ = false;
    textures_.clear();
    programs_.clear();
    targets_.clear();
    bound_ = 0;
}

unsigned NullBackend::CreateTexture(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return 0;
    // Textures, programs and targets share one counter, which Stop does not reset, so an old
    // handle does not match a newer object. It starts at 1, leaving 0 for failure.
    const unsigned name = nextHandle_++;
    textures_[name] = 1;
    return name;
}

bool NullBackend::UpdateTexture(unsigned texture, int x, int y, int width, int height, const uint8_t* rgba,
                                bool unread) {
    (void)x;
    (void)y;
    (void)unread;
    return textures_.count(texture) && width > 0 && height > 0 && rgba;
}

void NullBackend::SetTextureParameters(unsigned texture, TextureFilter filter, TextureWrap wrap) {
    (void)texture;
    (void)filter;
    (void)wrap;
}

void NullBackend::DeleteTexture(unsigned texture) {
    Flush();
    textures_.erase(texture);
}

void NullBackend::DeleteProgram(unsigned program) {
    Flush();
    programs_.erase(program);
}

unsigned NullBackend::CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                    std::string& error) {
    // Without a compiler the least check is that both stages have an entry point.
    if (vertexSource.find("main") == std::string::npos || fragmentSource.find("main") == std::string::npos) {
        error = "shader source without a main function";
        return 0;
    }
    const unsigned handle = nextHandle_++;
    programs_[handle] = 1;
    return handle;
}

bool NullBackend::CreateTarget(int width, int height, unsigned& target, unsigned& texture) {
    if (width <= 0 || height <= 0) return false;
    target = nextHandle_++;
    texture = nextHandle_++;
    textures_[texture] = 1;
    Target& t = targets_[target];
    t.width = width;
    t.height = height;
    t.texture = texture;
    t.pixels.assign(size_t(width) * size_t(height) * 4, 0);
    return true;
}

void NullBackend::DeleteTarget(unsigned target) {
    Flush();
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    textures_.erase(it->second.texture);
    targets_.erase(it);
    if (bound_ == target) bound_ = 0;
}

void NullBackend::BindTarget(unsigned target, int width, int height) {
    // DrawTriangles records whatever bound_ holds, so strips meant for the old target must go out
    // before it changes.
    Flush();
    (void)width;
    (void)height;
    // An unknown target falls back to the screen. This keeps bound_ at 0 or a live key; Clear
    // indexes the map with it and would otherwise insert an empty target.
    bound_ = targets_.count(target) ? target : 0;
}

void NullBackend::Clear(float r, float g, float b, float a) {
    Flush();
    const uint8_t colour[4] = {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
    if (bound_ == 0) {
        for (int c = 0; c < 4; ++c) screenClear_[c] = colour[c];
        return;
    }
    std::vector<uint8_t>& pixels = targets_[bound_].pixels;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        for (int c = 0; c < 4; ++c) pixels[i + c] = colour[c];
    }
}

bool NullBackend::ReadTarget(unsigned target, int width, int height, Image& out) {
    Flush();
    auto it = targets_.find(target);
    if (it == targets_.end() || it->second.width != width || it->second.height != height) return false;
    return out.InitWithRGBA(width, height, it->second.pixels.data());
}

void NullBackend::DrawTriangles(const DrawBatch& batch) {
    strips_ += batch.strips;
    // The index count gives the vertices drawn: two triangles sharing an edge have four distinct
    // corners but count as 6.
    calls_.push_back(Call{batch.state.program, batch.state.texture, batch.strips, int(batch.indices.size()), bound_});
}

}  // namespace platform
