#include "app/graphics/PolygonDrawing.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameImage.h"
#include "platform/Director.h"
#include "platform/Renderer.h"
#include "platform/Texture.h"

#include <cmath>
#include <cstring>

namespace {

// Culling margin: a turned picture reaches at most this far beyond its half extent.
constexpr float kCullMargin = 1.4f;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Texture coordinates of the four quad vertices per flip, in strip order
// (-hw,-hh), (-hw,+hh), (+hw,-hh), (+hw,+hh); v = 0 is the stored picture's top row.
constexpr float kFlipTexCoords[4][8] = {
    {0, 1, 0, 0, 1, 1, 1, 0},
    {1, 1, 1, 0, 0, 1, 0, 0},
    {0, 0, 0, 1, 1, 0, 1, 1},
    {1, 0, 1, 1, 0, 0, 0, 1},
};
// Whether a flip mirrors the anchor's x and y.
constexpr bool kFlipNegatesX[4] = {false, true, false, true};
constexpr bool kFlipNegatesY[4] = {false, false, true, true};

// A unit texture coordinate (0..1 over the picture) in the picture's texture, which may be an
// atlas page holding it among others.
float InRect(GameImage const* image, int index, float unit) {
    const float* r = image->texRect;
    return (index % 2 == 0) ? r[0] + unit * (r[2] - r[0]) : r[1] + unit * (r[3] - r[1]);
}

int FlipRow(FlipEnum flip) {
    const int row = static_cast<int>(flip);
    return (row >= 0 && row <= 3) ? row : 0;
}

// Fills the four quad vertices of a picture of half pixel size (hw, hh).
void FillQuad(DrawingCommand* command, float hw, float hh, float depth, float const* color) {
    // Read once: the stores below could otherwise be taken to change the colour read.
    const float r = color[0], g = color[1], b = color[2], a = color[3];
    const float corners[4][2] = {{-hw, -hh}, {-hw, hh}, {hw, -hh}, {hw, hh}};
    float* positions = command->positions;
    float* colors = command->colors;
    for (int i = 0; i < 4; ++i) {
        positions[i * 3 + 0] = corners[i][0];
        positions[i * 3 + 1] = corners[i][1];
        positions[i * 3 + 2] = depth;
        colors[i * 4 + 0] = r;
        colors[i * 4 + 1] = g;
        colors[i * 4 + 2] = b;
        colors[i * 4 + 3] = a;
    }
    command->vertexCount = 4;
}

// The strip a command describes, for the renderer.
platform::StripDraw StripOf(DrawingCommand const& command) {
    platform::StripDraw strip;
    strip.program = command.program;
    strip.texture = command.textureObject;
    strip.transform = command.transform;
    strip.positions = command.positions;
    strip.colours = command.colors;
    strip.texCoords = command.texCoords;
    strip.count = command.vertexCount;
    return strip;
}

// PolygonDrawing::IsVisible, here so that every draw has it without a call.
inline bool Visible(const GameCamera* camera, b2Vec2 centre, float width, float height) {
    if (camera == nullptr) {
        return true;
    }
    // The larger half extent, as std::fmax takes it (a half that is not a number gives way to the
    // other), without the library call.
    const float halfWidth = std::fabs(width * 0.5f), halfHeight = std::fabs(height * 0.5f);
    const float margin = (halfWidth < halfHeight || halfWidth != halfWidth ? halfHeight : halfWidth) * kCullMargin;
    return std::fabs(centre.x - camera->centre.x) < margin + camera->viewSize.x * 0.5f &&
           std::fabs(centre.y - camera->centre.y) < margin + camera->viewSize.y * 0.5f;
}

platform::Renderer& TheRenderer() {
    static platform::Renderer& renderer = platform::Director::Get().GetRenderer();
    return renderer;
}

}  // namespace

PolygonDrawing::PolygonDrawing()
    : defaultProgram(nullptr), activeProgram(nullptr), renderer_(platform::Director::Get().GetRenderer()) {}

PolygonDrawing::~PolygonDrawing() = default;

bool PolygonDrawing::EnsureTexture(GameImage* image) {
    if (!image->HasTexture()) {
        image->LoadImage(image->path.c_str(), image->restoreOrder, false);
    }
    return image->HasTexture();
}

bool PolygonDrawing::IsVisible(b2Vec2 centre, float width, float height) const {
    return Visible(camera, centre, width, height);
}

