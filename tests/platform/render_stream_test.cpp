/*
 * Checks what the renderer, render targets, textures, programs and labels hand to the backend, by
 * reading records and counts instead of pixels. The drawing tests put a function into a
 * ScriptLayer, run a frame with host.Step(1) and then read host.LastFrame(), where a visible label
 * shows up as a Label record followed by the Strip of its quad. Those functions capture the test's
 * locals by reference, so no Step may run once the locals are gone. The other tests ask the
 * objects directly or compare the backend's live counts before and after.
 */
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/Program.h"
#include "platform/RenderCommand.h"
#include "platform/RenderTexture.h"
#include "platform/Renderer.h"
#include "platform/TestHost.h"
#include "platform/Texture.h"
#include "platform/backend/NullBackend.h"
#include "platform/text/LabelRasterizer.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using platform::DrawRecord;
using Kind = platform::DrawRecord::Kind;

// A layer whose drawing is given by the test.
class ScriptLayer : public platform::Layer {
public:
    // May be left empty, in which case the layer draws nothing; calling an empty std::function
    // would throw. Tests set it through the plain pointer RunLayer returns, since the host has
    // taken over the layer itself.
    std::function<void(platform::Renderer&)> draw;
    void Draw(platform::Renderer& renderer) override {
        if (draw) draw(renderer);
    }
};

// Queues a command that draws an untextured unit-square strip moved by (dx, dy).
void QueueSquare(platform::Renderer& renderer, platform::RenderCommand& command, float dx, float dy) {
    platform::Mat4 transform;
    // Elements 12 and 13 are the x and y translation of a column-major matrix; the rest stays as
    // Mat4 sets it up.
    transform.m[12] = dx;
    transform.m[13] = dy;
    command.Init(0);
    command.SetTransform(transform);
    // The callback keeps references to the renderer and the command, so both must still exist when
    // it runs. That is why the commands are declared outside the layer's draw function and not
    // inside it.
    command.SetCallback([&renderer, &command] {
        // Three floats a vertex here and four a colour. The corners go (0,0), (1,0), (0,1), (1,1),
        // the order in which a strip's two triangles make a full square; vertex 3 is thus the
        // corner opposite vertex 0.
        static const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
        static const float colours[] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
        platform::StripDraw draw;
        draw.transform = command.Transform();
        draw.positions = positions;
        draw.colours = colours;
        draw.count = 4;
        renderer.DrawTriangleStrip(draw);
    });
    renderer.AddCommand(command);
}

// Reduces a frame to its sequence of kinds, so that one comparison checks both the order and the
// number of records.
std::vector<Kind> KindsOf(const std::vector<DrawRecord>& records) {
    std::vector<Kind> kinds;
    for (const DrawRecord& r : records) kinds.push_back(r.kind);
    return kinds;
}

// The cast is unchecked: it holds only as long as TestHost runs its engine on a NullBackend. Tests
// use it to reach the live texture and target counts.
platform::NullBackend& Null(platform::TestHost& host) {
    return static_cast<platform::NullBackend&>(host.GetEngine().GetBackend());
}

