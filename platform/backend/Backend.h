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
#include <vector>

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
    // Queues a quad whose four vertices are already moved by their model-view (a picture's kept
    // quad, with `bounds` as StripBatcher::StageQuad gave them): the same as QueueStrip of the
    // strip it was made from, without staging it again.
    void QueueQuad(const BatchVertex* vertices, const StripBounds& bounds, const Mat4& projection, unsigned program,
                   const ProgramState& state, unsigned texture, bool opaqueTexture);
    // Queues `count` quads made as QueueQuad takes them, in order and all of one state: the same as
    // QueueQuad of each in turn, the state looked up once. Gives a ticket (0: none) under which
    // quads of that same state queued next may be handed to ContinueQuads instead.
    uint64_t QueueQuads(const PlacedQuad* quads, size_t count, const Mat4& projection, unsigned program,
                        const ProgramState& state, unsigned texture, bool opaqueTexture);
    // Appends quads of the state a ticket from QueueQuads was given for to where the last of them
    // went, as QueueQuads would, while nothing else changed the open batches since and the batch
    // has room; the number appended (the rest go through QueueQuads, for a new ticket).
    PLATFORM_ALWAYS_INLINE size_t ContinueQuads(uint64_t ticket, const PlacedQuad* quads, size_t count) {
        return ticket == batcher_.Generation() ? batcher_.AppendToNewest(quads, count) : 0;
    }
    // Draws what is queued.
    void Flush();
    // Layers that often stay the same from one frame to the next (a scene's sky, far layers and
    // haze while the camera rests): the strips queued between Begin and End are held back. When
    // they are the very strips of the frame before, to the bit, the picture they made is kept in a
    // target of the backend's own and drawn again as one opaque copy instead of all of them (the
    // first such frame draws them into it, once); otherwise they are queued as usual. Only layers
    // whose first strip covers the whole target in an opaque colour with an opaque texture are
    // kept, so the copy does not depend on what lay under them, and only where the backend can
    // copy a target pixel for pixel (SetLayerCaching). Anything that flushes in between, or a
    // change to a texture they sample, lets them be drawn as usual.
    // Begin and End pair up and may hold one more pair inside (the whole scene around its still
    // layers, with what moves over them and the covers fixed to the screen): the inner pair's copy
    // is the outer one's first strip, and where only some strips moved (fighters, swaying props)
    // each kept picture is drawn again in the rectangles of what moved alone. Deeper pairs hold
    // nothing. Around them all, where the screen keeps its pixels from one frame to the next
    // (KeepsScreen), the whole frame is held the same way with the screen as its own kept picture:
    // only the rectangles of what changed since the frame before are drawn again on it, and a
    // frame the same as the one before draws nothing. While the screen is kept so, the outermost
    // pair holds nothing of its own (the frame holds its strips, and its picture would only be
    // copied into the frame's rectangles again); the still layers inside it are kept as before.
    void BeginCachedLayers();
    void EndCachedLayers();
    // Off by default; the GL backend turns it on. Off drops the kept picture.
    void SetLayerCaching(bool on);
    // On by default: frames are held where the screen keeps its pixels (KeepsScreen). Off, they
    // are drawn as on a window whose swap hands back any buffer, the scene kept in its own picture.
    void SetFrameHolding(bool on);
    // Off: every strip is its own draw call (to compare pictures with batching on).
    void SetBatching(bool on);
    // Draw calls made since start-up.
    long DrawCalls() const { return drawCalls_; }
    // While on, every queued strip adds the pixels its triangles cover on its target (the fill
    // it asks for, whether or not a later layer hides it): a bench's measure of overdraw.
    void CountPixels(bool on) {
        countPixels_ = on;
        batcher_.Invalidate();  // counted quads take the staged road
    }
    double QueuedPixels() const { return queuedPixels_; }
    // Of those, the pixels that reached the GPU: strips dropped under an opaque cover and layers
    // replaced by their kept copy are not among them (the copy is).
    double DrawnPixels() const { return drawnPixels_; }

