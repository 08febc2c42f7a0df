/*
 * Follows draw calls from GameGraphic and its drawing queue to the records the renderer keeps,
 * comparing vertices, texture coordinates, colours, programs and render targets with hand-computed
 * values. A draw that is not culled or refused takes the next slot of a reusable command pool,
 * with commandIndex naming the last slot used, and Strips() gives the resulting triangle strips.
 * Unless a test moves the camera, one world unit is 10 pixels and world (0, 0) lands at (400,
 * 300). The closing test draws a sprite beside an equivalent plain draw after each kind of change,
 * to show that what the sprite keeps never goes stale.
 */
#include "app/graphics/DrawingCommand.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/PolygonDrawing.h"
#include "graphics_test_support.h"
#include "platform/Program.h"
#include "platform/RenderTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using graphics_test::GraphicsWorld;
using graphics_test::Solid;
using Kind = platform::DrawRecord::Kind;

// A 20 x 10 pixel picture drawn 2 x 1 world units is drawn at its own pixel size at zoom 1.
class DrawingTest : public GraphicsWorld {
protected:
    // Both images have the same pixels and size, so in the recorded strips only the texture name
    // tells them apart.
    DrawingTest() {
        const std::vector<uint8_t> pixels = Solid(20, 10, 255, 255, 255, 255);
        image.reset(GameImage::FromPixels(reinterpret_cast<const char*>(pixels.data()), pixels.size(), 20, 10));
        other.reset(GameImage::FromPixels(reinterpret_cast<const char*>(pixels.data()), pixels.size(), 20, 10));
    }
    void DrawAt(GameImage* what, b2Vec2 position, b2Vec2 anchor = b2Vec2(0, 0), float angle = 0.0f,
                FlipEnum flip = FLIP_NONE) {
        graphic.drawing.Draw(what, position, 2.0f, 1.0f, angle, anchor, 0.0f, flip);
    }
    std::unique_ptr<GameImage> image;
    std::unique_ptr<GameImage> other;
};

// A failed ASSERT leaves only this helper, which is enough to keep the two lines below from
// reading past the vertices; the calling test carries on.
void ExpectVertex(const platform::DrawRecord& strip, int index, float x, float y, float tolerance = 1e-3f) {
    ASSERT_LT(index, static_cast<int>(strip.vertices.size()));
    EXPECT_NEAR(strip.vertices[index].x, x, tolerance) << "vertex " << index;
    EXPECT_NEAR(strip.vertices[index].y, y, tolerance) << "vertex " << index;
}

TEST_F(DrawingTest, PrimitivesReachTheRendererInCallOrderAsQuads) {
    DrawAt(image.get(), b2Vec2(0, 0));
    DrawAt(other.get(), b2Vec2(1, 0));
    DrawAt(image.get(), b2Vec2(0, 2));

    const std::vector<platform::DrawRecord> strips = Strips();
    ASSERT_EQ(strips.size(), 3u);
    EXPECT_EQ(strips[0].texture, static_cast<unsigned>(image->textureName));
    EXPECT_EQ(strips[1].texture, static_cast<unsigned>(other->textureName));
    EXPECT_EQ(strips[2].texture, static_cast<unsigned>(image->textureName));
    // Strip order (-hw,-hh), (-hw,+hh), (+hw,-hh), (+hw,+hh) around (400, 300).
    ASSERT_EQ(strips[0].vertices.size(), 4u);
    ExpectVertex(strips[0], 0, 390, 295);
    ExpectVertex(strips[0], 1, 390, 305);
    ExpectVertex(strips[0], 2, 410, 295);
    ExpectVertex(strips[0], 3, 410, 305);
    ExpectVertex(strips[1], 0, 400, 295);
    ExpectVertex(strips[2], 3, 410, 325);
    // The index names the last slot used, so three draws give 2. Reading the strips does not
    // rewind it; BeginFrame does.
    EXPECT_EQ(graphic.drawing.commandIndex, 2);
}