TEST(RenderStream, CommandsLabelsAndTargetsStayInQueueOrder) {
    const std::string font = testsupport::TestFontPath();
    ASSERT_FALSE(font.empty());
    platform::TestHost host(400, 300);
    ScriptLayer* layer = host.RunLayer(std::make_unique<ScriptLayer>());
    std::unique_ptr<platform::Label> label = platform::Label::CreateTrueType("", font, 20);
    ASSERT_NE(label, nullptr);
    std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(32, 16);
    ASSERT_NE(target, nullptr);
    // One command for each square, since a command holds a single transform and callback; using
    // one again within the frame would overwrite what is already queued.
    platform::RenderCommand a, b, c;
    layer->draw = [&](platform::Renderer& renderer) {
        // Queued squares, a label and target switches are mixed on purpose: whichever way each
        // reaches the backend, the records must come out in the order of these calls.
        QueueSquare(renderer, a, 10, 20);
        label->SetString("Hi");
        label->Draw(renderer);
        target->BeginWithClear(0, 0, 0, 0);
        // Asked inside the draw function, so the switch must show at once in the renderer's state,
        // not only later in the records.
        EXPECT_EQ(renderer.TargetSize().width, 32.0f);
        EXPECT_EQ(renderer.CurrentTarget(), target.get());
        QueueSquare(renderer, b, 1, 2);
        target->End();
        EXPECT_EQ(renderer.CurrentTarget(), nullptr);
        EXPECT_EQ(renderer.TargetSize().width, 400.0f);
        QueueSquare(renderer, c, 30, 40);
    };
    host.Step(1);
    const std::vector<DrawRecord>& records = host.LastFrame();
    // Seven records from five drawing steps: the label gives two, Label and its Strip, and the
    // target adds a begin and an end around square b.
    EXPECT_EQ(KindsOf(records), (std::vector<Kind>{Kind::Strip, Kind::Label, Kind::Strip, Kind::TargetBegin,
                                                   Kind::Strip, Kind::TargetEnd, Kind::Strip}));
    ASSERT_EQ(records.size(), 7u);
    // Square a is moved by (10, 20): vertex 0 lands at x = 10, and vertex 3, the corner (1, 1), at
    // y = 20 + 1 = 21.
    EXPECT_EQ(records[0].vertices[0].x, 10.0f);
    EXPECT_EQ(records[0].vertices[3].y, 21.0f);
    EXPECT_EQ(records[1].text, "Hi");
    EXPECT_TRUE(records[3].cleared);
    EXPECT_EQ(records[3].target, target->Id());
    EXPECT_EQ(records[4].vertices[0].x, 1.0f);
    EXPECT_EQ(records[6].vertices[0].y, 40.0f);

    // The same draw function runs again. Records carried over from the first frame would make 14.
    host.Step(1);
    EXPECT_EQ(host.LastFrame().size(), 7u) << "records hold one frame only";
}

// A label keeps its quads from draw to draw and makes them again after any change: each draw lands
// as a fresh label's with the same settings would (the same strips, to the bit).
TEST(RenderStream, AKeptLabelDrawsAsAFreshOneAfterEveryChange) {
    const std::string font = testsupport::TestFontPath();
    ASSERT_FALSE(font.empty());
    platform::TestHost host(400, 300);
    ScriptLayer* layer = host.RunLayer(std::make_unique<ScriptLayer>());
    struct Case {
        const char* change;
        std::function<void(platform::Label&)> apply;
    };
    // The first case changes nothing, so it covers the plain redraw of a label whose quad has
    // already been made.
    const Case cases[] = {
        {"nothing", [](platform::Label&) {}},
        {"text", [](platform::Label& l) { l.SetString("Hello"); }},
        {"position", [](platform::Label& l) { l.SetPosition(platform::Vec2{50, 60}); }},
        {"anchor", [](platform::Label& l) { l.SetAnchorPoint(platform::Vec2{0, 1}); }},
        {"rotation", [](platform::Label& l) { l.SetRotation(30); }},
        {"scale", [](platform::Label& l) { l.SetScale(2.0f, 0.5f); }},
        {"colour", [](platform::Label& l) { l.SetTextColor(platform::Color4B{10, 20, 30, 200}); }},
        {"opacity", [](platform::Label& l) { l.SetOpacity(100); }},
        {"alignment", [](platform::Label& l) { l.SetHorizontalAlignment(platform::HAlign::Right); }},
    };
    // Gives both labels the same start, away from the defaults. With the turn of -10 degrees the
    // corners are not round numbers, so a different order of arithmetic could show in the last
    // bits.
    auto settle = [](platform::Label& l) {
        l.SetString("Hi");
        l.SetPosition(platform::Vec2{100, 80});
        l.SetRotation(-10);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        std::unique_ptr<platform::Label> kept = platform::Label::CreateTrueType("", font, 20);
        std::unique_ptr<platform::Label> fresh = platform::Label::CreateTrueType("", font, 20);
        ASSERT_TRUE(kept && fresh);
        settle(*kept);
        // This frame makes the kept label build its quad before the change. Without it both labels
        // would be drawn for the first time below and the comparison would prove nothing.
        layer->draw = [&](platform::Renderer& renderer) { kept->Draw(renderer); };
        host.Step(1);
        c.apply(*kept);
        // The fresh label gets the same calls in the same order, but has not been drawn in
        // between; that is the only difference between the two.
        settle(*fresh);
        c.apply(*fresh);
        // Replaces the first function before the next Step. At the end of each pass the layer is
        // left with references to labels that are gone, which is harmless only because the next
        // pass sets draw again before stepping.
        layer->draw = [&](platform::Renderer& renderer) {
            kept->Draw(renderer);
            fresh->Draw(renderer);
        };
        host.Step(1);
        // Drops the Label records, leaving one strip for each label, the kept one first because it
        // is drawn first.
        std::vector<DrawRecord> strips;
        for (const DrawRecord& r : host.LastFrame()) {
            if (r.kind == Kind::Strip) strips.push_back(r);
        }
        ASSERT_EQ(strips.size(), 2u);
        EXPECT_EQ(strips[0].texture, strips[1].texture);
        EXPECT_EQ(strips[0].colours, strips[1].colours);
        ASSERT_EQ(strips[0].vertices.size(), strips[1].vertices.size());
        for (size_t i = 0; i < strips[0].vertices.size(); ++i) {
            // Compared with EXPECT_EQ and not with a tolerance: a kept quad has to match to the
            // bit.
            EXPECT_EQ(strips[0].vertices[i].x, strips[1].vertices[i].x) << "vertex " << i;
            EXPECT_EQ(strips[0].vertices[i].y, strips[1].vertices[i].y) << "vertex " << i;
            EXPECT_EQ(strips[0].texCoords[i].x, strips[1].texCoords[i].x) << "vertex " << i;
            EXPECT_EQ(strips[0].texCoords[i].y, strips[1].texCoords[i].y) << "vertex " << i;
        }
    }
}

