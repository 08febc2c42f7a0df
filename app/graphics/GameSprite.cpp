#include "app/graphics/GameSprite.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "platform/Image.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr float kFullTurn = 6.28318530717958f;
// A sweep this close to a full turn counts as one: the level ring's end angle is computed in floats.
constexpr float kFullTurnSlack = 1e-4f;
// Crossings with a smaller determinant are taken as parallel.
constexpr float kParallelLimit = 1e-5f;

float Cross(b2Vec2 const& a, b2Vec2 const& b) {
    return a.x * b.y - a.y * b.x;
}

// Where the ray from the origin to `tip` crosses the edge from `a` to `b`, end points of the
// edge included (a ray through a corner must still cut the outline).
bool CrossEdge(b2Vec2 const& tip, b2Vec2 const& a, b2Vec2 const& b, b2Vec2& crossing) {
    const b2Vec2 edge = b - a;
    const float det = Cross(tip, edge);
    if (std::fabs(det) < kParallelLimit) {
        return false;
    }
    const float s = Cross(a, edge) / det;
    const float t = Cross(a, tip) / det;
    if (s < 0.0f || s > 1.0f || t < 0.0f || t > 1.0f) {
        return false;
    }
    crossing = a + t * edge;
    return true;
}

}  // namespace

GameSprite::GameSprite(GameImage* image) {
    frames.push_back(image);
    image->refCount += 1;
    frameCount = 1;
    naturalSize = image->worldSize;
    size = naturalSize;
}

GameSprite::GameSprite(std::vector<GameImage*> const& images) : frames(images) {
    for (GameImage* image : frames) {
        image->refCount += 1;
    }
    frameCount = static_cast<int>(frames.size());
    if (!frames.empty()) {
        naturalSize = frames.front()->worldSize;
    }
    size = naturalSize;
}

GameSprite::GameSprite(GameSprite* other)
    : frames(other->frames),
      naturalSize(other->naturalSize),
      size(other->size),
      position(other->position),
      anchor(other->anchor),
      angle(other->angle),
      frameIndex(0),
      frameCount(other->frameCount),
      depth(other->depth),
      flip(other->flip),
      frameDelay(other->frameDelay),
      frameCounter(0),
      color(other->color),
      opacity(other->opacity),
      tileSize(other->tileSize),
      tiling(other->tiling) {
    for (GameImage* image : frames) {
        image->refCount += 1;
    }
}

GameSprite::~GameSprite() {
    ClearImages();
}

GameImage* GameSprite::CurrentImage() const {
    if (frameIndex < 0 || frameIndex >= static_cast<int>(frames.size())) {
        return nullptr;
    }
    return frames[frameIndex];
}

void GameSprite::Draw(GameGraphic* graphic) {
    GameImage* frame = CurrentImage();
    if (frame == nullptr) {
        return;
    }
    if (tiling) {
        const b2Vec2 centre(position.x - anchor.x * size.x, position.y - anchor.y * size.y);
        graphic->drawing.DrawTile(frame, centre, angle, size.x, size.y, tileSize.x, tileSize.y, depth, flip);
        return;
    }
    const bool drawn = graphic->drawing.DrawKept(frame, position, size, angle, anchor, depth, flip, kept);
    // The animation advances per draw call, not per time.
    if (frameCount != 1 && frameDelay != 0) {
        // Every frame of a cycle being shown comes round again within the cycle, which can be
        // longer than the idle time after which an unseen picture lets its texture go: without
        // this each frame would be decoded again at every turn.
        if (drawn) {
            for (GameImage* image : frames) {
                if (image->HasTexture()) {
                    image->idleFrames = std::max(image->idleFrames, PolygonDrawing::kIdleFramesAfterDraw);
                }
            }
        }
        frameCounter += 1;
        if (frameCounter >= frameDelay) {
            frameCounter = 0;
            frameIndex = frameCount > 0 ? (frameIndex + 1) % frameCount : 0;
        }
    }
}

void GameSprite::SetImage(GameImage* image) {
    ClearImages();
    frames.push_back(image);
    image->refCount += 1;
    if (tiling) {
        for (GameImage* frame : frames) {
            frame->repeat = true;
            frame->ApplyRepeatParameters();
        }
    }
}

void GameSprite::ClearImages() {
    for (std::size_t i = frames.size(); i-- > 0;) {
        GameImage* image = frames[i];
        if (image->spriteOwned) {
            delete image;
        } else {
            image->DropReference();
        }
    }
    frames.clear();
}

