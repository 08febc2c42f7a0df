#pragma once

#include "app/graphics/FlipEnum.h"
#include "app/graphics/GameColor.h"
#include "app/graphics/PolygonDrawing.h"

#include <box2d/b2_math.h>

#include <vector>

class GameGraphic;
class GameImage;

// A drawable instance of one or more images: where, how large, turned how far, anchored and
// mirrored how, and which frame of its animation shows. Holds one reference on each frame
// image; sprite-owned images (raw pixels, render targets) are deleted with the sprite.
// Draw uses neither `color` nor `opacity`: owners set the graphic's colour from them.
class GameSprite {
public:
    // One frame; the image must not be null. Sizes from the image's world size.
    explicit GameSprite(GameImage* image);
    // One frame per image, in order; sizes from the first. The list must not be empty.
    explicit GameSprite(std::vector<GameImage*> const& images);
    // Shares the other sprite's frames and copies every field except the animation position.
    explicit GameSprite(GameSprite* other);
    ~GameSprite();
    GameSprite(const GameSprite&) = delete;
    GameSprite& operator=(const GameSprite&) = delete;

    // Draws the current frame (tiled over `size` when tiling) and, unless tiling, steps the
    // animation by one draw.
    void Draw(GameGraphic* graphic);

    // Replaces the frames by the one image (which gains a reference); a tiling sprite gives it
    // repeat wrapping. The animation position and sizes stay.
    void SetImage(GameImage* image);

    // Drops every frame, last first: sprite-owned images are deleted, others lose a reference
    // (the last reference of a lazy image unloads its texture).
    void ClearImages();

    // Whether the world point `p` hits the sprite: by the alpha of the pixel under it when the
    // frame keeps its pixels, else by the turned, anchored rectangle.
    bool CheckPointPixel(b2Vec2 p);

    // Draws only the part of the current frame inside the clockwise sector from startAngle to
    // endAngle (radians) round its centre: nothing for a sweep of 0 or less, the whole frame
    // for a full turn or more.
    void DrawRoundedCircelClockwise(GameGraphic* graphic, float startAngle, float endAngle);

    // The frame drawn next, or null without frames.
    GameImage* CurrentImage() const;

    std::vector<GameImage*> frames;
    // The first frame's world size when the sprite was made.
    b2Vec2 naturalSize{0.0f, 0.0f};
    // Drawn width and height in world units.
    b2Vec2 size{0.0f, 0.0f};
    // World position of the pivot.
    b2Vec2 position{0.0f, 0.0f};
    // Pivot offset from the picture's centre in fractions of `size`.
    b2Vec2 anchor{0.0f, 0.0f};
    // Radians, counter-clockwise.
    float angle = 0.0f;
    int frameIndex = 0;
    int frameCount = 0;
    float depth = 0.0f;
    FlipEnum flip = FLIP_NONE;
    // Draws per frame of the animation; 0 = no animation.
    int frameDelay = 0;
    // Draws since the last frame change.
    int frameCounter = 0;
    GameColor color;
    float opacity = 1.0f;
    // Size of one repetition when tiling.
    b2Vec2 tileSize{0.0f, 0.0f};
    bool tiling = false;
    // The quad of the last draw, queued again while nothing it was made from changed.
    KeptQuad kept;
};