TEST(RenderStream, StripsOutsideTheVertexLimitsDrawNothing) {
    platform::TestHost host;
    ScriptLayer* layer = host.RunLayer(std::make_unique<ScriptLayer>());
    // Room for 100 vertices of three floats. It must grow if kMaxStripVertices is ever raised
    // beyond that, since the largest accepted strip is read from here.
    std::vector<float> positions(3 * 100, 0.0f);
    layer->draw = [&](platform::Renderer& renderer) {
        // Both edges of the accepted range: 2 is too few and 3 is enough, the maximum is drawn and
        // one more is not. A negative count must be dropped before it is taken as a size.
        const int counts[] = {0, 1, 2, 3, 8, platform::Renderer::kMaxStripVertices,
                              platform::Renderer::kMaxStripVertices + 1, -4};
        for (int count : counts) {
            platform::StripDraw draw;
            draw.positions = positions.data();
            draw.count = count;
            renderer.DrawTriangleStrip(draw);
        }
        // A valid count with the positions left unset must be dropped as well.
        platform::StripDraw noPositions;
        noPositions.count = 4;
        renderer.DrawTriangleStrip(noPositions);
    };
    host.Step(1);
    std::vector<size_t> drawn;
    for (const DrawRecord& r : host.LastFrame()) drawn.push_back(r.vertices.size());
    // The vertex counts tell which strips came through: out of nine calls only 3, 8 and the
    // maximum, in the order they were asked for.
    EXPECT_EQ(drawn, (std::vector<size_t>{3, 8, size_t(platform::Renderer::kMaxStripVertices)}));
}

TEST(RenderStream, TargetLeftBegunAtFrameEndIsEndedSoTheScreenGetsTheNextFrame) {
    platform::TestHost host;
    ScriptLayer* layer = host.RunLayer(std::make_unique<ScriptLayer>());
    std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(8, 8);
    // Lets the target be begun once only; End is deliberately not called.
    bool begin = true;
    platform::Renderer* seen = nullptr;
    layer->draw = [&](platform::Renderer& renderer) {
        // Kept so that the renderer can be asked after the frame is over; it also shows that the
        // layer was drawn at all.
        seen = &renderer;
        if (begin) target->Begin();
        begin = false;
    };
    host.Step(1);
    EXPECT_FALSE(target->IsActive());
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->CurrentTarget(), nullptr);
}