protected:
    // Draws one batch: a triangle list with one state.
    virtual void DrawTriangles(const DrawBatch& batch) = 0;
    // Whether a strip waiting to be drawn samples `texture`: only then must a change to it wait
    // for those strips to be drawn first.
    bool Queued(unsigned texture) const;
    // Whether the kept layers may be copied into the bound target, which is `target` (0: the
    // screen) of width x height pixels: a copy must land pixel for pixel. False by default.
    virtual bool CopyableTarget(unsigned& target, int& width, int& height) const {
        (void)target;
        (void)width;
        (void)height;
        return false;
    }
    // Limits drawing to the pixels x0 <= x < x1, y0 <= y < y1 of the bound target (GL's origin,
    // bottom left), or lifts the limit (`on` false). The caller flushes first.
    virtual void Scissor(bool on, int x0, int y0, int x1, int y1) {
        (void)on;
        (void)x0;
        (void)y0;
        (void)x1;
        (void)y1;
    }
    // A texture's pixels or sampling changed, or it went: a kept picture drawn from it is stale.
    void TextureChanged(unsigned texture);
    // The target of `texture` is bound to be drawn into (a picture of the game's own, not a kept
    // one): where a kept picture's strips sample it they changed, though they did not move, and
    // are drawn again there.
    void TargetDrawn(unsigned texture);
    // Whether the screen still shows the last frame's pixels when the next one begins (presenting
    // leaves them, as an offscreen surface does): only then may a frame draw no more than what
    // changed on it. False by default.
    virtual bool KeepsScreen() const { return false; }
    // Clears the bound target now, with nothing queued or held to draw first.
    virtual void ClearBound(float r, float g, float b, float a) {
        (void)r;
        (void)g;
        (void)b;
        (void)a;
    }
    // A screen frame begins on the bound screen, to be cleared to that colour: where the screen
    // keeps its pixels, the frame's strips are held until EndHeldFrame and the clear waits for
    // what they turn out to need (none where only some rectangles are drawn again). False when the
    // frame is not held: the caller clears.
    bool BeginHeldFrame(float r, float g, float b, float a);
    // The held frame is complete (presenting, or reading the screen): drawn on the screen where it
    // changed since the frame before, or whole.
    void EndHeldFrame();
    // Nothing kept may be shown again (a program went, whose handle may come back for another);
    // with `targetGone` the backend has already deleted the kept target (its context went).
    void ForgetKeptLayers(bool targetGone);