TEST_F(DrawingTest, PoolGrowsToTheBusiestFrameAndIsReusedAfterwards) {
    for (int i = 0; i < 500; ++i) DrawAt(image.get(), b2Vec2(0, 0));
    EXPECT_EQ(graphic.drawing.commandPool.size(), 500u);
    EXPECT_EQ(Strips().size(), 500u);
    // Kept to compare addresses later: the next frame must refill this same command object, not
    // replace it.
    DrawingCommand* first = graphic.drawing.commandPool[0].get();

    // Both calls are needed. BeginFrame rewinds the pool to -1 without shrinking it, and
    // ClearRecords drops the 500 strips already recorded, which would otherwise be counted with
    // the 10 new ones.
    graphic.BeginFrame();
    ClearRecords();
    EXPECT_EQ(graphic.drawing.commandIndex, -1);
    for (int i = 0; i < 10; ++i) DrawAt(image.get(), b2Vec2(0, 0));
    EXPECT_EQ(graphic.drawing.commandPool.size(), 500u);
    EXPECT_EQ(graphic.drawing.commandIndex, 9);
    EXPECT_EQ(graphic.drawing.commandPool[0].get(), first);
    EXPECT_EQ(Strips().size(), 10u);
}

TEST_F(DrawingTest, ZoomedCameraPlacesAnAnchoredTurnedPicture) {
    camera.zoom = 2.0f;
    camera.centre.Set(1.0f, 1.0f);
    camera.UpdateCamera();  // scale 20, origin (-380, -280)

    // Hung below a pivot at its top edge: 4 x 2 units, pivot (2, 1) -> the picture spans
    // x 0..4, y -1..1 in the world, x 380..460, y 260..300 on the screen.
    graphic.drawing.Draw(image.get(), b2Vec2(2, 1), 4.0f, 2.0f, 0.0f, b2Vec2(0.0f, 0.5f), 0.0f, FLIP_NONE);
    // Turned a quarter counter-clockwise about its centre at (0, 0) -> (380, 280).
    graphic.drawing.Draw(image.get(), b2Vec2(0, 0), 2.0f, 1.0f, 1.5707963f, b2Vec2(0, 0), 0.0f, FLIP_NONE);

    const std::vector<platform::DrawRecord> strips = Strips();
    ASSERT_EQ(strips.size(), 2u);
    // The centre is position - anchor * size = (2 - 0, 1 - 0.5 * 2) = (2, 0), which lands at (2 *
    // 20 + 380, 0 + 280) = (420, 280). Half of 4 x 2 units at scale 20 is 40 x 20 pixels, so the
    // first corner is (380, 260).
    ExpectVertex(strips[0], 0, 380, 260);
    ExpectVertex(strips[0], 1, 380, 300);
    ExpectVertex(strips[0], 2, 460, 260);
    ExpectVertex(strips[0], 3, 460, 300);
    // (-hw, -hh) = (-20, -10) screen units turned by 90 degrees -> (10, -20).
    ExpectVertex(strips[1], 0, 390, 260, 0.01f);
    // The opposite corner (20, 10) turns into (-10, 20), giving (370, 300). The wider tolerance
    // leaves room for the rounded quarter turn.
    ExpectVertex(strips[1], 3, 370, 300, 0.01f);
}

struct CullCase {
    const char* label;
    b2Vec2 position;
    b2Vec2 anchor;
    bool drawn;
};

// DrawingTest already brings in ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class CullingTest : public DrawingTest, public ::testing::WithParamInterface<CullCase> {};