TEST(RenderStream, ReleasingAnActiveTargetHandsDrawingBackToTheScreen) {
    platform::TestHost host(100, 50);
    ScriptLayer* layer = host.RunLayer(std::make_unique<ScriptLayer>());
    layer->draw = [&](platform::Renderer& renderer) {
        std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(8, 8);
        target->Begin();
        // Drops the test's only handle while the target is still active. The renderer must not be
        // left pointing at it, so the current target is null again and the width is the screen's
        // 100.
        target.reset();
        EXPECT_EQ(renderer.CurrentTarget(), nullptr);
        EXPECT_EQ(renderer.TargetSize().width, 100.0f);
    };
    host.Step(1);
    // The target is gone from the backend too, not merely unset as the current one.
    EXPECT_EQ(Null(host).LiveTargets(), 0u);
}

TEST(RenderStream, ProjectionInsideATargetMapsItsPixelsFromTheBottomLeft) {
    platform::TestHost host(400, 300);
    ScriptLayer* layer = host.RunLayer(std::make_unique<ScriptLayer>());
    std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(50, 20);
    platform::Mat4 inside;
    layer->draw = [&](platform::Renderer& renderer) {
        target->BeginWithClear(0, 0, 0, 0);
        // Has to be read between begin and end, while the target's own projection is in force.
        inside = renderer.Projection();
        target->End();
    };
    host.Step(1);
    // A position x goes to m[0] * x + m[12]. For a width of 50 that means m[0] = 0.04 and m[12] =
    // -1, so x = 0 gives -1 and x = 50 gives 1; the height of 20 works the same way with 0.1.
    EXPECT_FLOAT_EQ(inside.m[0] * 50 + inside.m[12], 1.0f);
    EXPECT_FLOAT_EQ(inside.m[5] * 20 + inside.m[13], 1.0f);
    EXPECT_FLOAT_EQ(inside.m[12], -1.0f);
    EXPECT_FLOAT_EQ(inside.m[13], -1.0f);
}

TEST(Textures, RawPixelsGiveSizedTexturesAndReleaseFreesThem) {
    platform::TestHost host;
    platform::NullBackend& backend = Null(host);
    // Counts are compared with this starting value, not with zero, so textures the host may hold
    // itself do not matter.
    const size_t before = backend.LiveTextures();
    std::vector<uint8_t> pixels(6 * 3 * 4, 200);
    std::shared_ptr<platform::Texture> texture = platform::Texture::FromRGBA(6, 3, pixels.data());
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->Name(), 0u);
    EXPECT_EQ(texture->ContentSize().width, 6.0f);
    EXPECT_EQ(texture->ContentSize().height, 3.0f);
    EXPECT_FALSE(texture->IsRenderTarget());
    texture->SetParameters(platform::TextureFilter::Linear, platform::TextureWrap::Repeat);
    EXPECT_EQ(texture->Wrap(), platform::TextureWrap::Repeat);
    EXPECT_EQ(backend.LiveTextures(), before + 1);
    // Releases the only handle, which must delete the backend's texture at once.
    texture.reset();
    EXPECT_EQ(backend.LiveTextures(), before);

    // A zero or negative side, missing pixels and a missing file are all answered with null, so
    // callers have to check the pointer.
    EXPECT_EQ(platform::Texture::FromRGBA(0, 3, pixels.data()), nullptr);
    EXPECT_EQ(platform::Texture::FromRGBA(3, -1, pixels.data()), nullptr);
    EXPECT_EQ(platform::Texture::FromRGBA(3, 3, nullptr), nullptr);
    EXPECT_EQ(platform::Texture::FromFile("GameData/Graphic/no_such_picture.png"), nullptr);
}

