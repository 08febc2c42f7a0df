#pragma once

#include "platform/Image.h"
#include "platform/Texture.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// An offscreen target of width x height pixels. While begun, everything drawn goes into it, with a
// projection of (0..width, 0..height) points onto its pixels, origin bottom-left. One target is
// active at a time; Begin/End enter the same ordered stream as the draw commands.
class RenderTexture : public std::enable_shared_from_this<RenderTexture> {
public:
    // Null for sizes <= 0 or when the backend cannot make one.
    static std::shared_ptr<RenderTexture> Create(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    // Makes this the target and clears it to (r, g, b, a), each 0..1 (straight).
    void BeginWithClear(float r, float g, float b, float a);
    // Makes this the target, keeping what it holds.
    void Begin();
    // Ends drawing into it: the screen (or whatever was the target before Begin) is the target again.
    void End();
    bool IsActive() const { return active_; }

    // Reads the content back: RGBA, straight alpha, top row first (upright).
    bool ReadPixels(Image& out) const;
    // Writes the content as PNG to `fileName`, relative to the writable directory (missing folders
    // made), upright and straight alpha. The file is complete when this returns, so the target may be
    // released at once. `done(ok, fullPath)` runs later on the game thread, after this frame's
    // drawing. Returns whether the file was written.
    bool SaveToFile(const std::string& fileName,
                    std::function<void(bool ok, const std::string& fullPath)> done = nullptr);
    // Writes the content like SaveToFile, but at the end of this frame, after everything drawn
    // in it, so drawing queued after this call still lands in the file. The queue holds the
    // target until then, so the caller may release it at once. `done(ok, fullPath)` follows the
    // write with its outcome. Returns a ticket for CancelSave (never 0).
    int SaveToFileAfterFrame(const std::string& fileName,
                             std::function<void(bool ok, const std::string& fullPath)> done);
    // Drops a save that has not been written yet, with its callback; an unknown or finished
    // ticket changes nothing.
    static void CancelSave(int ticket);

    // The texture it draws into (v = 0 at its bottom row).
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // A small id, unique in the run, for draw records.
    int Id() const { return id_; }

private:
    friend class Renderer;
    RenderTexture() = default;

    std::shared_ptr<Texture> texture_;
    unsigned target_ = 0;  // the backend's handle
    int width_ = 0;
    int height_ = 0;
    int id_ = 0;
    bool active_ = false;
};

}  // namespace platform