// A 2.5 x 1 picture reaches 1.25 * 1.4 = 1.75 beyond its centre; the view is 80 x 60 units.
TEST_P(CullingTest, DrawsOnlyInsideTheViewWithItsMargin) {
    const CullCase c = GetParam();
    // Starts from 0 so that the 10 expected below can only come from this draw.
    image->idleFrames = 0;
    graphic.drawing.Draw(image.get(), c.position, 2.5f, 1.0f, 0.7f, c.anchor, 0.0f, FLIP_NONE);
    EXPECT_EQ(Strips().size(), c.drawn ? 1u : 0u);
    EXPECT_EQ(graphic.drawing.commandIndex, c.drawn ? 0 : -1);
    // A culled primitive keeps no texture alive.
    EXPECT_EQ(image->idleFrames, c.drawn ? 10 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, CullingTest,
    ::testing::Values(CullCase{"rightAtLimit", {41.75f, 0}, {0, 0}, false},
                      CullCase{"rightInside", {41.74f, 0}, {0, 0}, true},
                      CullCase{"leftAtLimit", {-41.75f, 0}, {0, 0}, false},
                      CullCase{"topAtLimit", {0, 31.75f}, {0, 0}, false},
                      CullCase{"topInside", {0, 31.7f}, {0, 0}, true},
                      // The anchored centre counts: 42 - 0.1 * 2.5 = 41.75 is out, 42 - 0.5 = 41.5 in.
                      CullCase{"anchoredOut", {42.0f, 0}, {0.1f, 0}, false},
                      CullCase{"anchoredIn", {42.0f, 0}, {0.2f, 0}, true}),
    [](const ::testing::TestParamInfo<CullCase>& info) { return std::string(info.param.label); });

// With flip none the centre is (-0.5 * 2, -0.25 * 1) = (-1, -0.25), on screen (390, 297.5), and
// the first corner lies (10, 5) pixels before it at (380, 292.5). A left-right flip negates the
// anchor's x, so the centre moves to (410, 297.5) and the corner to (400, 292.5).
struct FlipCase {
    const char* label;
    FlipEnum flip;
    bool renderTarget;
    float texCoords[8];
    // First vertex for a 2 x 1 picture at (0, 0) with anchor (0.5, 0.25): the anchor's
    // components are mirrored with the picture.
    b2Vec2 firstVertex;
};

class FlipTest : public DrawingTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTest, TextureCoordinatesAndAnchorFollowTheFlip) {
    const FlipCase c = GetParam();
    std::unique_ptr<GameImage> target;
    GameImage* drawn = image.get();
    if (c.renderTarget) {
        // Given the same 20 x 10 pixels as the fixture's picture, so any difference in the result
        // comes from being a render target.
        target = std::make_unique<GameCustomImage>(20, 10);
        drawn = target.get();
    }
    DrawAt(drawn, b2Vec2(0, 0), b2Vec2(0.5f, 0.25f), 0.0f, c.flip);
    // Fatal on purpose: the next line reads slot 0 of the pool, which has to hold this draw.
    ASSERT_EQ(graphic.drawing.commandIndex, 0);
    const DrawingCommand& command = *graphic.drawing.commandPool[0];
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(command.texCoords[i], c.texCoords[i]) << "coordinate " << i;
    const std::vector<platform::DrawRecord> strips = Strips();
    ASSERT_EQ(strips.size(), 1u);
    ExpectVertex(strips[0], 0, c.firstVertex.x, c.firstVertex.y);
}

// The coordinates are u, v pairs in strip order. A render target behaves like an ordinary picture
// with its vertical flip toggled, anchor included: targetAsStored equals topBottom,
// targetLeftRight equals both, and the other two pairs match the same way.
INSTANTIATE_TEST_SUITE_P(
    Flips, FlipTest,
    ::testing::Values(FlipCase{"asStored", FLIP_NONE, false, {0, 1, 0, 0, 1, 1, 1, 0}, {380, 292.5f}},
                      FlipCase{"leftRight", FLIP_HORIZONTAL, false, {1, 1, 1, 0, 0, 1, 0, 0}, {400, 292.5f}},
                      FlipCase{"topBottom", FLIP_VERTICAL, false, {0, 0, 0, 1, 1, 0, 1, 1}, {380, 297.5f}},
                      FlipCase{"both", FLIP_BOTH, false, {1, 0, 1, 1, 0, 0, 0, 1}, {400, 297.5f}},
                      // Render targets are stored upside down: flip 0 shows them upright.
                      FlipCase{"targetAsStored", FLIP_NONE, true, {0, 0, 0, 1, 1, 0, 1, 1}, {380, 297.5f}},
                      FlipCase{"targetLeftRight", FLIP_HORIZONTAL, true, {1, 0, 1, 1, 0, 0, 0, 1}, {400, 297.5f}},
                      FlipCase{"targetTopBottom", FLIP_VERTICAL, true, {0, 1, 0, 0, 1, 1, 1, 0}, {380, 292.5f}},
                      FlipCase{"targetBoth", FLIP_BOTH, true, {1, 1, 1, 0, 0, 1, 0, 0}, {400, 292.5f}}),
    [](const ::testing::TestParamInfo<FlipCase>& info) { return std::string(info.param.label); });