TEST(Textures, RenderTargetTextureIsFreedOnceWithItsTarget) {
    platform::TestHost host;
    platform::NullBackend& backend = Null(host);
    const size_t before = backend.LiveTextures();
    // Declared outside the block so that this handle outlives the target. The Texture object then
    // remains, but the backend texture behind it goes with the target.
    std::shared_ptr<platform::Texture> kept;
    {
        std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(16, 16);
        ASSERT_NE(target, nullptr);
        kept = target->GetTexture();
        EXPECT_TRUE(kept->IsRenderTarget());
        EXPECT_EQ(kept->Filter(), platform::TextureFilter::Linear);
    }
    EXPECT_EQ(backend.LiveTextures(), before) << "the target deleted its texture";
    kept.reset();  // must not delete it a second time
    EXPECT_EQ(backend.LiveTextures(), before);
    EXPECT_EQ(platform::RenderTexture::Create(0, 16), nullptr);
}

TEST(Programs, UniformValuesSurviveARebuildAndBadSourcesAreReported) {
    platform::TestHost host;
    std::shared_ptr<platform::Program> program =
        platform::Program::Create(platform::Program::StandardVertexSource(), "void main() {}");
    ASSERT_TRUE(program->IsValid());
    program->State().SetUniformVec2("resolution", 800, 450);
    program->State().SetUniformFloat("blurRadius", 2.5f);
    // Setting a name again replaces its value: 3.0 is what must be found below, not 2.5.
    program->State().SetUniformFloat("blurRadius", 3.0f);
    // Rebuilds from the program's own fragment source. The values set before must be carried over,
    // so that a caller need not set its uniforms again.
    ASSERT_TRUE(program->Rebuild(platform::Program::StandardVertexSource(), program->FragmentSource()));
    const platform::ProgramState::Value* resolution = program->State().Find("resolution");
    const platform::ProgramState::Value* blur = program->State().Find("blurRadius");
    ASSERT_NE(resolution, nullptr);
    ASSERT_NE(blur, nullptr);
    // The component count comes from the setter used: two for SetUniformVec2, one for
    // SetUniformFloat.
    EXPECT_EQ(resolution->components, 2);
    EXPECT_EQ(resolution->v[0], 800.0f);
    EXPECT_EQ(resolution->v[1], 450.0f);
    EXPECT_EQ(blur->components, 1);
    EXPECT_EQ(blur->v[0], 3.0f);
    EXPECT_EQ(program->State().Find("unknown"), nullptr);

    std::shared_ptr<platform::Program> broken = platform::Program::Create("", "");
    // A failed build still returns an object, here marked invalid and holding a log, so a non-null
    // pointer does not mean that the program can be used.
    EXPECT_FALSE(broken->IsValid());
    EXPECT_FALSE(broken->ErrorLog().empty());
}

// The names exist twice, as constants in C++ and inside the shader text, and this keeps the two
// together. It needs no host, as it only searches the sources for each name.
TEST(Programs, StandardSourceNamesTheDocumentedAttributesVaryingsAndSampler) {
    const std::string vertex = platform::Program::StandardVertexSource();
    const std::string fragment = platform::Program::StandardFragmentSource();
    for (const char* name : {platform::Program::kPositionAttribute, platform::Program::kColourAttribute,
                             platform::Program::kTexCoordAttribute, platform::Program::kMvpUniform,
                             platform::Program::kColourVarying, platform::Program::kTexCoordVarying}) {
        EXPECT_NE(vertex.find(name), std::string::npos) << name;
    }
    EXPECT_NE(fragment.find(platform::Program::kTextureSampler), std::string::npos);
    EXPECT_NE(fragment.find(platform::Program::kTexCoordVarying), std::string::npos);
}

TEST(Programs, DrawingWithAnInvalidProgramDrawsNothing) {
    platform::TestHost host;
    ScriptLayer* layer = host.RunLayer(std::make_unique<ScriptLayer>());
    std::shared_ptr<platform::Program> broken = platform::Program::Create("x", "y");
    layer->draw = [&](platform::Renderer& renderer) {
        static const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        platform::StripDraw draw;
        draw.program = broken.get();
        draw.positions = positions;
        // Three vertices with positions are enough for a strip to be drawn, so the program is what
        // must stop this one.
        draw.count = 3;
        renderer.DrawTriangleStrip(draw);
    };
    host.Step(1);
    EXPECT_TRUE(host.LastFrame().empty());
}

