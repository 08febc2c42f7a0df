#pragma once

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/ProgramState.h"
#include "platform/Renderer.h"
#include "platform/Texture.h"
#include "platform/Types.h"
#include "platform/backend/DrawBatch.h"

#include <cstdint>
#include <string>

namespace platform {

// What the engine needs of a window system and a GPU. The sdl backend talks to SDL2 and GL ES 2;
// the null backend keeps handles and clear colours only, so tests run without a display.
class Backend {
public:
    virtual ~Backend() = default;

    virtual BackendKind Kind() const = 0;
    // Prepares the backend (SDL video for sdl). False when it cannot run here.
    virtual bool Start(const EngineOptions& options) = 0;
    // Makes the window with its GL context. False when that fails.
    virtual bool OpenWindow(const std::string& name, int width, int height,
                            const ContextAttributes& attributes) = 0;
    virtual bool HasWindow() const = 0;
    // Turns pending window-system events into engine events.
    virtual void PollEvents(Engine& engine) = 0;
    // Seconds on a monotonic clock.
    virtual double Now() const = 0;
    // Sleeps (windowed runs pace themselves); the null backend never sleeps.
    virtual void Sleep(double seconds) = 0;
    // True when presenting waits for the display (vsync), so no pacing is needed.
    virtual bool PresentWaitsForDisplay() const = 0;
    // Screen frame: bind the window's framebuffer, set the viewport, clear to opaque black.
    virtual void BeginScreenFrame(int width, int height) = 0;
    virtual void Present() = 0;
    // The window's framebuffer now, upright, alpha forced opaque.
    virtual bool ReadScreen(int width, int height, Image& out) = 0;
    // Closes the window and the GL context; every handle is gone afterwards.
    virtual void Stop() = 0;

    // Textures: `rgba` is premultiplied, top row first. 0 on failure.
    virtual unsigned CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    // Replaces a rectangle of a texture (x, y from the top left), `rgba` premultiplied, top row first.
    // `unread`: no strip has sampled that rectangle yet (a glyph atlas's fresh cell), so strips
    // already queued may be drawn after the change.
    virtual bool UpdateTexture(unsigned texture, int x, int y, int width, int height, const uint8_t* rgba,
                               bool unread) = 0;
    virtual void SetTextureParameters(unsigned texture, TextureFilter filter, TextureWrap wrap) = 0;
    virtual void DeleteTexture(unsigned texture) = 0;

    // Programs: 0 and a message in `error` on failure.
    virtual unsigned CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                   std::string& error) = 0;
    virtual void DeleteProgram(unsigned program) = 0;

    // Render targets with their texture. False on failure.
    virtual bool CreateTarget(int width, int height, unsigned& target, unsigned& texture) = 0;
    virtual void DeleteTarget(unsigned target) = 0;
    // Draws into `target` (0: the screen) of width x height pixels from now on.
    virtual void BindTarget(unsigned target, int width, int height) = 0;
    // Clears the bound target (colour premultiplied by the caller).
    virtual void Clear(float r, float g, float b, float a) = 0;
    // Reads a target back: upright, premultiplied as stored.
    virtual bool ReadTarget(unsigned target, int width, int height, Image& out) = 0;

    // Queues one strip with `program` (a handle from CreateProgram), its uniform values, the
    // target's `projection` and `texture` (0: white). Strips that share all of these go to the GPU
    // as one draw call, also across strips of another state that they do not overlap (see
    // StripBatcher), when Flush is called or too many batches are open; every operation of the
    // backend that depends on what was drawn before (binding, clearing, reading, deleting, presenting)
    // flushes first, so the order the game queued is the order things land. `opaqueTexture`: the
    // program shows the texture times the vertex colour and every texel is opaque; such a strip
    // that covers the whole target in an opaque colour hides everything queued before it, which is
    // then dropped instead of drawn (a full-screen sky over the backdrop it covers).
    void QueueStrip(const StripDraw& draw, const Mat4& projection, unsigned program,
                    const ProgramState& state, unsigned texture, bool opaqueTexture = false);
    // Draws what is queued.
    void Flush();
    // Off: every strip is its own draw call (to compare pictures with batching on).
    void SetBatching(bool on);
    // Draw calls made since start-up.
    long DrawCalls() const { return drawCalls_; }
    // While on, every queued strip adds the pixels its triangles cover on its target (the fill
    // it asks for, whether or not a later layer hides it): a bench's measure of overdraw.
    void CountPixels(bool on) { countPixels_ = on; }
    double QueuedPixels() const { return queuedPixels_; }

protected:
    // Draws one batch: a triangle list with one state.
    virtual void DrawTriangles(const DrawBatch& batch) = 0;
    // Whether a strip waiting to be drawn samples `texture`: only then must a change to it wait
    // for those strips to be drawn first.
    bool Queued(unsigned texture) const;

private:
    StripBatcher batcher_;
    BatchState state_;  // reused so that queuing a strip allocates nothing once warm
    bool batching_ = true;
    long drawCalls_ = 0;
    bool countPixels_ = false;
    double queuedPixels_ = 0.0;
};

}  // namespace platform