TEST_F(DrawingTest, TileCoordinatesCountRepetitions) {
    // 8 x 3 units of 2 x 1.5 tiles: 4 across, 2 up.
    graphic.drawing.DrawTile(image.get(), b2Vec2(0, 0), 0.0f, 8.0f, 3.0f, 2.0f, 1.5f, 0.0f, FLIP_HORIZONTAL);
    ASSERT_EQ(graphic.drawing.commandIndex, 0);
    // The counts are 8 / 2 = 4 and 3 / 1.5 = 2. Unflipped, u would run from 0 to 4; the horizontal
    // flip swaps the ends, so the left corners get 4 and the right ones 0.
    const float expected[8] = {4, 2, 4, 0, 0, 2, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(graphic.drawing.commandPool[0]->texCoords[i], expected[i]);
    const std::vector<platform::DrawRecord> strips = Strips();
    ASSERT_EQ(strips.size(), 1u);
    ExpectVertex(strips[0], 0, 360, 285);
    ExpectVertex(strips[0], 3, 440, 315);
}

TEST_F(DrawingTest, PolygonPointsBecomeAStripAlternatingFromBothEnds) {
    // A pentagon in the 2 x 1 picture's frame.
    const std::vector<b2Vec2> points = {{0, 0.5f}, {1, 0}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-1, 0}};
    // Taking points in turn from both ends of the outline makes the strip's triangles p0 p4 p1, p4
    // p1 p3 and p1 p3 p2, which cover a convex polygon without overlap. The points must therefore
    // be listed in order around the outline.
    graphic.drawing.DrawPolygon(image.get(), points, b2Vec2(0, 0), 2.0f, 1.0f, 0.0f, b2Vec2(0, 0), 0.0f);
    const DrawingCommand& command = *graphic.drawing.commandPool[0];
    EXPECT_EQ(command.vertexCount, 5);
    // Strip p0, p4, p1, p3, p2; a world unit is 10 pixels of this picture.
    const b2Vec2 order[5] = {points[0], points[4], points[1], points[3], points[2]};
    for (int slot = 0; slot < 5; ++slot) {
        // Positions take three floats per vertex and texture coordinates two. For p1 = (1, 0) in
        // slot 2 that means x = 10 at index 6, u = 1 / 2 + 0.5 = 1 at index 4 and v = 1 - 0.5 =
        // 0.5 at index 5; v runs against world y.
        EXPECT_FLOAT_EQ(command.positions[slot * 3], order[slot].x * 10.0f) << "slot " << slot;
        EXPECT_FLOAT_EQ(command.positions[slot * 3 + 1], order[slot].y * 10.0f) << "slot " << slot;
        EXPECT_FLOAT_EQ(command.texCoords[slot * 2], order[slot].x / 2.0f + 0.5f) << "slot " << slot;
        EXPECT_FLOAT_EQ(command.texCoords[slot * 2 + 1], 1.0f - (order[slot].y + 0.5f)) << "slot " << slot;
    }
    const std::vector<platform::DrawRecord> strips = Strips();
    ASSERT_EQ(strips.size(), 1u);
    ExpectVertex(strips[0], 1, 390, 300);
}

TEST_F(DrawingTest, PolygonsOfNoPointOrMoreThanEightQueueNothing) {
    std::vector<b2Vec2> nine;
    // The points stay within 0.5 by 0.4 of the centre, inside the 2 x 1 picture, and nine steps of
    // 0.7 radians do not complete a turn. Only their number can be the reason for refusal.
    for (int i = 0; i < 9; ++i) nine.push_back(b2Vec2(std::cos(i * 0.7f) * 0.5f, std::sin(i * 0.7f) * 0.4f));
    graphic.drawing.DrawPolygon(image.get(), {}, b2Vec2(0, 0), 2.0f, 1.0f, 0.0f, b2Vec2(0, 0), 0.0f);
    graphic.drawing.DrawPolygon(image.get(), nine, b2Vec2(0, 0), 2.0f, 1.0f, 0.0f, b2Vec2(0, 0), 0.0f);
    EXPECT_EQ(graphic.drawing.commandIndex, -1);
    EXPECT_TRUE(Strips().empty());
    // Eight points are the largest polygon accepted. It lands in slot 0, because the refused calls
    // did not use up a slot.
    nine.pop_back();
    graphic.drawing.DrawPolygon(image.get(), nine, b2Vec2(0, 0), 2.0f, 1.0f, 0.0f, b2Vec2(0, 0), 0.0f);
    EXPECT_EQ(graphic.drawing.commandPool[0]->vertexCount, 8);
}

