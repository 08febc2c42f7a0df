/*
 * Checks how a GameSprite steps through its frames, tiles and places its picture, answers hit
 * tests and draws the sector swept by an angle. The tests draw into the fixture's graphic and read
 * the result back either as recorded strips in screen pixels or as pooled commands in the
 * picture's own frame. At ten pixels a unit, a 20 x 10 image measures 2 x 1 units. Images made by
 * Raw belong to the fixture and outlive the sprites that point at them.
 */
#include "app/graphics/DrawingCommand.h"
#include "app/graphics/GameSprite.h"
#include "graphics_test_support.h"
#include "platform/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using graphics_test::GraphicsWorld;
using graphics_test::Solid;

constexpr float kPi = 3.14159265f;

class SpriteTest : public GraphicsWorld {
protected:
    // Each call makes a new white image, so frames that look alike can still be told apart by
    // their texture name.
    GameImage* Raw(int width, int height) {
        const std::vector<uint8_t> pixels = Solid(width, height, 255, 255, 255, 255);
        images.emplace_back(GameImage::FromPixels(reinterpret_cast<const char*>(pixels.data()), pixels.size(), width, height));
        // Kept by the test, not by a sprite.
        images.back()->spriteOwned = false;
        return images.back().get();
    }
    // The points of pooled command `index` in the order they were given (undoing the strip
    // interleaving), in the picture's world frame for a picture drawn `scale` pixels a unit.
    std::vector<b2Vec2> PolygonPoints(int index, float scale) {
        const DrawingCommand& command = *graphic.drawing.commandPool[index];
        const int n = command.vertexCount;
        std::vector<b2Vec2> points;
        for (int i = 0; i < n; ++i) {
            // A strip zigzags between the two sides of the outline: the first half of the points
            // fills the even slots upwards, the rest the odd slots back down. With n = 5 the slots
            // read are 0, 2, 4, 3, 1; with n = 4 they are 0, 2, 3, 1.
            const int slot = (i < (n + 1) / 2) ? 2 * i : 2 * n - 1 - 2 * i;
            points.push_back(b2Vec2(command.positions[slot * 3] / scale, command.positions[slot * 3 + 1] / scale));
        }
        return points;
    }
    std::vector<std::unique_ptr<GameImage>> images;
};

// The size check comes first because the loop indexes both lists. A failed ASSERT leaves only this
// function, so the calling test goes on.
void ExpectPoints(const std::vector<b2Vec2>& actual, const std::vector<b2Vec2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << "point " << i;
    }
}

TEST_F(SpriteTest, AnimationStepsPerDrawAndWrapsAround) {
    GameImage* frames[3] = {Raw(4, 4), Raw(4, 4), Raw(4, 4)};
    GameSprite sprite(std::vector<GameImage*>(frames, frames + 3));
    sprite.frameDelay = 4;
    EXPECT_EQ(sprite.frameCount, 3);
    // Four draws a frame: draws 0 to 3 show frame 0, and draw 12 is the first after the wrap.
    const int expected[] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0};
    for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i) sprite.Draw(&graphic);
    const std::vector<platform::DrawRecord> strips = Strips();
    ASSERT_EQ(strips.size(), 13u);
    for (size_t i = 0; i < strips.size(); ++i) {
        EXPECT_EQ(strips[i].texture, static_cast<unsigned>(frames[expected[i]]->textureName)) << "draw " << i;
    }
}

TEST_F(SpriteTest, OneFrameAndTilingSpritesNeverStep) {
    GameSprite single(Raw(4, 4));
    single.frameDelay = 5;
    for (int i = 0; i < 12; ++i) single.Draw(&graphic);
    EXPECT_EQ(single.frameCounter, 0);
    EXPECT_EQ(single.frameIndex, 0);

    GameImage* frames[2] = {Raw(4, 4), Raw(4, 4)};
    GameSprite tiled(std::vector<GameImage*>(frames, frames + 2));
    tiled.frameDelay = 1;
    // Two frames with a delay of 1 would step on the first draw, so only tiling can hold the index
    // at 0.
    tiled.tiling = true;
    tiled.tileSize.Set(0.4f, 0.4f);
    for (int i = 0; i < 5; ++i) tiled.Draw(&graphic);
    EXPECT_EQ(tiled.frameIndex, 0);
    EXPECT_EQ(tiled.frameCounter, 0);
}