bool GameSprite::CheckPointPixel(b2Vec2 p) {
    GameImage* frame = CurrentImage();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    if (frame != nullptr && frame->pixels != nullptr && frame->decoded != nullptr) {
        if (size.x == 0.0f || size.y == 0.0f) {
            return false;
        }
        const b2Vec2 d = p - position;
        const float u = c * d.x + s * d.y;
        const float v = c * d.y - s * d.x;
        const float kx = INVERT_WORLD_RATIO * naturalSize.x / size.x;
        const float ky = INVERT_WORLD_RATIO * naturalSize.y / size.y;
        const int width = frame->decoded->Width();
        const int height = frame->decoded->Height();
        const float columnOffset = std::trunc(u * kx);
        const float rowOffset = std::trunc(v * ky);
        // Far outside the picture (or not a number): a miss, and no float-to-int overflow.
        if (!(std::fabs(columnOffset) <= width) || !(std::fabs(rowOffset) <= height)) {
            return false;
        }
        const int column = static_cast<int>(columnOffset) + width / 2;
        if (column <= 0 || column >= width) {
            return false;
        }
        const int row = height / 2 - static_cast<int>(rowOffset);
        if (row <= 0 || row >= height) {
            return false;
        }
        const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        const std::size_t bytesPerPixel = static_cast<std::size_t>(frame->pixelBytes) / pixelCount;
        if (bytesPerPixel == 0) {
            return false;
        }
        // Alpha is the last byte of a pixel.
        const std::size_t alphaIndex =
            (static_cast<std::size_t>(row) * width + column) * bytesPerPixel + (bytesPerPixel - 1);
        if (alphaIndex >= static_cast<std::size_t>(frame->pixelBytes)) {
            return false;
        }
        return frame->pixels[alphaIndex] != 0;
    }
    const b2Vec2 centre(position.x - anchor.x * size.x, position.y - anchor.y * size.y);
    const b2Vec2 d = p - centre;
    const float u = c * d.x + s * d.y;
    const float v = c * d.y - s * d.x;
    const float hx = std::fabs(size.x) * 0.5f;
    const float hy = std::fabs(size.y) * 0.5f;
    return -hx < u && u < hx && -hy < v && v < hy;
}

void GameSprite::DrawRoundedCircelClockwise(GameGraphic* graphic, float startAngle, float endAngle) {
    GameImage* frame = CurrentImage();
    const float sweep = startAngle - endAngle;
    if (frame == nullptr || sweep <= 0.0f) {
        return;
    }
    const b2Vec2 h(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f);
    // The corners clockwise from the top left.
    std::vector<b2Vec2> outline = {b2Vec2(-h.x, h.y), b2Vec2(h.x, h.y), b2Vec2(h.x, -h.y), b2Vec2(-h.x, -h.y)};
    if (sweep >= kFullTurn - kFullTurnSlack) {
        graphic->drawing.DrawPolygon(frame, outline, position, size.x, size.y, angle, anchor, depth);
        return;
    }
    const float reach = 2.0f * std::sqrt(h.x * h.x + h.y * h.y);

    // First cut: the start ray; the outline is turned to begin at its crossing.
    const b2Vec2 startTip(reach * std::cos(startAngle), reach * std::sin(startAngle));
    bool cut = false;
    for (std::size_t i = 0; i < outline.size() && !cut; ++i) {
        b2Vec2 crossing;
        if (CrossEdge(startTip, outline[i], outline[(i + 1) % outline.size()], crossing)) {
            std::vector<b2Vec2> turned;
            turned.push_back(crossing);
            for (std::size_t k = 1; k <= outline.size(); ++k) {
                turned.push_back(outline[(i + k) % outline.size()]);
            }
            outline.swap(turned);
            cut = true;
        }
    }
    if (!cut) {
        return;
    }

    // Second cut: the end ray; everything after its crossing goes.
    const b2Vec2 endTip(reach * std::cos(endAngle), reach * std::sin(endAngle));
    cut = false;
    for (std::size_t i = 0; i < outline.size() && !cut; ++i) {
        b2Vec2 crossing;
        if (CrossEdge(endTip, outline[i], outline[(i + 1) % outline.size()], crossing)) {
            outline.resize(i + 1);
            outline.push_back(crossing);
            cut = true;
        }
    }
    if (!cut) {
        return;
    }

    const std::size_t n = outline.size();
    const b2Vec2 zero(0.0f, 0.0f);
    if (n >= 4 && Cross(outline[0], outline[n - 1]) > 0.0f) {
        // More than half a turn: one convex half, then the convex rest.
        const b2Vec2 opposite = -outline[0];
        const std::vector<b2Vec2> half = {outline[0], outline[1], outline[2], opposite};
        graphic->drawing.DrawPolygon(frame, half, position, size.x, size.y, angle, anchor, depth);
        std::vector<b2Vec2> rest = {zero, opposite};
        rest.insert(rest.end(), outline.begin() + 3, outline.end());
        graphic->drawing.DrawPolygon(frame, rest, position, size.x, size.y, angle, anchor, depth);
        return;
    }
    std::vector<b2Vec2> wedge = {zero};
    wedge.insert(wedge.end(), outline.begin(), outline.end());
    graphic->drawing.DrawPolygon(frame, wedge, position, size.x, size.y, angle, anchor, depth);
}