TEST_F(DrawingTest, ColourIsPremultipliedAndTheStackRestoresIt) {
    // The queue gets the colour multiplied by its alpha, (1, 0.5, 0.25) * 0.5 = (0.5, 0.25,
    // 0.125), while graphic.color keeps the values as given. Each draw holds the colour current at
    // its call, since the strips are read only after the later changes.
    graphic.SetColor(GameColor(1.0f, 0.5f, 0.25f, 0.5f));
    graphic.PushColor();
    graphic.SetColor(GameColor(0.0f, 1.0f, 0.0f, 1.0f));
    DrawAt(image.get(), b2Vec2(0, 0));
    graphic.PopColor();
    DrawAt(image.get(), b2Vec2(0, 0));
    graphic.PopColor();  // empty: nothing changes
    DrawAt(image.get(), b2Vec2(0, 0));

    const std::vector<platform::DrawRecord> strips = Strips();
    ASSERT_EQ(strips.size(), 3u);
    const float green[4] = {0, 1, 0, 1};
    const float halfOrange[4] = {0.5f, 0.25f, 0.125f, 0.5f};
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(strips[0].colours[c], green[c]);
        // Four floats per vertex make index 12 the start of the fourth vertex, so this also shows
        // that the colour reaches the last corner.
        EXPECT_FLOAT_EQ(strips[1].colours[12 + c], halfOrange[c]);
        EXPECT_FLOAT_EQ(strips[2].colours[c], halfOrange[c]);
    }
    EXPECT_FLOAT_EQ(graphic.color.g, 0.5f);
    EXPECT_TRUE(graphic.colorStack.empty());
}

TEST_F(DrawingTest, NestedTargetsPauseAndResumeTheOuterOneInTheStream) {
    GameCustomImage outer(64, 32);
    GameCustomImage inner(16, 16);
    // Fatal because the Id() calls below go through both pointers.
    ASSERT_NE(outer.renderTarget, nullptr);
    ASSERT_NE(inner.renderTarget, nullptr);
    graphic.PushTarget(&outer);
    DrawAt(image.get(), b2Vec2(0, 0));
    // Starting the inner target ends the outer one, and popping it begins the outer one again
    // without clearing. A clear at that point would wipe the strip already drawn into it.
    graphic.PushTarget(&inner);
    DrawAt(image.get(), b2Vec2(0, 0));
    graphic.PopTarget();
    DrawAt(image.get(), b2Vec2(0, 0));
    graphic.PopTarget();
    graphic.PopTarget();  // nothing left: nothing happens

    struct Expected {
        Kind kind;
        int target;
        bool cleared;
    };
    const int a = outer.renderTarget->Id();
    const int b = inner.renderTarget->Id();
    const std::vector<Expected> expected = {
        {Kind::TargetBegin, a, true}, {Kind::Strip, 0, false},       {Kind::TargetEnd, a, false},
        {Kind::TargetBegin, b, true}, {Kind::Strip, 0, false},       {Kind::TargetEnd, b, false},
        {Kind::TargetBegin, a, false}, {Kind::Strip, 0, false},      {Kind::TargetEnd, a, false},
    };
    const std::vector<platform::DrawRecord>& records = Renderer().Records();
    // Nine records also prove that the extra PopTarget on an empty stack added none.
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(records[i].kind, expected[i].kind) << "record " << i;
        // The 0 in the strip rows of the table is only a filler and is not compared.
        if (expected[i].kind == Kind::Strip) continue;
        EXPECT_EQ(records[i].target, expected[i].target) << "record " << i;
        if (expected[i].kind == Kind::TargetBegin) {
            EXPECT_EQ(records[i].cleared, expected[i].cleared) << "record " << i;
            EXPECT_FLOAT_EQ(records[i].clearColour[3], 0.0f);
        }
    }
    EXPECT_TRUE(graphic.targetStack.empty());
}