TEST_F(SpriteTest, TilingSpriteRepeatsItsImageOverItsSizeFromTheAnchoredCentre) {
    GameImage* image = Raw(16, 16);
    GameSprite sprite(image);
    sprite.tiling = true;
    sprite.tileSize.Set(1.6f, 1.6f);
    sprite.size.Set(8.0f, 4.8f);
    sprite.position.Set(4.0f, 0.0f);
    sprite.anchor.Set(0.5f, 0.0f);
    // Set again now that tiling is on: the image must repeat before the first draw, and setting
    // the same image twice must still count as one reference.
    sprite.SetImage(image);
    EXPECT_TRUE(image->repeat);
    EXPECT_EQ(image->texture2D->Wrap(), platform::TextureWrap::Repeat);
    EXPECT_EQ(image->refCount, 1);

    sprite.Draw(&graphic);
    const DrawingCommand& command = *graphic.drawing.commandPool[0];
    // The 8 x 4.8 sprite holds 5 x 3 tiles. With two floats a vertex, index 4 is the u of the
    // third vertex.
    EXPECT_FLOAT_EQ(command.texCoords[0], 0.0f);
    EXPECT_FLOAT_EQ(command.texCoords[1], 3.0f);  // 4.8 / 1.6
    EXPECT_FLOAT_EQ(command.texCoords[4], 5.0f);  // 8 / 1.6
    // Centred on position - anchor * size = (0, 0): the screen's middle.
    const std::vector<platform::DrawRecord> strips = Strips();
    ASSERT_EQ(strips.size(), 1u);
    // The sprite is 80 x 48 pixels around (400, 300), so its first corner is at 400 - 40 and 300 -
    // 24.
    EXPECT_NEAR(strips[0].vertices[0].x, 360.0f, 1e-3f);
    EXPECT_NEAR(strips[0].vertices[0].y, 276.0f, 1e-3f);
}

TEST_F(SpriteTest, CopySharesFramesButStartsItsOwnAnimation) {
    GameImage* frames[2] = {Raw(4, 4), Raw(8, 8)};
    GameSprite original(std::vector<GameImage*>(frames, frames + 2));
    original.frameDelay = 1;
    original.size.Set(3.0f, 2.0f);
    original.flip = FLIP_BOTH;
    original.opacity = 0.25f;
    // With a delay of 1 this single draw leaves the index at 1, so a copy that took the index over
    // would be caught.
    original.Draw(&graphic);
    ASSERT_EQ(original.frameIndex, 1);

    GameSprite copy(&original);
    EXPECT_EQ(copy.frameIndex, 0);
    EXPECT_EQ(copy.frameCount, 2);
    EXPECT_FLOAT_EQ(copy.size.x, 3.0f);
    // Taken from frame 0, 4 pixels at ten a unit, although the original stands at the 8-pixel
    // frame and has a size of its own.
    EXPECT_FLOAT_EQ(copy.naturalSize.x, 0.4f);
    EXPECT_EQ(copy.flip, FLIP_BOTH);
    EXPECT_FLOAT_EQ(copy.opacity, 0.25f);
    EXPECT_EQ(frames[0]->refCount, 2);
    EXPECT_EQ(frames[1]->refCount, 2);
}

struct HitCase {
    // Ends up in the test name, so gtest accepts only letters, digits and underscores, and no two
    // cases may share one.
    const char* label;
    float angle;
    b2Vec2 point;
    bool hit;
};

class RectangleHitTest : public SpriteTest, public ::testing::WithParamInterface<HitCase> {};

