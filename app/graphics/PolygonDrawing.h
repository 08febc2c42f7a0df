#pragma once

#include "app/graphics/DrawingCommand.h"
#include "app/graphics/FlipEnum.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <cstring>

#include <memory>
#include <vector>

#include "platform/Renderer.h"

class GameCamera;
class GameImage;

namespace platform {
class Program;
}

// A picture's quad kept by whoever draws it frame after frame (a sprite): while the picture's
// rectangle, the size, place, turn, anchor, depth, mirroring, the camera and the colour stay the
// same, the quad's vertices are those of the draw before, queued without being made again.
struct KeptQuad {
    // What the quad was made from, compared as bytes (every field 4 bytes, no padding). Not
    // zeroed when made: every draw fills all of it before comparing.
    struct Key {
        float texRect[4];
        int32_t pixelWidth;
        int32_t pixelHeight;
        int32_t row;  // the texture coordinates' flip row
        float position[2];
        float width;
        float height;
        float angle;
        float anchor[2];
        float depth;
        float cameraScale;
        float cameraOrigin[2];
        float colour[4];

        // The same bytes, compared in whole words (eleven, written out: a loop would be counted
        // through for every draw).
        bool Same(const Key& other) const {
            const unsigned char* a = reinterpret_cast<const unsigned char*>(this);
            const unsigned char* b = reinterpret_cast<const unsigned char*>(&other);
            const auto differ = [a, b](size_t word) {
                uint64_t x, y;
                std::memcpy(&x, a + word * sizeof x, sizeof x);
                std::memcpy(&y, b + word * sizeof y, sizeof y);
                return x ^ y;
            };
            return (differ(0) | differ(1) | differ(2) | differ(3) | differ(4) | differ(5) | differ(6) |
                    differ(7) | differ(8) | differ(9) | differ(10)) == 0;
        }
    };
    Key key{};
    platform::PlacedQuad quad;
    bool made = false;  // false: nothing kept yet
};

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
    // Makes `kept` again from `key` and the picture's quad; false when the quad cannot be kept
    // (it was handed over as a strip instead).
    bool MakeKept(KeptQuad* kept, const KeptQuad::Key& key, GameImage* image, int row, b2Vec2 position,
                  float width, float height, float angle, b2Vec2 anchor, float depth);
    // Only fills the transform.
    void FillTransform(DrawingCommand* command, int pixelWidth, int pixelHeight, b2Vec2 position,
                       float width, float height, float angle, b2Vec2 anchor) const;
    // Hands the command over once for each of the image's shown parts, as quads of the parts'
    // positions and texture coordinates (the command's colours and transform stay).
    static void QueueParts(DrawingCommand* command, GameImage const* image);

    // Where a kept quad is made again (not pooled: it is not handed over).
    DrawingCommand scratch_;
};