TEST_F(DrawingTest, CommandsFetchedDuringAnEffectCarryItsProgram) {
    // Built from the standard sources, yet a separate object, so comparing pointers is enough to
    // tell it from the default program. SetProgram gets a bare pointer, so this shared_ptr has to
    // live until the strips have been checked.
    std::shared_ptr<platform::Program> effect =
        platform::Program::Create(platform::Program::StandardVertexSource(), platform::Program::StandardFragmentSource());
    ASSERT_NE(effect, nullptr);
    DrawAt(image.get(), b2Vec2(0, 0));
    graphic.SetProgram(effect.get());
    DrawAt(image.get(), b2Vec2(0, 0));
    graphic.ResetProgram();
    DrawAt(image.get(), b2Vec2(0, 0));

    EXPECT_EQ(graphic.drawing.commandPool[0]->program, graphic.drawing.defaultProgram);
    EXPECT_EQ(graphic.drawing.commandPool[1]->program, effect.get());
    EXPECT_EQ(graphic.drawing.commandPool[2]->program, graphic.drawing.defaultProgram);
    const std::vector<platform::DrawRecord> strips = Strips();
    ASSERT_EQ(strips.size(), 3u);
    EXPECT_EQ(strips[1].program, effect.get());
    EXPECT_EQ(strips[2].program, strips[0].program);
}