// A 4 x 2 sprite with its pivot at (1, 1) and anchor (0.5, 0): the rectangle's centre is at
// (-1, 1); the edges themselves miss.
TEST_P(RectangleHitTest, PointsInsideTheTurnedRectangleHit) {
    const HitCase c = GetParam();
    GameSprite sprite(Raw(4, 4));
    sprite.size.Set(4.0f, 2.0f);
    sprite.position.Set(1.0f, 1.0f);
    sprite.anchor.Set(0.5f, 0.0f);
    // The rectangle turns about its own centre, not about the pivot. Unturned it covers x from -3
    // to 1 and y from 0 to 2; at kPi / 2 it covers x from -2 to 0 and y from -1 to 3.
    sprite.angle = c.angle;
    EXPECT_EQ(sprite.CheckPointPixel(c.point), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Points, RectangleHitTest,
                         ::testing::Values(HitCase{"centre", 0.0f, {-1, 1}, true},
                                           HitCase{"nearLeftEdge", 0.0f, {-2.99f, 1}, true},
                                           HitCase{"leftEdge", 0.0f, {-3, 1}, false},
                                           HitCase{"pivotOnRightEdge", 0.0f, {1, 1}, false},
                                           HitCase{"topRightInside", 0.0f, {0.99f, 1.99f}, true},
                                           HitCase{"turnedAlongY", kPi / 2, {-1, 2.9f}, true},
                                           HitCase{"turnedNarrowX", kPi / 2, {-1.9f, 1}, true},
                                           HitCase{"turnedOutsideX", kPi / 2, {-2.1f, 1}, false}),
                         [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.label); });

TEST_F(SpriteTest, KeptPixelsDecideByTheAlphaUnderThePoint) {
    // 4 x 4 opaque pixels but a transparent one at row 2, column 2, under the pivot.
    std::vector<uint8_t> pixels = Solid(4, 4, 10, 20, 30, 255);
    // Pixel 10 in row order, four bytes each with alpha last: byte 43.
    pixels[(2 * 4 + 2) * 4 + 3] = 0;
    const std::string path = WritePicture("kept", 4, 4, pixels, false);
    auto* image = new GameImage(path.c_str(), "kept", false, true);
    ASSERT_NE(image->pixels, nullptr);
    image->spriteOwned = true;
    GameSprite sprite(image);

    struct Case {
        b2Vec2 point;
        bool hit;
    };
    // column = trunc(u * 10) + 2, row = 2 - trunc(v * 10); column or row 0 always misses.
    const Case natural[] = {{{0, 0}, false}, {{0.15f, 0.15f}, true}, {{-0.05f, 0.15f}, true},
                            {{-0.2f, 0}, false}, {{0.5f, 0}, false}, {{0.15f, -0.15f}, true}};
    // (0, 0) falls on column 2, row 2, the transparent pixel; (0.15, 0.15) on column 3, row 1.
    // Truncation goes towards zero, so -0.05 stays in column 2, while -0.2 gives column 0 and 0.5
    // gives column 7, past the picture.
    for (const Case& c : natural) {
        EXPECT_EQ(sprite.CheckPointPixel(c.point), c.hit) << c.point.x << ", " << c.point.y;
    }
    // Drawn twice as large, the same pixel lies twice as far out.
    sprite.size.Set(0.8f, 0.8f);
    // The point is scaled back by 0.4 / 0.8: 0.3 becomes 0.15 and hits column 3, row 1; 0.05
    // becomes 0.025 and meets the transparent pixel.
    EXPECT_TRUE(sprite.CheckPointPixel(b2Vec2(0.3f, 0.3f)));
    EXPECT_FALSE(sprite.CheckPointPixel(b2Vec2(0.05f, 0.05f)));
    // Far away or degenerate: a miss, never a read outside the pixels.
    EXPECT_FALSE(sprite.CheckPointPixel(b2Vec2(1e30f, -1e30f)));
    sprite.size.Set(0.0f, 0.8f);
    EXPECT_FALSE(sprite.CheckPointPixel(b2Vec2(0.15f, 0.15f)));
}

// Angles count counter-clockwise from the x axis, so kPi / 2 points up and a clockwise sweep ends
// at a smaller angle than it starts. The sprite's edges lie at x = -1 and 1, y = -0.5 and 0.5.
class SectorTest : public SpriteTest {
protected:
    SectorTest() : sprite(Raw(20, 10)) { sprite.size.Set(2.0f, 1.0f); }
    GameSprite sprite;
};