// Finds the test font for the label tests. If there is none, the fatal check in SetUp keeps the
// test body from running.
class Labels : public ::testing::Test {
protected:
    void SetUp() override {
        font = testsupport::TestFontPath();
        ASSERT_FALSE(font.empty());
    }
    std::string font;
};

TEST_F(Labels, ContentSizeIsTheRasterisersAndIncludesTheOutline) {
    platform::TestHost host;
    struct Case {
        const char* text;
        float size;
        bool bold;
        int outline;
    };
    const Case cases[] = {{"Play", 30, false, 0}, {"Play", 30, false, 2}, {"Play", 30, true, 0},
                          {"two\nlines", 20, false, 0}, {"", 20, false, 0}};
    for (const Case& c : cases) {
        std::unique_ptr<platform::Label> label = platform::Label::CreateTrueType(c.text, font, c.size);
        ASSERT_NE(label, nullptr);
        if (c.bold) label->EnableBold();
        if (c.outline > 0) label->EnableOutline(platform::Color4B{255, 255, 255, 255}, c.outline);
        // Repeats the label's settings for the rasteriser. A setting added to the cases has to go
        // both to the label and to this style, or the two sizes will differ.
        platform::LabelStyle style;
        style.fontPath = font;
        style.fontSize = c.size;
        style.bold = c.bold;
        style.outlineSize = c.outline;
        const platform::Size expected = platform::LabelRasterizer::Measure(c.text, style);
        const platform::Size size = label->ContentSize();
        EXPECT_EQ(size.width, expected.width) << c.text << " outline " << c.outline;
        EXPECT_EQ(size.height, expected.height) << c.text;
        if (*c.text == 0) EXPECT_EQ(size.width, 0.0f);
        else EXPECT_GT(size.width, 0.0f);
    }
    std::unique_ptr<platform::Label> plain = platform::Label::CreateTrueType("Play", font, 30);
    std::unique_ptr<platform::Label> outlined = platform::Label::CreateTrueType("Play", font, 30);
    outlined->EnableOutline(platform::Color4B{}, 2);
    // An outline of 2 adds 2 on the left and 2 on the right, so 4 to the width.
    EXPECT_EQ(outlined->ContentSize().width, plain->ContentSize().width + 4);
}

TEST_F(Labels, MissingFontGivesNoLabel) {
    platform::TestHost host;
    // A missing font gives null for a relative and for an absolute path alike; no other font is
    // put in its place.
    EXPECT_EQ(platform::Label::CreateTrueType("x", "GameData/Font/missing.ttf", 20), nullptr);
    EXPECT_EQ(platform::Label::CreateTrueType("x", "/nonexistent/font.ttf", 20), nullptr);
}