bool PolygonDrawing::Transparent() const {
    // Colours are premultiplied and blending adds the source: a zero colour leaves the target as
    // it is. Effect programs may not use the vertex colour, so they always draw.
    return activeProgram == defaultProgram && drawColor[0] <= 0.0f && drawColor[1] <= 0.0f &&
           drawColor[2] <= 0.0f && drawColor[3] <= 0.0f;
}

DrawingCommand* PolygonDrawing::BeginImageCommand(GameImage* image, b2Vec2 centre, float width, float height) {
    if (Transparent() || !IsVisible(centre, width, height) || !EnsureTexture(image)) {
        return nullptr;
    }
    image->idleFrames = kIdleFramesAfterDraw;
    DrawingCommand* command = GetDrawingCommand();
    command->texture = image->textureName;
    command->textureObject = image->texture2D.get();
    return command;
}

DrawingCommand* PolygonDrawing::GetDrawingCommand() {
    ++commandIndex;
    if (commandIndex >= static_cast<int>(commandPool.size())) {
        commandPool.push_back(std::make_unique<DrawingCommand>());
    }
    DrawingCommand* command = commandPool[commandIndex].get();
    command->program = activeProgram;
    return command;
}

bool PolygonDrawing::Draw(GameImage* image, b2Vec2 position, float width, float height, float angle,
                          b2Vec2 anchor, float depth, FlipEnum flip, KeptQuad* kept) {
    if (image == nullptr || image->pixelWidth <= 0 || image->pixelHeight <= 0) {
        return false;
    }
    const b2Vec2 centre(position.x - anchor.x * width, position.y - anchor.y * height);
    // Render targets are stored upside down: their rows are those of the flip mirrored top-bottom.
    int row = FlipRow(flip);
    if (image->IsCustomImage()) {
        row ^= 2;
    }
    // Upright and unmirrored, a picture with transparent parts queues only the parts that show:
    // the same pixels, less to fill. (Turned, the parts' shared edges could leave a seam.)
    const bool inParts = row == 0 && angle == 0.0f && !image->shownParts.empty();
    if (kept != nullptr && !inParts) {
        // Only here when something the kept quad was made from changed (or nothing is kept, or
        // there is no camera to keep it for): the outcome is worked out again, and kept.
        if (Transparent() || !Visible(camera, centre, width, height)) {
            Keep(kept, image, position, width, height, angle, anchor, depth, flip, false);
            return false;
        }
        if (!EnsureTexture(image)) {
            // Tried again at the next draw, as a picture that could not be loaded always is.
            kept->made = false;
            return false;
        }
        image->idleFrames = kIdleFramesAfterDraw;
        if (!MakeKept(kept, image, row, position, width, height, angle, anchor, depth)) {
            return true;
        }
        Keep(kept, image, position, width, height, angle, anchor, depth, flip, true);
        renderer_.DrawQuad(kept->quad, activeProgram, image->texture2D.get());
        return true;
    }
    DrawingCommand* command = BeginImageCommand(image, centre, width, height);
    if (command == nullptr) {
        return false;
    }
    if (!inParts) {
        FillImageQuad(command, image, row, position, width, height, angle, anchor, depth);
        Submit(*command);
        return true;
    }
    // Unmirrored: the anchor stands as given. The parts set their own positions and coordinates.
    FillQuad(command, image->pixelWidth * 0.5f, image->pixelHeight * 0.5f, depth, drawColor);
    FillTransform(command, image->pixelWidth, image->pixelHeight, position, width, height, angle, anchor);
    QueueParts(command, image);
    return true;
}

bool PolygonDrawing::MakeKept(KeptQuad* kept, GameImage* image, int row, b2Vec2 position, float width,
                              float height, float angle, b2Vec2 anchor, float depth) {
    FillImageQuad(&scratch_, image, row, position, width, height, angle, anchor, depth);
    kept->made = platform::Renderer::PlaceQuad(StripOf(scratch_), kept->quad);
    if (!kept->made) {
        scratch_.program = activeProgram;
        scratch_.textureObject = image->texture2D.get();
        Submit(scratch_);
    }
    return kept->made;
}