TEST_F(SectorTest, QuarterTurnDrawsTheTopRightQuarter) {
    sprite.DrawRoundedCircelClockwise(&graphic, kPi / 2, kPi / 2 - kPi / 2);
    // commandIndex is the index of the last pooled command in use: 0 means one command, -1 none.
    ASSERT_EQ(graphic.drawing.commandIndex, 0);
    ExpectPoints(PolygonPoints(0, 10.0f), {{0, 0}, {0, 0.5f}, {1, 0.5f}, {1, 0}});
}

TEST_F(SectorTest, ThreeQuartersDrawTheRightHalfThenTheBottomLeftQuarter) {
    sprite.DrawRoundedCircelClockwise(&graphic, kPi / 2, kPi / 2 - 1.5f * kPi);
    // An outline swept beyond a half turn is dented at the centre, so it comes as two convex
    // polygons. The first covers exactly a half turn and needs no centre point; the second starts
    // at the centre.
    ASSERT_EQ(graphic.drawing.commandIndex, 1);
    ExpectPoints(PolygonPoints(0, 10.0f), {{0, 0.5f}, {1, 0.5f}, {1, -0.5f}, {0, -0.5f}});
    ExpectPoints(PolygonPoints(1, 10.0f), {{0, 0}, {0, -0.5f}, {-1, -0.5f}, {-1, 0}});
}

TEST_F(SectorTest, SmallSweepDrawsAThinWedgeFromTheStart) {
    sprite.DrawRoundedCircelClockwise(&graphic, kPi / 2, kPi / 2 - 0.1f);
    ASSERT_EQ(graphic.drawing.commandIndex, 0);
    // The end ray crosses the top edge at x = 0.5 * tan(0.1).
    ExpectPoints(PolygonPoints(0, 10.0f), {{0, 0}, {0, 0.5f}, {0.5f * std::tan(0.1f), 0.5f}});
}

TEST_F(SectorTest, NoSweepDrawsNothingAndAFullTurnDrawsTheWholePicture) {
    // A level ring at 0 % must show nothing, also for a sweep the wrong way round.
    sprite.DrawRoundedCircelClockwise(&graphic, kPi / 2, kPi / 2);
    sprite.DrawRoundedCircelClockwise(&graphic, kPi / 2, kPi);
    EXPECT_EQ(graphic.drawing.commandIndex, -1);

    sprite.DrawRoundedCircelClockwise(&graphic, kPi / 2, kPi / 2 - 2.0f * kPi);
    ASSERT_EQ(graphic.drawing.commandIndex, 0);
    ExpectPoints(PolygonPoints(0, 10.0f), {{-1, 0.5f}, {1, 0.5f}, {1, -0.5f}, {-1, -0.5f}});
}

TEST_F(SectorTest, RayThroughACornerStillCutsTheOutline) {
    // atan2(0.5, 1): the start ray runs exactly through the top-right corner.
    const float corner = std::atan2(0.5f, 1.0f);
    sprite.DrawRoundedCircelClockwise(&graphic, corner, corner - kPi / 2);
    ASSERT_GE(graphic.drawing.commandIndex, 0);
    const std::vector<b2Vec2> points = PolygonPoints(0, 10.0f);
    ASSERT_GE(points.size(), 3u);
    // points[0] is the centre, as the sweep is under a half turn, so the cut of the start ray
    // comes second.
    EXPECT_NEAR(points[1].x, 1.0f, 1e-4f);
    EXPECT_NEAR(points[1].y, 0.5f, 1e-4f);
    // A quarter turn on from the corner ends on the bottom edge, not on the whole picture.
    EXPECT_NEAR(points.back().y, -0.5f, 1e-4f);
    // The end ray meets the bottom edge at x = 0.25. Centre, top-right corner, bottom-right corner
    // and that cut make four points; the bound leaves room for one repeated point.
    EXPECT_LE(points.size(), 5u);
}

}  // namespace