TEST_F(Labels, QuadStandsAtPositionByAnchorRotationAndScale) {
    platform::TestHost host;
    ScriptLayer* layer = host.RunLayer(std::make_unique<ScriptLayer>());
    std::unique_ptr<platform::Label> label = platform::Label::CreateTrueType("Wide text", font, 24);
    const platform::Size size = label->ContentSize();
    ASSERT_GT(size.width, 0.0f);
    // Taken once, before any scaling; the expected corners are worked out from these unscaled
    // sizes.
    const float w = size.width;
    const float h = size.height;
    struct Case {
        platform::Vec2 anchor;
        float rotation;
        float scale;
        // Expected bottom-left and top-right corners of the quad (vertices 0 and 3).
        float x0, y0, x3, y3;
    };
    // The label stands at (100, 200) each time. Centred and doubled, it reaches w / 2 * 2 = w to
    // either side. In the quarter turn the corner (w, h) goes to (h, -w): a box of 80 by 30 would
    // have its vertex 3 at (130, 120).
    const Case cases[] = {
        {{0, 1}, 0, 1, 100, 200 - h, 100 + w, 200},              // left, top
        {{1, 0}, 0, 1, 100 - w, 200, 100, 200 + h},              // right, bottom
        {{0.5f, 0.5f}, 0, 2, 100 - w, 200 - h, 100 + w, 200 + h},  // centred, doubled
        // A quarter turn clockwise: the box's bottom-left corner goes to its top-left.
        {{0, 0}, 90, 1, 100, 200, 100 + h, 200 - w},
    };
    for (const Case& c : cases) {
        layer->draw = [&](platform::Renderer& renderer) {
            // One label serves all cases, so every setting is made again and nothing is left over
            // from the case before.
            label->SetPosition(platform::Vec2{100, 200});
            label->SetAnchorPoint(c.anchor);
            label->SetRotation(c.rotation);
            label->SetScale(c.scale);
            label->Draw(renderer);
        };
        host.Step(1);
        const std::vector<DrawRecord>& records = host.LastFrame();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].kind, Kind::Label);
        EXPECT_EQ(records[0].text, "Wide text");
        // Also holds for the doubled case: scale changes the quad, not the recorded content size.
        EXPECT_EQ(records[0].contentSize.width, w);
        ASSERT_EQ(records[1].vertices.size(), 4u);
        // A small tolerance, because the corners pass through rotation and scaling in floating
        // point.
        EXPECT_NEAR(records[1].vertices[0].x, c.x0, 1e-3) << c.rotation;
        EXPECT_NEAR(records[1].vertices[0].y, c.y0, 1e-3) << c.rotation;
        EXPECT_NEAR(records[1].vertices[3].x, c.x3, 1e-3) << c.rotation;
        EXPECT_NEAR(records[1].vertices[3].y, c.y3, 1e-3) << c.rotation;
    }
}

TEST_F(Labels, OpacityAndColourAlphaMultiplyAndInvisibleLabelsDrawNoQuad) {
    platform::TestHost host;
    ScriptLayer* layer = host.RunLayer(std::make_unique<ScriptLayer>());
    std::unique_ptr<platform::Label> label = platform::Label::CreateTrueType("Fade", font, 24);
    struct Case {
        uint8_t colourAlpha;
        uint8_t opacity;
        uint8_t recorded;
        size_t records;
    };
    // The recorded alpha is the product over 255: 128 * 128 / 255 = 64.25, recorded as 64. In the
    // last case it is 0, which leaves the Label record alone, without a quad.
    const Case cases[] = {{255, 255, 255, 2}, {255, 128, 128, 2}, {128, 128, 64, 2}, {0, 255, 0, 1}};
    for (const Case& c : cases) {
        layer->draw = [&](platform::Renderer& renderer) {
            label->SetTextColor(platform::Color4B{10, 20, 30, c.colourAlpha});
            label->SetOpacity(c.opacity);
            label->Draw(renderer);
        };
        host.Step(1);
        ASSERT_EQ(host.LastFrame().size(), c.records) << int(c.colourAlpha) << "/" << int(c.opacity);
        EXPECT_EQ(host.LastFrame()[0].colour.a, c.recorded);
        // The colour itself stays as set, whatever the alpha: it is not multiplied in the record.
        EXPECT_EQ(host.LastFrame()[0].colour.g, 20);
        // An invisible label has no second record to look at.
        if (c.records == 2) {
            // Element 3 is the first vertex's alpha, as a fraction of 1. The tolerance of one step
            // in 255 allows for the rounding in the recorded byte.
            EXPECT_NEAR(host.LastFrame()[1].colours[3], c.recorded / 255.0f, 1.0 / 255.0);
        }
    }
}

}  // namespace

namespace {

// Runs two hosts one after the other. The standard program's address must be the same in both,
// while what it holds is made anew, so the pointer is only compared, not followed, once the first
// host has gone.
TEST(Programs, StandardProgramPointerStaysValidAcrossRuns) {
    const platform::Program* first = nullptr;
    {
        platform::TestHost host;
        first = platform::Program::Standard();
        ASSERT_TRUE(first->IsValid());
    }
    platform::TestHost host;
    EXPECT_EQ(platform::Program::Standard(), first) << "pointers kept by the game stay good";
    EXPECT_TRUE(platform::Program::Standard()->IsValid()) << "built again for the new run";
}

}  // namespace