void PolygonDrawing::Keep(KeptQuad* kept, const GameImage* image, b2Vec2 position, float width, float height,
                          float angle, b2Vec2 anchor, float depth, FlipEnum flip, bool queued) const {
    using kept_bits::Of;
    // Without a camera DrawKept never repeats an outcome: nothing to keep.
    kept->made = camera != nullptr;
    if (camera == nullptr) {
        return;
    }
    kept->queued = queued;
    kept->image = image->Stamp();
    kept->program = activeProgram;
    kept->colour[0] = Of(drawColor);
    kept->colour[1] = Of(drawColor + 2);
    kept->cameraCentre = Of(camera->centre);
    kept->cameraView = Of(camera->viewSize);
    kept->cameraOrigin = Of(camera->origin);
    kept->cameraScale = Of(camera->scale);
    kept->flip = int32_t(flip);
    kept->position = Of(position);
    kept->size = Of(b2Vec2(width, height));
    kept->anchor = Of(anchor);
    kept->angle = Of(angle);
    kept->depth = Of(depth);
}

void PolygonDrawing::FillImageQuad(DrawingCommand* command, GameImage const* image, int row, b2Vec2 position,
                                   float width, float height, float angle, b2Vec2 anchor, float depth) const {
    FillQuad(command, image->pixelWidth * 0.5f, image->pixelHeight * 0.5f, depth, drawColor);
    // Read once: the stores below could otherwise be taken to change the rectangle read.
    const float left = image->texRect[0], top = image->texRect[1];
    const float across = image->texRect[2] - left, down = image->texRect[3] - top;
    const float* unit = kFlipTexCoords[row];
    float* texCoords = command->texCoords;
    for (int i = 0; i < 8; i += 2) {
        texCoords[i] = left + unit[i] * across;
        texCoords[i + 1] = top + unit[i + 1] * down;
    }
    const b2Vec2 nodeAnchor(kFlipNegatesX[row] ? -anchor.x : anchor.x,
                            kFlipNegatesY[row] ? -anchor.y : anchor.y);
    FillTransform(command, image->pixelWidth, image->pixelHeight, position, width, height, angle, nodeAnchor);
}

void PolygonDrawing::QueueParts(DrawingCommand* command, GameImage const* image) {
    const float pw = static_cast<float>(image->pixelWidth);
    const float ph = static_cast<float>(image->pixelHeight);
    const float hw = pw * 0.5f, hh = ph * 0.5f;
    const float left = image->texRect[0], top = image->texRect[1];
    const float across = image->texRect[2] - left, down = image->texRect[3] - top;
    float* positions = command->positions;
    float* texCoords = command->texCoords;
    const std::vector<int32_t>& parts = image->shownParts;
    for (std::size_t i = 0; i + 3 < parts.size(); i += 4) {
        const float x0 = static_cast<float>(parts[i]), y0 = static_cast<float>(parts[i + 1]);
        const float x1 = x0 + static_cast<float>(parts[i + 2]), y1 = y0 + static_cast<float>(parts[i + 3]);
        // Strip order (-x, -y), (-x, +y), (+x, -y), (+x, +y); the picture's rows run downwards.
        const float xs[4] = {x0, x0, x1, x1};
        const float ys[4] = {y1, y0, y1, y0};
        for (int k = 0; k < 4; ++k) {
            positions[k * 3 + 0] = xs[k] - hw;
            positions[k * 3 + 1] = hh - ys[k];
            texCoords[k * 2 + 0] = left + (xs[k] / pw) * across;
            texCoords[k * 2 + 1] = top + (ys[k] / ph) * down;
        }
        Submit(*command);
    }
}

void PolygonDrawing::DrawTile(GameImage* image, b2Vec2 centre, float angle, float width, float height,
                              float tileWidth, float tileHeight, float depth, FlipEnum flip) {
    if (image == nullptr || image->pixelWidth <= 0 || image->pixelHeight <= 0 || tileWidth == 0.0f ||
        tileHeight == 0.0f) {
        return;
    }
    // Repetitions run past the picture's edge: on an atlas page they would show its neighbours.
    image->LeaveAtlas();
    DrawingCommand* command = BeginImageCommand(image, centre, width, height);
    if (command == nullptr) {
        return;
    }
    FillQuad(command, image->pixelWidth * 0.5f, image->pixelHeight * 0.5f, depth, drawColor);

    // Coordinates count repetitions; the texture's repeat wrapping does the rest.
    const float u = width / tileWidth;
    const float v = height / tileHeight;
    const int row = FlipRow(flip);
    for (int i = 0; i < 8; ++i) {
        const float unit = kFlipTexCoords[row][i];
        command->texCoords[i] = unit * ((i % 2 == 0) ? u : v);
    }
    Queue(command, image->pixelWidth, image->pixelHeight, centre, width, height, angle, b2Vec2(0.0f, 0.0f));
}

