#pragma once

#include "app/graphics/DrawingCommand.h"
#include "app/graphics/FlipEnum.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameImage.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <cstring>

#include <memory>
#include <vector>

#include "platform/Renderer.h"

namespace platform {
class Program;
}

// A picture's quad kept by whoever draws it frame after frame (a sprite), with what it was made
// from: the picture's stamp (its rectangle, pixel size, kind, texture and shown parts), the size,
// place, turn, anchor, depth and mirroring, the camera's scale, origin, centre and view, the
// drawing colour and program. While all of them are what they were, the draw's outcome is what
// it was: the same quad queued again, or nothing when it was culled or fully transparent. The
// values are kept as their bits and compared where they are read (PolygonDrawing::DrawKept),
// never gathered into a key first.
struct KeptQuad {
    uint64_t image = 0;  // GameImage::Stamp
    const platform::Program* program = nullptr;
    uint64_t colour[2] = {0, 0};
    uint64_t cameraCentre = 0;
    uint64_t cameraView = 0;
    uint64_t cameraOrigin = 0;
    uint32_t cameraScale = 0;
    int32_t flip = 0;
    uint64_t position = 0;
    uint64_t size = 0;
    uint64_t anchor = 0;
    uint32_t angle = 0;
    uint32_t depth = 0;
    bool made = false;    // false: nothing kept yet (or the last draw's outcome is not to be repeated)
    bool queued = false;  // the outcome: `quad` queued; false: culled or fully transparent
    platform::PlacedQuad quad;
};