// A sprite keeps its quad and the outcome of its draw while nothing they were made from changes,
// and works them out again after any change. Through every way a sprite can change, each of its
// draws lands as the same draw without a kept quad would, to the bit, or is left out as that one
// is (culled, transparent, without a texture): a change is never missed, and moving back to
// where it was is a change too.
TEST_F(DrawingTest, ASpriteDrawsAsAFreshQuadWouldThroughEveryChange) {
    std::shared_ptr<platform::Program> effect =
        platform::Program::Create(platform::Program::StandardVertexSource(), platform::Program::StandardFragmentSource());
    ASSERT_NE(effect, nullptr);
    GameCustomImage canvas(64, 32);
    ASSERT_NE(canvas.renderTarget, nullptr);
    // The fixture's unique_ptrs own both images, and they are used again after
    // sprite.ClearImages(), so the sprite must not take them down with it.
    image->spriteOwned = false;
    other->spriteOwned = false;
    using Step = std::function<void(GameSprite&)>;
    // Steps of one case build on each other: they run in order on the same sprite, without a reset
    // in between. The empty steps repeat a draw with nothing changed, so that a kept outcome, such
    // as culled or transparent, is used again.
    struct Case {
        const char* change;
        std::vector<Step> steps;  // each followed by a draw
    };
    const Case cases[] = {
        {"nothing", {[](GameSprite&) {}, [](GameSprite&) {}}},
        {"moved", {[](GameSprite& s) { s.position.x += 0.5f; }}},
        {"moved and moved back", {[](GameSprite& s) { s.position.y += 0.25f; }, [](GameSprite& s) { s.position.y -= 0.25f; }}},
        {"resized", {[](GameSprite& s) { s.size.x = 3.0f; }, [](GameSprite& s) { s.size.y = 2.0f; }}},
        {"turned", {[](GameSprite& s) { s.angle = -1.0f; }}},
        {"anchored elsewhere", {[](GameSprite& s) { s.anchor.y = 0.5f; }}},
        {"deeper", {[](GameSprite& s) { s.depth = 2.0f; }}},
        {"mirrored", {[](GameSprite& s) { s.flip = FLIP_HORIZONTAL; }, [](GameSprite& s) { s.flip = FLIP_BOTH; }}},
        {"another frame", {[](GameSprite& s) { s.frameIndex = 1; }, [](GameSprite& s) { s.frameIndex = 0; }}},
        {"the picture moved on its texture",
         {[this](GameSprite&) {
             // texRect is a plain array, so a write to it is followed by Changed(); the reset at
             // the start of each case does the same.
             image->texRect[2] = 0.5f;
             image->Changed();
         }}},
        {"the picture's texture dropped", {[this](GameSprite&) { image->UnloadTexture(); }}},
        {"coloured", {[this](GameSprite&) { graphic.SetColor(GameColor(1.0f, 0.5f, 0.25f, 0.5f)); }}},
        {"faded out and in",
         {[this](GameSprite&) { graphic.SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.0f)); }, [](GameSprite&) {},
          [this](GameSprite&) { graphic.SetColor(GameColor()); }}},
        {"drawn with an effect",
         {[&](GameSprite&) { graphic.SetProgram(effect.get()); }, [this](GameSprite&) { graphic.ResetProgram(); }}},
        {"the camera moved",
         {[this](GameSprite&) {
             camera.centre.x += 3.0f;
             camera.UpdateCamera();
         }}},
        {"the camera zoomed",
         {[this](GameSprite&) {
             camera.zoom = 2.0f;
             camera.UpdateCamera();
         }}},
        // Culling reads the centre at once, the quad the origin worked out from it: both as they are.
        {"the camera's centre set, not yet updated",
         {[this](GameSprite&) { camera.centre.x += 1000.0f; }, [this](GameSprite&) { camera.UpdateCamera(); },
          [this](GameSprite&) {
              // The camera is back at 0 after two culled draws, so the sprite has to reappear
              // where it was first drawn.
              camera.centre.x -= 1000.0f;
              camera.UpdateCamera();
          }}},
        {"the camera's origin and scale written", {[this](GameSprite&) { camera.origin.x += 7.0f; },
                                                    [this](GameSprite&) { camera.scale *= 1.5f; }}},
        {"out of view and back", {[](GameSprite& s) { s.position.x += 1000.0f; }, [](GameSprite&) {},
                                  [](GameSprite& s) { s.position.x -= 1000.0f; }}},
        {"drawn into a target and back on the screen",
         {[&](GameSprite&) { graphic.PushTarget(&canvas); }, [this](GameSprite&) { graphic.PopTarget(); }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Cases leave their colour, program, camera or texRect behind, so each one starts by
        // putting all of these back and making a new sprite with nothing kept from the case
        // before.
        graphic.SetColor(GameColor());
        graphic.ResetProgram();
        camera.ResetCamera();
        const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        std::copy(whole, whole + 4, image->texRect);
        image->Changed();
        GameSprite sprite(std::vector<GameImage*>{image.get(), other.get()});
        sprite.position.Set(1.0f, 0.5f);
        sprite.size.Set(2.0f, 1.0f);
        // A turned sprite with an uneven anchor makes angle, anchor, size and flip all matter to
        // where the corners land, so an outdated value of one of them would show up in the
        // comparison.
        sprite.angle = 0.3f;
        sprite.anchor.Set(0.25f, -0.5f);
        int drawn = 0;
        // Draws the sprite, then the same values straight through the queue, under one and the
        // same camera, colour, program and target. Clearing the records before each draw keeps the
        // two sets of strips apart. Expected values are not written down, because the plain draw
        // supplies them, including no strip at all when it is left out.
        auto drawBoth = [&](size_t step) {
            ClearRecords();
            sprite.Draw(&graphic);
            const std::vector<platform::DrawRecord> kept = Strips();
            ClearRecords();
            graphic.drawing.Draw(sprite.CurrentImage(), sprite.position, sprite.size.x, sprite.size.y, sprite.angle,
                                 sprite.anchor, sprite.depth, sprite.flip);
            SCOPED_TRACE("after step " + std::to_string(step));
            graphics_test::ExpectSameStrips(kept, Strips());
            drawn += static_cast<int>(kept.size());
        };
        // Lets the sprite build what it keeps before the first step. Without this draw the first
        // change would meet a sprite with nothing kept, and a missed change could not show.
        drawBoth(0);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i](sprite);
            drawBoth(i + 1);
        }
        // Two empty results also compare equal, so each case must have drawn at least one strip
        // for its comparison to mean anything.
        EXPECT_GT(drawn, 0);
        sprite.ClearImages();
        // The case that unloads the texture leaves the image without one, so a new image is built
        // for the following cases. The sprite let go of its pointers just before, and the steps
        // read the image member when they run, so they find the replacement. The new object needs
        // spriteOwned turned off again.
        if (!image->HasTexture()) {
            const std::vector<uint8_t> pixels = Solid(20, 10, 255, 255, 255, 255);
            image.reset(GameImage::FromPixels(reinterpret_cast<const char*>(pixels.data()), pixels.size(), 20, 10));
            image->spriteOwned = false;
        }
    }
}

}  // namespace
