/*
 * Draws into an offscreen target of the backend and reads it back as an image or a PNG file. Begin
 * or BeginWithClear pushes the target on the director's renderer and End pops it, with active_
 * keeping the two paired. Both ways of saving go through ReadPixels, which turns the pixels into
 * straight colour: SaveToFile does it at once, SaveToFileAfterFrame from a job queued on the
 * renderer.
 */
#include "platform/RenderTexture.h"

#include "platform/Director.h"
#include "platform/DrawRecord.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Renderer.h"
#include "platform/backend/Backend.h"

#include <algorithm>

namespace platform {

namespace {

int NextId() {
    static int next = 0;
    return ++next;
}

// The target holds colour times alpha; files and CPU copies hold straight colour.
void Unpremultiply(std::vector<uint8_t>& rgba) {
    // Testing i + 3 keeps an empty or cut-off buffer from being read past its end.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. Colour above alpha is capped, since 200 at alpha 100 gives 510, which would
            // wrap to 254 in a byte. Alpha 0 is handled apart to avoid dividing by zero.
            rgba[i + c] = a == 0 ? 0 : uint8_t(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
        }
    }
}

}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    Engine* engine = Engine::Current();
    if (!engine || width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
    unsigned target = 0;
    unsigned textureName = 0;
    if (!engine->GetBackend().CreateTarget(width, height, target, textureName)) return nullptr;
    std::shared_ptr<RenderTexture> rt(new RenderTexture());
    rt->target_ = target;
    rt->width_ = width;
    rt->height_ = height;
    rt->id_ = NextId();
    rt->texture_.reset(new Texture(textureName, width, height, true));
    rt->texture_->SetAntiAliasParameters();
    return rt;
}

RenderTexture::~RenderTexture() {
    // PushTarget was given this raw pointer, so a target still open is popped before the object
    // and its backend target go.
    if (active_) Director::Get().GetRenderer().PopTarget(this);
    Engine* engine = Engine::Current();
    if (target_ != 0 && engine) engine->GetBackend().DeleteTarget(target_);
}

void RenderTexture::BeginWithClear(float r, float g, float b, float a) {
    const float colour[4] = {r, g, b, a};
    active_ = true;
    Director::Get().GetRenderer().PushTarget(this, true, colour);
}

void RenderTexture::Begin() {
    const float colour[4] = {0, 0, 0, 0};
    active_ = true;
    Director::Get().GetRenderer().PushTarget(this, false, colour);
}

void RenderTexture::End() {
    // An End without a Begin, or a second one, must not pop a target that something else pushed.
    if (!active_) return;
    active_ = false;
    Director::Get().GetRenderer().PopTarget(this);
}

bool RenderTexture::ReadPixels(Image& out) const {
    Engine* engine = Engine::Current();
    if (!engine || target_ == 0) return false;
    Backend& backend = engine->GetBackend();
    if (!backend.ReadTarget(target_, width_, height_, out)) return false;
    Unpremultiply(out.Pixels());
    return true;
}

bool RenderTexture::SaveToFile(const std::string& fileName,
                               std::function<void(bool ok, const std::string& fullPath)> done) {
    const std::string fullPath = FileSystem::WritablePath() + fileName;
    Image image;
    // The checks stop at the first failure, so an empty name, which would leave only the directory
    // as path, or a failed read writes no file.
    const bool ok = !fileName.empty() && ReadPixels(image) && image.SavePng(fullPath);
    Renderer& renderer = Director::Get().GetRenderer();
    DrawRecord record;
    record.kind = DrawRecord::Kind::TargetSave;
    record.target = id_;
    record.targetSize = Size{float(width_), float(height_)};
    record.path = fullPath;
    record.ok = ok;
    renderer.Record(std::move(record));
    // The callback takes copies and does not refer to this object, so the texture may be gone by
    // the time it runs.
    if (done) renderer.QueueCallback([done, ok, fullPath] { done(ok, fullPath); });
    return ok;
}

int RenderTexture::SaveToFileAfterFrame(const std::string& fileName,
                                        std::function<void(bool ok, const std::string& fullPath)> done) {
    // The job holds a shared pointer, so the target outlives the caller's last reference until the
    // pixels are read. This needs an object owned by a shared_ptr, as Create returns. Unlike
    // SaveToFile, the job adds no draw record and calls done directly.
    std::shared_ptr<RenderTexture> self = shared_from_this();
    return Director::Get().GetRenderer().QueueAfterFrame([self, fileName, done] {
        const std::string fullPath = FileSystem::WritablePath() + fileName;
        Image image;
        const bool ok = !fileName.empty() && self->ReadPixels(image) && image.SavePng(fullPath);
        if (done) done(ok, fullPath);
    });
}

void RenderTexture::CancelSave(int ticket) { Director::Get().GetRenderer().CancelAfterFrame(ticket); }

}  // namespace platform