namespace kept_bits {
// A value's bits, as the kept quad holds them: a value counts as the same only to the bit.
inline uint64_t Of(b2Vec2 v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
inline uint32_t Of(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
inline uint64_t Of(const float* pair) {
    uint64_t bits;
    std::memcpy(&bits, pair, sizeof bits);
    return bits;
}
static_assert(sizeof(b2Vec2) == sizeof(uint64_t), "a point's bits are one word");
}  // namespace kept_bits

// Draws pictures as textured triangle strips, one pooled DrawingCommand per primitive, handed
// to the renderer in call order. Lengths are world units, angles radians counter-clockwise;
// `position` is the pivot, `anchor` its offset from the picture's centre in fractions of the
// drawn size. Primitives outside the camera's view (with a margin) queue nothing.
class PolygonDrawing {
public:
    // No commands yet, the standard program active, white drawing colour. The camera is bound
    // by the context.
    PolygonDrawing();
    ~PolygonDrawing();
    PolygonDrawing(const PolygonDrawing&) = delete;
    PolygonDrawing& operator=(const PolygonDrawing&) = delete;

    // One image as a quad. Loads a lazy image's texture on first use and marks it drawn; an
    // image whose picture cannot be loaded is skipped, and so is one culled or drawn fully
    // transparent. True when the quad was queued. With `kept` (the caller's, kept between its
    // draws) an unchanged quad is queued again as it was made the draw before.
    bool Draw(GameImage* image, b2Vec2 position, float width, float height, float angle,
              b2Vec2 anchor, float depth, FlipEnum flip, KeptQuad* kept = nullptr);

    // Draw with `kept` (size: width and height), where nothing the kept quad was made from
    // changed since the last draw: its outcome repeated without any of it being worked out
    // again. Anything else (a change, nothing kept yet, no camera) goes to Draw.
    bool DrawKept(GameImage* image, b2Vec2 position, b2Vec2 size, float angle, b2Vec2 anchor, float depth,
                  FlipEnum flip, KeptQuad& kept) {
        if (kept.made && image != nullptr && camera != nullptr &&
            Unchanged(kept, image, position, size, angle, anchor, depth, flip)) {
            if (!kept.queued) {
                return false;
            }
            image->idleFrames = kIdleFramesAfterDraw;
            renderer_.DrawQuad(kept.quad, activeProgram, image->texture2D.get());
            return true;
        }
        return Draw(image, position, size.x, size.y, angle, anchor, depth, flip, &kept);
    }

    // One image repeated over a width x height rectangle centred on `centre`, each repetition
    // tileWidth x tileHeight. The image needs its repeat flag so that its texture wraps.
    void DrawTile(GameImage* image, b2Vec2 centre, float angle, float width, float height,
                  float tileWidth, float tileHeight, float depth, FlipEnum flip);

    // The image mapped onto a convex polygon given in the picture's own frame (centre at the
    // origin, extent +-width/2, +-height/2). 0 points, or more than 8, queue nothing.
    void DrawPolygon(GameImage* image, std::vector<b2Vec2> const& points, b2Vec2 position,
                     float width, float height, float angle, b2Vec2 anchor, float depth);

    // The next pooled command (the pool grows when all are used this frame), with the
    // active program.
    DrawingCommand* GetDrawingCommand();

    // Start of a frame: every pooled command is free again.
    void ResetCommands() { commandIndex = -1; }

    // Hands a filled command to the renderer, which draws (queues) it at once.
    static void Submit(DrawingCommand const& command);

    // The shared camera; not owned.
    GameCamera* camera = nullptr;
    // Grows on demand, never shrinks.
    std::vector<std::unique_ptr<DrawingCommand>> commandPool;
    // The standard position-texture-colour program (null stands for it in the renderer).
    const platform::Program* defaultProgram = nullptr;
    // The program the next commands take: the default one except while an effect is drawn.
    const platform::Program* activeProgram = nullptr;
    // Index of the last command used this frame; -1 when none.
    int commandIndex = -1;
    // Vertex colour of the next primitives, premultiplied: (r*a, g*a, b*a, a).
    float drawColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};

    // Idle updates a drawn image keeps its texture for.
    static constexpr int kIdleFramesAfterDraw = 10;

private:
    // Whether `kept` was made from these very values, the camera's and the drawing's (the camera
    // bound). The words are compared all at once, with one branch.
    bool Unchanged(const KeptQuad& kept, const GameImage* image, b2Vec2 position, b2Vec2 size, float angle,
                   b2Vec2 anchor, float depth, FlipEnum flip) const;
    // Notes in `kept` what a draw with a bound camera was made from and whether it queued its
    // quad, so that DrawKept repeats it while they stay.
    void Keep(KeptQuad* kept, const GameImage* image, b2Vec2 position, float width, float height, float angle,
              b2Vec2 anchor, float depth, FlipEnum flip, bool queued) const;
    // True when the standard program would draw nothing in the current colour: such primitives
    // are not queued (and their pictures are neither loaded nor kept for them).
    bool Transparent() const;
    // Loads a lazy image's texture when it has none; false when it still has none.
    static bool EnsureTexture(GameImage* image);
    // Whether a primitive whose anchored centre is `centre` and whose half extent is the
    // larger of width/2 and height/2 lies inside the view, with a 1.4 margin.
    bool IsVisible(b2Vec2 centre, float width, float height) const;
    // The next command, textured with `image`, for a primitive seen at `centre`; null when it is
    // culled or the image has no texture. Marks the image as drawn this frame.
    DrawingCommand* BeginImageCommand(GameImage* image, b2Vec2 centre, float width, float height);
    // Fills the node transform of an image of pixel size (pw, ph) and hands the command over.
    void Queue(DrawingCommand* command, int pixelWidth, int pixelHeight, b2Vec2 position,
               float width, float height, float angle, b2Vec2 anchor);
    // Fills the four vertices, texture coordinates (flip row `row`) and transform of a picture's
    // quad, in the drawing colour.
    void FillImageQuad(DrawingCommand* command, GameImage const* image, int row, b2Vec2 position, float width,
                       float height, float angle, b2Vec2 anchor, float depth) const;
    // Makes `kept`'s quad again from the picture; false when the quad cannot be kept (it was
    // handed over as a strip instead).
    bool MakeKept(KeptQuad* kept, GameImage* image, int row, b2Vec2 position, float width, float height,
                  float angle, b2Vec2 anchor, float depth);
    // Only fills the transform.
    void FillTransform(DrawingCommand* command, int pixelWidth, int pixelHeight, b2Vec2 position,
                       float width, float height, float angle, b2Vec2 anchor) const;
    // Hands the command over once for each of the image's shown parts, as quads of the parts'
    // positions and texture coordinates (the command's colours and transform stay).
    static void QueueParts(DrawingCommand* command, GameImage const* image);

    // Where a kept quad is made again (not pooled: it is not handed over).
    DrawingCommand scratch_;
    // The director's, for the whole run.
    platform::Renderer& renderer_;
};

inline bool PolygonDrawing::Unchanged(const KeptQuad& kept, const GameImage* image, b2Vec2 position, b2Vec2 size,
                                      float angle, b2Vec2 anchor, float depth, FlipEnum flip) const {
    using kept_bits::Of;
    const uint64_t differ =
        (kept.image ^ image->Stamp()) | (reinterpret_cast<uintptr_t>(kept.program) ^
                                         reinterpret_cast<uintptr_t>(activeProgram)) |
        (kept.colour[0] ^ Of(drawColor)) | (kept.colour[1] ^ Of(drawColor + 2)) |
        (kept.cameraCentre ^ Of(camera->centre)) | (kept.cameraView ^ Of(camera->viewSize)) |
        (kept.cameraOrigin ^ Of(camera->origin)) | (kept.cameraScale ^ Of(camera->scale)) |
        uint32_t(kept.flip ^ int32_t(flip)) | (kept.position ^ Of(position)) | (kept.size ^ Of(size)) |
        (kept.anchor ^ Of(anchor)) | (kept.angle ^ Of(angle)) | (kept.depth ^ Of(depth));
    return differ == 0;
}