void PolygonDrawing::DrawPolygon(GameImage* image, std::vector<b2Vec2> const& points, b2Vec2 position,
                                 float width, float height, float angle, b2Vec2 anchor, float depth) {
    // The command holds 8 vertices; a larger polygon cannot be drawn as one strip.
    const int n = static_cast<int>(points.size());
    if (image == nullptr || n == 0 || n > DrawingCommand::kMaxVertices || image->pixelWidth <= 0 ||
        image->pixelHeight <= 0 || width == 0.0f || height == 0.0f) {
        return;
    }
    const b2Vec2 centre(position.x - anchor.x * width, position.y - anchor.y * height);
    DrawingCommand* command = BeginImageCommand(image, centre, width, height);
    if (command == nullptr) {
        return;
    }
    command->vertexCount = n;
    const float toPixelX = image->pixelWidth / width;
    const float toPixelY = image->pixelHeight / height;
    // Points around a convex outline become the strip p0, p(n-1), p1, p(n-2), ...
    const int half = (n + 1) / 2;
    for (int i = 0; i < n; ++i) {
        const int slot = (i < half) ? 2 * i : 2 * n - 1 - 2 * i;
        const b2Vec2& p = points[i];
        command->positions[slot * 3 + 0] = p.x * toPixelX;
        command->positions[slot * 3 + 1] = p.y * toPixelY;
        command->positions[slot * 3 + 2] = depth;
        command->texCoords[slot * 2 + 0] = InRect(image, 0, p.x / width + 0.5f);
        command->texCoords[slot * 2 + 1] = InRect(image, 1, 1.0f - (p.y / height + 0.5f));
        for (int c = 0; c < 4; ++c) {
            command->colors[slot * 4 + c] = drawColor[c];
        }
    }
    Queue(command, image->pixelWidth, image->pixelHeight, position, width, height, angle, anchor);
}

void PolygonDrawing::Queue(DrawingCommand* command, int pixelWidth, int pixelHeight, b2Vec2 position,
                           float width, float height, float angle, b2Vec2 anchor) {
    FillTransform(command, pixelWidth, pixelHeight, position, width, height, angle, anchor);
    Submit(*command);
}

void PolygonDrawing::FillTransform(DrawingCommand* command, int pixelWidth, int pixelHeight, b2Vec2 position,
                                   float width, float height, float angle, b2Vec2 anchor) const {
    const float cameraScale = camera != nullptr ? camera->scale : 1.0f;
    const b2Vec2 cameraOrigin = camera != nullptr ? camera->origin : b2Vec2(0.0f, 0.0f);
    const float sx = cameraScale * width / pixelWidth;
    const float sy = cameraScale * height / pixelHeight;
    const float px = position.x * cameraScale - cameraOrigin.x;
    const float py = position.y * cameraScale - cameraOrigin.y;
    // The engine turns clockwise by -ANGLE_RATIO * angle degrees: counter-clockwise by angle,
    // measured with the game's own degrees-per-radian.
    const float theta = ANGLE_RATIO * angle * kDegreesToRadians;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    // local -> P + R(theta) * (sx * (x - ax * pw), sy * (y - ay * ph))
    const float ox = -sx * anchor.x * pixelWidth;
    const float oy = -sy * anchor.y * pixelHeight;
    float* m = command->transform.m;
    m[0] = c * sx;
    m[1] = s * sx;
    m[2] = 0.0f;
    m[3] = 0.0f;
    m[4] = -s * sy;
    m[5] = c * sy;
    m[6] = 0.0f;
    m[7] = 0.0f;
    m[8] = 0.0f;
    m[9] = 0.0f;
    m[10] = 1.0f;
    m[11] = 0.0f;
    m[12] = px + c * ox - s * oy;
    m[13] = py + s * ox + c * oy;
    m[14] = 0.0f;
    m[15] = 1.0f;
}

void PolygonDrawing::Submit(DrawingCommand const& command) {
    // Drawn with the command's own transform, at once: nothing runs it later.
    TheRenderer().DrawTriangleStrip(StripOf(command));
}