private:
    // Pixels x0 <= x < x1, y0 <= y < y1 of a target (GL's origin, bottom left).
    struct PixelRect {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
    };
    // Changed pixels are drawn again in this many rectangles at most. Each is a pass of its own
    // under a scissor, with the draw calls of the held strips it meets: two keep a frame of swaying
    // props within the calls of one drawn without the kept picture.
    static constexpr size_t kMaxDirtyRects = 2;
    // One strip held back between BeginCachedLayers and EndCachedLayers.
    struct HeldStrip {
        BatchState state;
        const ProgramState* uniforms = nullptr;
        size_t first = 0;  // into the held vertices
        int count = 0;
        StripBounds bounds;
        bool covers = false;  // an opaque cover of the whole target
        double pixels = 0.0;
        // The copy of an inner kept picture that was drawn again this frame, wholly or in these
        // rectangles: its pixels there changed though its strip did not.
        bool redrawnAll = false;
        size_t redrawnCount = 0;
        PixelRect redrawn[kMaxDirtyRects];
    };
    struct HeldLayers {
        std::vector<HeldStrip> strips;
        std::vector<BatchVertex> vertices;
        unsigned target = 0;
        int width = 0;
        int height = 0;
        bool Same(const HeldLayers& other) const;
        void Clear();
    };
    // One pair of BeginCachedLayers and EndCachedLayers, and the picture it keeps.
    struct Kept {
        bool holding = false;
        HeldLayers held;      // this frame's
        HeldLayers previous;  // the frame before's, or what the kept picture shows
        long frameStartCalls = -1;  // the draw calls at the last BeginCachedLayers
        long regionStartCalls = 0;  // the same, for the calls drawn while holding (inner pictures)
        long layerCalls = 0;        // of them since, the held layers' (at least)
        long otherCalls = 0;        // what the frame before drew besides its layers
        long frameSpared = 0;       // and what the held frame around them drew less than whole then
        bool cacheValid = false;
        bool redrawnForChange = false;  // the last frame changed, and was drawn into the picture whole
        int starvedFrames = 0;          // frames left before a nearly still frame starts keeping again
        long asUsualCalls = 0;          // the last frame's held strips drawn as usual would take
        long ownCalls = 0;              // and what they took (the passes and the copy, or as usual)
        bool heldInner = false;         // another pair was begun inside this one this frame
        bool flushedNow = false;        // a flush drew the held strips as usual this frame
        bool flushedBefore = false;     // and the frame before
        unsigned cacheTarget = 0;
        unsigned cacheTexture = 0;
        int cacheWidth = 0;
        int cacheHeight = 0;
        std::vector<unsigned> cacheTextures;  // what the kept picture sampled
        std::vector<unsigned> drawnTextures;  // of them, drawn into since the frame before
    };
    // Pairs held one inside the other: the frame on a screen that keeps its pixels, the whole
    // scene, and its still layers. The frame's is level 0, begun by BeginHeldFrame; the game's
    // pairs are the levels after it.
    static constexpr size_t kFrameLevel = 0;
    static constexpr size_t kLevels = 3;

    // The draw state a strip or a quad is queued under: premultiplied blending, the program's
    // uniforms as they stand now.
    void SetStripState(const Mat4& projection, unsigned program, const ProgramState& state, unsigned texture);
    // Queues the staged strip of state_ as QueueStrip does once it is staged: counted, held back
    // between BeginCachedLayers and EndCachedLayers, or batched.
    void QueueStagedStrip(const StripBounds& bounds, const Mat4& projection, const ProgramState& state,
                          bool opaqueTexture);
    // Queues the staged strip (after any hiding, batching and drawing of full batches).
    void QueueStaged(const BatchState& state, const ProgramState& uniforms, const StripBounds& bounds, bool covers,
                     double pixels);
    // The innermost pair below `below` that holds strips back, or -1.
    int HoldingLevel(size_t below) const;
    bool AnyHolding() const { return HoldingLevel(kLevels) >= 0; }
    // Hands the staged strip (`strip` gives its state, bounds and pixels) on from the pair `from`
    // (kLevels: from the game): held back by the innermost pair around it that holds, or queued.
    void PassStaged(size_t from, const HeldStrip& strip, const ProgramState& uniforms);
    // Holds the staged strip back in the pair `level`.
    void HoldStaged(size_t level, const HeldStrip& strip, const ProgramState& uniforms);
    // Hands every strip the pair holds on as if it had never been held, and stops holding.
    void ReleaseHeld(size_t level);
    void ReleaseAll();
    // Draws the held strips of a pair into its kept target: all of it, or (`dirty`) only the pixels
    // of those rectangles, which do not overlap, each with the strips that reach into it. False
    // when no target can be had.
    bool DrawHeldIntoCache(size_t level, const std::vector<PixelRect>* dirty);
    // The drawing both do on the bound target: the strips whole or rectangle by rectangle, and
    // the textures they sample noted in `kept`.
    void DrawHeldStrips(Kept& kept, const std::vector<PixelRect>* dirty);
    // The pixels of the target that differ between the held strips and the kept ones, when the
    // two are the same strips of which only some moved: false when they cannot be compared so.
    bool DirtyRects(const Kept& kept, std::vector<PixelRect>& rects) const;
    // The target pixels a held strip may touch, a pixel wider on every side; false when that is
    // not known (a strip with perspective, or a projection that turns).
    static bool StripPixels(const HeldLayers& layers, const HeldStrip& strip, PixelRect& out);
    // The draw calls a pass over the held strips (those reaching into `rect`, or all) takes,
    // batched as the batcher would.
    size_t HeldCalls(const HeldLayers& layers, const PixelRect* rect) const;
    // The calls of one pass over each of `rects`.
    long PassCalls(const HeldLayers& held, const std::vector<PixelRect>& rects) const;
    // Joins `rects` into one when passes over each would take more than `spare` calls.
    void FitPasses(const HeldLayers& held, std::vector<PixelRect>& rects, long spare) const;
    // A batch HeldCalls reckons with: its state (a held strip's), bounds and strips.
    struct HeldBatch {
        const BatchState* state = nullptr;
        StripBounds bounds;
        size_t strips = 0;
        size_t vertices = 0;
        StripBounds stripBounds[StripBatcher::kMaxStripBounds + 1];
    };
    // The different states among the held strips: the fewest calls drawing them takes.
    static size_t HeldStates(const HeldLayers& layers);
    // The most draw calls a frame should take: the kept picture's passes are given up (the layers
    // drawn as usual) before they would take it past this.
    static constexpr size_t kMaxFrameCalls = 19;
    // How long layers whose passes could not be afforded are drawn as usual before they are tried
    // again (about half a second).
    static constexpr int kStarvedFrames = 30;
    // Hands the kept picture of a pair on over the whole target, with what of it was drawn again
    // this frame (`redrawnAll`, or the rectangles).
    void QueueCachedCopy(size_t level, bool redrawnAll, const std::vector<PixelRect>* redrawn);
    // Draws the held frame on the screen, whole or (`dirty`) in those rectangles alone, and keeps
    // its strips as what the screen shows.
    void DrawHeldFrame(const std::vector<PixelRect>* dirty);
    // Tells the game's pairs what the held frame just judged would have drawn whole beyond what it
    // drew (less than nothing where its passes took more calls than that).
    void SpareFrameCalls();
    void DropCache(Kept& kept);

    StripBatcher batcher_;
    BatchState state_;  // reused so that queuing a strip allocates nothing once warm
    bool batching_ = true;
    long drawCalls_ = 0;
    bool countPixels_ = false;
    double queuedPixels_ = 0.0;
    double drawnPixels_ = 0.0;
    // The layer cache.
    bool layerCaching_ = false;
    size_t depth_ = 0;           // BeginCachedLayers not yet ended
    bool frameHolding_ = true;
    bool frameClearPending_ = false;  // the held frame's clear, not done yet
    float frameClear_[4] = {0, 0, 0, 1};
    bool drawingKept_ = false;   // a kept picture is being drawn: flushes leave the held strips be
    Kept kept_[kLevels];
    mutable std::vector<HeldBatch> heldBatches_;  // HeldCalls' batches, kept for their room
    // The textures drawn into that the pair being judged samples (its drawnTextures, taken).
    std::vector<unsigned> judgedDrawn_;
    bool Drawn(unsigned texture) const;
    ProgramState copyUniforms_;  // none: the standard program's copy needs no values
};

}  // namespace platform
