// Batched submission: strips that share program, texture and uniforms become one draw call, also
// past strips of another state they do not overlap; where strips overlap they land in the order
// they were queued, so batching never changes the picture.
#include "platform/Director.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Program.h"
#include "platform/RenderTexture.h"
#include "platform/Renderer.h"
#include "platform/TestHost.h"
#include "platform/Texture.h"
#include "platform/backend/Backend.h"
#include "platform/backend/DrawBatch.h"
#include "platform/backend/Letterbox.h"
#include "platform/backend/NullBackend.h"

#include "tests/support/OffscreenEngine.h"
#include "tests/support/StripQuad.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

class ScriptLayer : public platform::Layer {
public:
    std::function<void(platform::Renderer&)> draw;
    void Draw(platform::Renderer& renderer) override {
        if (draw) draw(renderer);
    }
};

using testsupport::DrawQuad;

const char kTintFragment[] =
    "varying vec4 v_colour;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float u_amount;\n"
    "void main() {\n"
    "    gl_FragColor = v_colour * texture2D(u_texture, v_texCoord) * u_amount;\n"
    "}\n";

// Two one-pixel textures of the given alpha (two names, one look), the tinting program and a small
// target: the states the batching tests tell apart.
bool MakeStates(uint8_t alpha, std::shared_ptr<platform::Texture>& a, std::shared_ptr<platform::Texture>& b,
                std::shared_ptr<platform::Program>& tint, std::shared_ptr<platform::RenderTexture>& target) {
    const uint8_t pixel[4] = {255, 255, 255, alpha};
    a = platform::Texture::FromRGBA(1, 1, pixel);
    b = platform::Texture::FromRGBA(1, 1, pixel);
    tint = platform::Program::Create(platform::Program::StandardVertexSource(), kTintFragment);
    target = platform::RenderTexture::Create(16, 16);
    return a && b && tint && tint->IsValid() && target;
}

TEST(Batching, SharedStateMergesAndEveryChangeStartsADrawCallInQueueOrder) {
    platform::TestHost host(200, 100);
    ScriptLayer* layer = host.RunLayer(std::make_unique<ScriptLayer>());
    std::shared_ptr<platform::Texture> a, b;
    std::shared_ptr<platform::Program> tint;
    std::shared_ptr<platform::RenderTexture> target;
    ASSERT_TRUE(MakeStates(255, a, b, tint, target));
    const float white[4] = {1, 1, 1, 1};
    layer->draw = [&](platform::Renderer& r) {
        DrawQuad(r, 0, 0, 10, 10, white, a.get());
        DrawQuad(r, 20, 0, 30, 10, white, a.get());  // same state: joins
        DrawQuad(r, 40, 0, 50, 10, white, b.get());  // another texture
        DrawQuad(r, 60, 0, 70, 10, white, a.get());  // back to the first, clear of b: joins the first call
        DrawQuad(r, 45, 5, 55, 15, white, a.get());  // over b: a new call after it, order kept
        tint->State().SetUniformFloat("u_amount", 0.5f);
        DrawQuad(r, 0, 20, 10, 30, white, a.get(), tint.get());
        DrawQuad(r, 20, 20, 30, 30, white, a.get(), tint.get());  // same program and uniform: joins
        tint->State().SetUniformFloat("u_amount", 1.0f);
        DrawQuad(r, 40, 20, 50, 30, white, a.get(), tint.get());  // the uniform changed
        target->BeginWithClear(0, 0, 0, 0);
        DrawQuad(r, 0, 0, 4, 4, white, a.get(), tint.get());  // same state, but another target
        target->End();
        DrawQuad(r, 60, 20, 70, 30, white, a.get(), tint.get());  // back on the screen: its projection differs
        DrawQuad(r, 80, 20, 90, 30, white);                        // untextured
    };
    host.Step();
    using Call = platform::NullBackend::Call;
    const unsigned standard = platform::Program::Standard()->Handle();
    const bool screen = false;
    const bool offscreen = true;
    const struct {
        unsigned program, texture;
        int strips;
        bool offscreen;
    } expected[] = {
        {standard, a->Name(), 3, screen},         {standard, b->Name(), 1, screen},
        {standard, a->Name(), 1, screen},         {tint->Handle(), a->Name(), 2, screen},
        {tint->Handle(), a->Name(), 1, screen},   {tint->Handle(), a->Name(), 1, offscreen},
        {tint->Handle(), a->Name(), 1, screen},   {standard, 0, 1, screen},
    };
    const std::vector<Call>& calls = static_cast<platform::NullBackend&>(host.GetEngine().GetBackend()).Calls();
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].program, expected[i].program) << "call " << i;
        EXPECT_EQ(calls[i].texture, expected[i].texture) << "call " << i;
        EXPECT_EQ(calls[i].strips, expected[i].strips) << "call " << i;
        EXPECT_EQ(calls[i].vertices, 6 * expected[i].strips) << "call " << i << ": two triangles a quad";
        EXPECT_EQ(calls[i].target != 0, expected[i].offscreen) << "call " << i;
    }
}

// The same overlapping scene drawn with batching on and off gives the same pixels: merging keeps
// the order in which translucent strips cover each other, and every strip's transform.
TEST(Batching, BatchedAndUnbatchedDrawingGiveTheSamePicture) {
    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::Engine> engine = testsupport::StartOffscreenEngine(96, 64, dir.Path());
    ASSERT_NE(engine, nullptr);
    platform::Renderer& renderer = platform::Director::Get().GetRenderer();
    const uint8_t checker[16] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 64};
    std::shared_ptr<platform::Texture> texture = platform::Texture::FromRGBA(2, 2, checker);
    ASSERT_NE(texture, nullptr);
    texture->SetParameters(platform::TextureFilter::Nearest, platform::TextureWrap::Clamp);
    auto draw = [&] {
        std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(96, 64);
        target->BeginWithClear(0.1f, 0.2f, 0.3f, 1);
        for (int i = 0; i < 12; ++i) {
            const float x = 4.0f + 6.0f * i;
            const float colour[4] = {0.5f, 0.25f * (i % 4), 0.1f, 0.5f};  // translucent, premultiplied
            platform::StripDraw strip;
            const float positions[] = {0, 0, 0, 20, 0, 0, 0, 24, 0, 20, 24, 0};
            float colours[16];
            for (int c = 0; c < 16; ++c) colours[c] = colour[c % 4];
            const float texCoords[] = {0, 1, 1, 1, 0, 0, 1, 0};
            strip.transform.m[12] = x;
            strip.transform.m[13] = 8.0f + 2.0f * (i % 5);
            strip.positions = positions;
            strip.colours = colours;
            strip.texCoords = i % 3 == 0 ? nullptr : texCoords;
            strip.texture = i % 3 == 0 ? nullptr : texture.get();
            strip.count = 4;
            renderer.DrawTriangleStrip(strip);
        }
        target->End();
        platform::Image image;
        EXPECT_TRUE(target->ReadPixels(image));
        return image;
    };
    const platform::Image batched = draw();
    engine->GetBackend().SetBatching(false);
    const long before = engine->GetBackend().DrawCalls();
    const platform::Image unbatched = draw();
    EXPECT_EQ(engine->GetBackend().DrawCalls() - before, 12);
    engine->GetBackend().SetBatching(true);
    ASSERT_EQ(batched.Width(), 96);
    ASSERT_EQ(unbatched.Width(), 96);
    EXPECT_TRUE(batched.Pixels() == unbatched.Pixels());
    if (!::testing::Test::HasFailure()) {
        // Something was drawn: the strips cover the clear colour in the middle.
        const uint8_t* clear = batched.Data();
        const uint8_t* middle = batched.Data() + (size_t(40) * 96 + 40) * 4;
        EXPECT_NE(std::vector<uint8_t>(clear, clear + 3), std::vector<uint8_t>(middle, middle + 3));
    }
}

// Buttons of one atlas with their labels of another between them: each texture goes out in one
// call while nothing overlaps, a translucent picture over them keeps its place, and the pixels are
// those of drawing every strip on its own in queue order.
TEST(Batching, StripsMovePastOnlyThoseTheyDoNotOverlap) {
    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::Engine> engine = testsupport::StartOffscreenEngine(96, 64, dir.Path());
    ASSERT_NE(engine, nullptr);
    platform::Renderer& renderer = platform::Director::Get().GetRenderer();
    const uint8_t red[4] = {255, 0, 0, 200};
    const uint8_t green[4] = {0, 255, 0, 255};
    std::shared_ptr<platform::Texture> buttons = platform::Texture::FromRGBA(1, 1, red);
    std::shared_ptr<platform::Texture> labels = platform::Texture::FromRGBA(1, 1, green);
    ASSERT_TRUE(buttons && labels);
    const float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    const float white[4] = {1, 1, 1, 1};
    auto draw = [&] {
        std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(96, 64);
        target->BeginWithClear(0.1f, 0.2f, 0.3f, 1);
        for (int i = 0; i < 6; ++i) {
            const float x = 4.0f + 15.0f * i;
            DrawQuad(renderer, x, 4, x + 12, 20, white, buttons.get());   // a button
            DrawQuad(renderer, x + 2, 8, x + 10, 16, half, labels.get()); // its label, on it
        }
        DrawQuad(renderer, 10, 12, 60, 40, half, buttons.get());  // a panel over both rows
        DrawQuad(renderer, 20, 30, 30, 50, white, labels.get());  // a label on the panel
        target->End();
        platform::Image image;
        EXPECT_TRUE(target->ReadPixels(image));
        return image;
    };
    long before = engine->GetBackend().DrawCalls();
    const platform::Image batched = draw();
    EXPECT_EQ(engine->GetBackend().DrawCalls() - before, 4) << "buttons, labels, the panel, its label";
    engine->GetBackend().SetBatching(false);
    before = engine->GetBackend().DrawCalls();
    const platform::Image unbatched = draw();
    EXPECT_EQ(engine->GetBackend().DrawCalls() - before, 14);
    engine->GetBackend().SetBatching(true);
    ASSERT_EQ(batched.Width(), 96);
    EXPECT_TRUE(batched.Pixels() == unbatched.Pixels());
}

// A texture made, a glyph cell filled or a texture's parameters set while strips wait end no batch
// when no waiting strip samples what changes; pixels replaced under a waiting strip that samples
// them wait until that strip is drawn, which still shows the old ones.
TEST(Batching, TexturesChangeUnderWaitingStripsOnlyAfterThoseThatSampleThem) {
    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::Engine> engine = testsupport::StartOffscreenEngine(96, 64, dir.Path());
    ASSERT_NE(engine, nullptr);
    platform::Renderer& renderer = platform::Director::Get().GetRenderer();
    const uint8_t red[4] = {255, 0, 0, 255};
    const uint8_t green[4] = {0, 255, 0, 255};
    const std::vector<uint8_t> empty(4 * 4 * 4, 0);
    std::shared_ptr<platform::Texture> picture = platform::Texture::FromRGBA(1, 1, red);
    std::shared_ptr<platform::Texture> glyphs = platform::Texture::FromRGBA(4, 4, empty.data());
    std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(96, 64);
    ASSERT_TRUE(picture && glyphs && target);
    const float white[4] = {1, 1, 1, 1};
    target->BeginWithClear(0, 0, 0, 1);
    const long before = engine->GetBackend().DrawCalls();
    DrawQuad(renderer, 4, 4, 20, 20, white, picture.get());
    std::shared_ptr<platform::Texture> met = platform::Texture::FromRGBA(1, 1, green);  // a picture met mid-frame
    ASSERT_NE(met, nullptr);
    met->SetParameters(platform::TextureFilter::Nearest, platform::TextureWrap::Clamp);
    DrawQuad(renderer, 24, 4, 40, 20, white, glyphs.get());
    EXPECT_TRUE(glyphs->Fill(1, 1, 1, 1, green));  // a new glyph's cell
    DrawQuad(renderer, 44, 4, 60, 20, white, glyphs.get());
    DrawQuad(renderer, 64, 4, 80, 20, white, picture.get());  // joins the first picture's call
    EXPECT_EQ(engine->GetBackend().DrawCalls() - before, 0) << "nothing waiting sampled what changed";
    EXPECT_TRUE(picture->Update(0, 0, 1, 1, green));
    EXPECT_EQ(engine->GetBackend().DrawCalls() - before, 2) << "the waiting pictures and glyphs went first";
    DrawQuad(renderer, 4, 30, 20, 46, white, picture.get());
    DrawQuad(renderer, 24, 30, 40, 46, white, met.get());
    target->End();
    EXPECT_EQ(engine->GetBackend().DrawCalls() - before, 4);
    platform::Image image;
    ASSERT_TRUE(target->ReadPixels(image));
    ASSERT_EQ(image.Width(), 96);
    auto at = [&](int x, int y) {  // a point's pixel: rows are top first
        const uint8_t* p = image.Data() + (size_t(63 - y) * 96 + size_t(x)) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(12, 12), (std::vector<int>{255, 0, 0})) << "queued before the change";
    EXPECT_EQ(at(72, 12), (std::vector<int>{255, 0, 0})) << "queued before the change";
    EXPECT_EQ(at(12, 38), (std::vector<int>{0, 255, 0})) << "queued after it";
    EXPECT_EQ(at(32, 38), (std::vector<int>{0, 255, 0}));
}

// What a frame asks to fill, for the overdraw a bench prints: the pixels of every queued strip on
// its target, a strip past the edge by its share on the target.
TEST(Batching, QueuedPixelsCountWhatEachStripCoversOnItsTarget) {
    platform::TestHost host(200, 100);
    ScriptLayer* layer = host.RunLayer(std::make_unique<ScriptLayer>());
    platform::Backend& backend = platform::Engine::Current()->GetBackend();
    const float white[4] = {1, 1, 1, 1};
    layer->draw = [&](platform::Renderer& r) {
        DrawQuad(r, 0, 0, 10, 10, white);      // 100 inside
        DrawQuad(r, 190, 0, 210, 10, white);   // 200, half of it past the right edge
        DrawQuad(r, 300, 0, 310, 10, white);   // wholly off the target
        DrawQuad(r, 20, 20, 20, 40, white);    // no area
    };
    host.Step();
    EXPECT_EQ(backend.QueuedPixels(), 0.0) << "counted only while asked";
    backend.CountPixels(true);
    host.Step();
    backend.CountPixels(false);
    EXPECT_NEAR(backend.QueuedPixels(), 200.0, 0.01);
}

// Uniform values are told apart by their version: setting the value a uniform holds keeps the
// batch, a new value or a new uniform (even one of 0) ends it.
TEST(Batching, OnlyUniformsThatChangeEndABatch) {
    platform::TestHost host(200, 100);
    ScriptLayer* layer = host.RunLayer(std::make_unique<ScriptLayer>());
    std::shared_ptr<platform::Program> tint =
        platform::Program::Create(platform::Program::StandardVertexSource(), kTintFragment);
    ASSERT_TRUE(tint && tint->IsValid());
    const float white[4] = {1, 1, 1, 1};
    layer->draw = [&](platform::Renderer& r) {
        tint->State().SetUniformFloat("u_amount", 0.5f);
        DrawQuad(r, 0, 0, 10, 10, white, nullptr, tint.get());
        tint->State().SetUniformFloat("u_amount", 0.5f);  // the value it has
        DrawQuad(r, 20, 0, 30, 10, white, nullptr, tint.get());
        tint->State().SetUniformFloat("u_other", 0.0f);  // new, with the value a fresh one starts at
        DrawQuad(r, 40, 0, 50, 10, white, nullptr, tint.get());
        tint->State().SetUniformVec2("u_other", 0.0f, 0.0f);  // now a vec2
        DrawQuad(r, 60, 0, 70, 10, white, nullptr, tint.get());
    };
    host.Step();
    const auto& calls = static_cast<platform::NullBackend&>(host.GetEngine().GetBackend()).Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].strips, 2);
    EXPECT_EQ(calls[1].strips, 1);
    EXPECT_EQ(calls[2].strips, 1);
}

// More vertices than the GL streams hold in one frame: they wrap round, and every batch still
// draws what was queued for it.
TEST(Batching, StreamsWrapRoundWithoutLosingAnyDraw) {
    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::Engine> engine = testsupport::StartOffscreenEngine(16, 4, dir.Path());
    ASSERT_NE(engine, nullptr);
    platform::Renderer& renderer = platform::Director::Get().GetRenderer();
    std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(16, 1);
    ASSERT_NE(target, nullptr);
    const long before = engine->GetBackend().DrawCalls();
    target->BeginWithClear(0, 0, 0, 1);
    // 16 cells, each drawn over 4,500 times; the last quad of each cell decides its red.
    constexpr int kRounds = 4500;
    auto red = [](int round, int cell) { return (round * 37 + cell * 11) % 256; };
    for (int round = 0; round < kRounds; ++round) {
        for (int cell = 0; cell < 16; ++cell) {
            const float colour[4] = {red(round, cell) / 255.0f, 0, 0, 1};
            DrawQuad(renderer, float(cell), 0, float(cell + 1), 1, colour);
        }
    }
    target->End();
    platform::Image image;
    ASSERT_TRUE(target->ReadPixels(image));
    EXPECT_GT(engine->GetBackend().DrawCalls() - before, 4) << "the frame needs several batches";
    for (int cell = 0; cell < 16; ++cell) {
        EXPECT_NEAR(image.Data()[cell * 4], red(kRounds - 1, cell), 1) << "cell " << cell;
    }
}

// A strip's vertices are moved by its model-view once, when staged; their bounds decide what it
// may be merged past, so a strip whose points say nothing sure about where it lands must block
// every other.
TEST(StripStaging, VerticesMoveOnceColoursRoundAndUncertainBoundsBlockEverything) {
    const float positions[] = {0, 0, 0, 10, 0, 0, 0, 20, 0};
    const float colours[] = {0.5f, 1.7f, -0.3f, std::nanf(""), 0, 0, 0, 1, 1, 1, 1, 1};
    const platform::StripBounds everything = platform::StripBounds::Everything();
    struct Case {
        const char* name;
        float m0, m12, m13, m15;  // scale x and y, translation, w
        float nanAt;               // a position made not a number (-1: none)
        float x1, y2;              // where vertices 1 and 2 land
        bool bounded;
    };
    const Case cases[] = {
        {"scaled and moved", 2, 5, 7, 1, -1, 25, 47, true},
        {"with perspective", 1, 0, 0, 2, -1, 5, 10, false},
        {"not a number", 1, 0, 0, 1, 1, std::nanf(""), 20, false},
    };
    for (const Case& c : cases) {
        float points[9];
        std::copy(std::begin(positions), std::end(positions), points);
        if (c.nanAt >= 0) points[3] = std::nanf("");
        platform::StripDraw draw;
        draw.transform.m[0] = c.m0;
        draw.transform.m[5] = c.m0;
        draw.transform.m[12] = c.m12;
        draw.transform.m[13] = c.m13;
        draw.transform.m[15] = c.m15;
        draw.positions = points;
        draw.colours = colours;
        draw.count = 3;
        platform::StripBatcher batcher;
        const platform::StripBounds bounds = batcher.Stage(draw);
        batcher.Append(-1, bounds, platform::BatchState{}, platform::ProgramState{});
        ASSERT_EQ(batcher.OpenCount(), 1u) << c.name;
        const platform::DrawBatch& batch = batcher.Open(0);
        ASSERT_EQ(batch.vertices.size(), 3u) << c.name;
        EXPECT_EQ(std::vector<uint16_t>(batch.indices.begin(), batch.indices.end()), (std::vector<uint16_t>{0, 1, 2}))
            << c.name;
        if (c.nanAt < 0) {
            EXPECT_FLOAT_EQ(batch.vertices[1].position[0], c.x1) << c.name;
        }
        EXPECT_FLOAT_EQ(batch.vertices[2].position[1], c.y2) << c.name;
        if (c.bounded) {
            EXPECT_EQ(bounds.left, 5) << c.name;
            EXPECT_EQ(bounds.right, 25) << c.name;
            EXPECT_EQ(bounds.bottom, 7) << c.name;
            EXPECT_EQ(bounds.top, 47) << c.name;
        } else {
            EXPECT_EQ(bounds.left, everything.left) << c.name;
            EXPECT_EQ(bounds.top, everything.top) << c.name;
        }
        // In 16-bit steps; out of range and not a number clamp.
        const uint16_t* first = batch.vertices[0].colour;
        EXPECT_EQ((std::vector<int>{first[0], first[1], first[2], first[3]}),
                  (std::vector<int>{32768, 65535, 0, 0}))
            << c.name;
        // Each vertex keeps its own colour (a strip of one colour is converted once and copied).
        const uint16_t* second = batch.vertices[1].colour;
        const uint16_t* third = batch.vertices[2].colour;
        EXPECT_EQ((std::vector<int>{second[0], second[1], second[2], second[3], third[0], third[3]}),
                  (std::vector<int>{0, 0, 0, 65535, 65535, 65535}))
            << c.name;
    }
}

// A picture's quad takes a shorter path when staged; it must land, colour and bound exactly as
// any other strip does.
TEST(StripStaging, AQuadLandsAsAnyStripDoes) {
    const float corners[] = {-1, -2, 0, -1, 2, 0, 1, -2, 0, 1, 2, 0};
    const float texCoords[] = {0, 1, 0, 0, 1, 1, 1, 0};
    const float one[] = {0.25f, 0.5f, 2.0f, 1.0f, 0.25f, 0.5f, 2.0f, 1.0f,
                         0.25f, 0.5f, 2.0f, 1.0f, 0.25f, 0.5f, 2.0f, 1.0f};
    const float mixed[] = {0.25f, 0.5f, 2.0f, 1.0f, 0, 0, 0, 0, 1, 1, 1, 1, -1, 0.5f, 0.5f, 0.5f};
    struct Case {
        const char* name;
        const float* colours;
        bool nan;
        int lastColour[4];
    };
    const Case cases[] = {
        {"one colour", one, false, {16384, 32768, 65535, 65535}},
        {"a colour per vertex", mixed, false, {0, 32768, 32768, 32768}},
        {"a corner not a number", one, true, {16384, 32768, 65535, 65535}},
    };
    for (const Case& c : cases) {
        float points[12];
        std::copy(std::begin(corners), std::end(corners), points);
        if (c.nan) points[6] = std::nanf("");
        platform::StripDraw draw;
        // Turned a quarter counter-clockwise, scaled by 3 and moved to (10, 20).
        draw.transform.m[0] = 0;
        draw.transform.m[1] = 3;
        draw.transform.m[4] = -3;
        draw.transform.m[5] = 0;
        draw.transform.m[12] = 10;
        draw.transform.m[13] = 20;
        draw.positions = points;
        draw.texCoords = texCoords;
        draw.colours = c.colours;
        draw.count = 4;
        platform::StripBatcher batcher;
        const platform::StripBounds bounds = batcher.Stage(draw);
        batcher.Append(-1, bounds, platform::BatchState{}, platform::ProgramState{});
        const platform::DrawBatch& batch = batcher.Open(0);
        ASSERT_EQ(batch.vertices.size(), 4u) << c.name;
        EXPECT_EQ(std::vector<uint16_t>(batch.indices.begin(), batch.indices.end()),
                  (std::vector<uint16_t>{0, 1, 2, 1, 2, 3}))
            << c.name;
        EXPECT_FLOAT_EQ(batch.vertices[1].position[0], 4) << c.name;  // (-1, 2) -> (10 - 6, 20 - 3)
        EXPECT_FLOAT_EQ(batch.vertices[1].position[1], 17) << c.name;
        EXPECT_FLOAT_EQ(batch.vertices[3].texCoord[0], 1) << c.name;
        const uint16_t* first = batch.vertices[0].colour;
        const uint16_t* last = batch.vertices[3].colour;
        EXPECT_EQ((std::vector<int>{first[0], first[1], first[2], first[3]}),
                  (std::vector<int>{16384, 32768, 65535, 65535}))
            << c.name;
        EXPECT_EQ((std::vector<int>{last[0], last[1], last[2], last[3]}),
                  (std::vector<int>(std::begin(c.lastColour), std::end(c.lastColour))))
            << c.name;
        const platform::StripBounds everything = platform::StripBounds::Everything();
        if (c.nan) {
            EXPECT_EQ(bounds.left, everything.left) << c.name;
            EXPECT_EQ(bounds.top, everything.top) << c.name;
        } else {
            EXPECT_FLOAT_EQ(bounds.left, 4) << c.name;
            EXPECT_FLOAT_EQ(bounds.right, 16) << c.name;
            EXPECT_FLOAT_EQ(bounds.bottom, 17) << c.name;
            EXPECT_FLOAT_EQ(bounds.top, 23) << c.name;
        }
    }
}

// A batch's arrays grow as quads and strips join it, keep everything appended before each growth,
// and stop at the batch's bound: the next strip of the same state then starts another batch.
TEST(StripStaging, ABatchFillsToItsBoundAndKeepsWhatGrowingMoved) {
    platform::StripBatcher batcher;
    const platform::BatchState state;
    const platform::ProgramState uniforms;
    auto vertex = [](int n) {
        platform::BatchVertex v{};
        v.position[0] = float(n);
        v.position[1] = float(n % 7);
        v.texCoord[0] = float(n) * 0.5f;
        v.colour[3] = uint16_t(n);
        return v;
    };
    // Quads and, every tenth strip, one of six vertices; all at the same spot.
    const platform::StripBounds bounds{0, 0, 1, 1};
    int appended = 0;
    int strips = 0;
    for (int guard = 0; guard < 10000; ++guard) {
        const int count = strips % 10 == 9 ? 6 : 4;
        const int at = batcher.Place(state, count, bounds);
        if (at != 0 && !batcher.Empty()) break;
        platform::BatchVertex strip[6];
        for (int i = 0; i < count; ++i) strip[i] = vertex(appended + i);
        batcher.AppendMoved(at, bounds, state, uniforms, 0.0, strip, count);
        appended += count;
        ++strips;
    }
    ASSERT_EQ(batcher.OpenCount(), 1u);
    const platform::DrawBatch& batch = batcher.Open(0);
    EXPECT_EQ(batch.strips, strips);
    ASSERT_EQ(batch.vertices.size(), size_t(appended));
    EXPECT_LE(batch.vertices.size(), platform::StripBatcher::kMaxVertices);
    EXPECT_GT(batch.vertices.size() + 6, platform::StripBatcher::kMaxVertices) << "filled up to its bound";
    for (int n = 0; n < appended; ++n) {
        const platform::BatchVertex expected = vertex(n);
        ASSERT_EQ(std::memcmp(&batch.vertices[size_t(n)], &expected, sizeof expected), 0) << "vertex " << n;
    }
    // Every strip's triangles, in order, count from its own first vertex.
    std::vector<uint16_t> indices;
    int first = 0;
    for (int s = 0; s < strips; ++s) {
        const int count = s % 10 == 9 ? 6 : 4;
        for (int i = 0; i + 2 < count; ++i) {
            for (int k = 0; k < 3; ++k) indices.push_back(uint16_t(first + i + k));
        }
        first += count;
    }
    EXPECT_EQ(std::vector<uint16_t>(batch.indices.begin(), batch.indices.end()), indices);
    // The next quad of the same state goes to a batch of its own.
    EXPECT_EQ(batcher.Place(state, 4, bounds), -1);
}

// Keeps every batch the backend draws, whole.
class CapturingBackend : public platform::NullBackend {
public:
    struct Drawn {
        unsigned texture = 0;
        int strips = 0;
        std::vector<platform::BatchVertex> vertices;
        std::vector<uint16_t> indices;
    };
    std::vector<Drawn> drawn;

protected:
    void DrawTriangles(const platform::DrawBatch& batch) override {
        drawn.push_back(Drawn{batch.state.texture, batch.strips,
                              std::vector<platform::BatchVertex>(batch.vertices.begin(), batch.vertices.end()),
                              std::vector<uint16_t>(batch.indices.begin(), batch.indices.end())});
        NullBackend::DrawTriangles(batch);
    }
};

// Quads handed over in runs of one state land in the same batches, in the same order, to the
// byte, as the same quads queued one strip at a time: a run longer than a batch holds, another
// state in the middle (over the run or clear of it), a flush between two runs, and more states
// than batches may stay open. A run goes on under its ticket only while the newest batch is its.
TEST(StripStaging, RunsOfQuadsLandAsTheirStripsOneAtATime) {
    struct Step {
        unsigned texture;  // 0: flush
        int quads;
        float x, y;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    std::vector<Step> alternating;
    for (int i = 0; i < 40; ++i) alternating.push_back(Step{unsigned(1 + i % 20), 3, float(i % 3), 0});
    const Case cases[] = {
        {"a run past a batch's bound", {{1, 6000, 0, 0}}},
        {"another state over the run in the middle", {{1, 10, 0, 0}, {2, 1, 0, 0}, {1, 10, 0, 0}}},
        {"another state clear of the run in the middle", {{1, 10, 0, 0}, {2, 1, 900, 900}, {1, 10, 0, 0}}},
        {"a flush between two runs", {{1, 10, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}}},
        {"a batch filled to its bound, then another state",
         {{1, 2559, 0, 0}, {1, 3, 0, 0}, {2, 1, 900, 900}, {1, 5, 0, 0}}},
        {"more states than batches stay open", alternating},
    };
    platform::Mat4 projection;  // 1000 x 1000 points onto the clip square
    projection.m[0] = projection.m[5] = 2.0f / 1000.0f;
    projection.m[10] = 0.0f;
    projection.m[12] = projection.m[13] = -1.0f;
    const platform::ProgramState uniforms;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturingBackend strips;
        CapturingBackend runs;
        uint64_t ticket = 0;
        unsigned runTexture = 0;
        for (const Step& step : c.steps) {
            if (step.texture == 0) {
                strips.Flush();
                runs.Flush();
                continue;
            }
            std::vector<platform::PlacedQuad> quads(size_t(step.quads));
            for (int i = 0; i < step.quads; ++i) {
                const float x = step.x + float(i % 50) * 2.0f, y = step.y + float(i / 50 % 50) * 2.0f;
                const float positions[] = {x, y, 0, x + 3, y, 0, x, y + 3, 0, x + 3, y + 3, 0};
                const float texCoords[] = {0, 1, 1, 1, 0, 0, 1, 0};
                float colours[16];
                for (int k = 0; k < 16; ++k) colours[k] = float(i % 7) / 7.0f;
                platform::StripDraw draw;
                draw.positions = positions;
                draw.texCoords = texCoords;
                draw.colours = colours;
                draw.count = 4;
                strips.QueueStrip(draw, projection, 1, uniforms, step.texture);
                ASSERT_TRUE(platform::Renderer::PlaceQuad(draw, quads[size_t(i)]));
            }
            // As the renderer hands a run over: on under the last ticket while it is the same state.
            size_t joined = 0;
            if (ticket != 0 && runTexture == step.texture) joined = runs.ContinueQuads(ticket, quads.data(), quads.size());
            if (joined < quads.size()) {
                ticket = runs.QueueQuads(quads.data() + joined, quads.size() - joined, projection, 1, uniforms,
                                         step.texture, false);
                runTexture = step.texture;
            }
        }
        strips.Flush();
        runs.Flush();
        ASSERT_EQ(runs.drawn.size(), strips.drawn.size());
        for (size_t b = 0; b < strips.drawn.size(); ++b) {
            const CapturingBackend::Drawn& want = strips.drawn[b];
            const CapturingBackend::Drawn& got = runs.drawn[b];
            EXPECT_EQ(got.texture, want.texture) << "batch " << b;
            EXPECT_EQ(got.strips, want.strips) << "batch " << b;
            EXPECT_EQ(got.indices, want.indices) << "batch " << b;
            ASSERT_EQ(got.vertices.size(), want.vertices.size()) << "batch " << b;
            EXPECT_EQ(std::memcmp(got.vertices.data(), want.vertices.data(),
                                  want.vertices.size() * sizeof(platform::BatchVertex)),
                      0)
                << "batch " << b;
        }
    }
}

// Through the renderer: quads made once and drawn as runs give the draw calls (and, recorded,
// the records) of the same quads drawn as strips, whatever comes between two quads of one run:
// nothing, a change of the program's uniform, the program built again or the texture given new
// pixels (each under another name), a picture drawn into a target, another texture's quad over
// them, the recording turned on.
TEST(Batching, ARunOfQuadsSeesEveryChangeBetweenTwoOfItsQuads) {
    platform::TestHost host(200, 100);
    ScriptLayer* layer = host.RunLayer(std::make_unique<ScriptLayer>());
    std::shared_ptr<platform::Texture> a, b;
    std::shared_ptr<platform::Program> tint;
    std::shared_ptr<platform::RenderTexture> target;
    ASSERT_TRUE(MakeStates(128, a, b, tint, target));
    const uint8_t pixel[4] = {255, 255, 255, 128};  // what the texture is given again
    platform::Renderer& renderer = platform::Director::Get().GetRenderer();
    struct Case {
        const char* between;
        const platform::Program* program;
        std::function<void(platform::Renderer&)> happen;
    };
    const float white[4] = {1, 1, 1, 1};
    const Case cases[] = {
        {"nothing", nullptr, [](platform::Renderer&) {}},
        {"the uniform changes", tint.get(), [&](platform::Renderer&) { tint->State().SetUniformFloat("u_amount", 0.25f); }},
        {"the program is built again", tint.get(),
         [&](platform::Renderer&) { tint->Rebuild(platform::Program::StandardVertexSource(), kTintFragment); }},
        {"the texture takes new pixels", nullptr, [&](platform::Renderer&) { a->Replace(1, 1, pixel); }},
        {"a target is drawn into", nullptr,
         [&](platform::Renderer& r) {
             target->BeginWithClear(0, 0, 0, 0);
             DrawQuad(r, 0, 0, 4, 4, white, a.get());
             target->End();
         }},
        {"another texture over them", nullptr, [&](platform::Renderer& r) { DrawQuad(r, 0, 0, 40, 40, white, b.get()); }},
        {"the recording turns on", nullptr, [](platform::Renderer& r) { r.SetRecording(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        std::vector<platform::PlacedQuad> placed;
        std::vector<std::vector<platform::NullBackend::Call>> calls;
        std::vector<std::vector<platform::DrawRecord>> records;
        for (bool asRuns : {false, true}) {
            tint->State().SetUniformFloat("u_amount", 0.5f);
            renderer.SetRecording(false);
            layer->draw = [&](platform::Renderer& r) {
                for (int i = 0; i < 6; ++i) {
                    if (i == 3) c.happen(r);
                    const float x = float(i) * 5.0f;
                    const float positions[] = {x, 0, 0, x + 8, 0, 0, x, 8, 0, x + 8, 8, 0};
                    const float texCoords[] = {0, 1, 1, 1, 0, 0, 1, 0};
                    float colours[16];
                    for (int k = 0; k < 16; ++k) colours[k] = 0.5f;
                    platform::StripDraw draw;
                    draw.program = c.program;
                    draw.texture = a.get();
                    draw.positions = positions;
                    draw.texCoords = texCoords;
                    draw.colours = colours;
                    draw.count = 4;
                    if (!asRuns) {
                        r.DrawTriangleStrip(draw);
                        continue;
                    }
                    platform::PlacedQuad quad;
                    ASSERT_TRUE(platform::Renderer::PlaceQuad(draw, quad));
                    // The first two quads in one call, then one at a time.
                    placed.push_back(quad);
                    if (i != 0) {
                        r.DrawQuads(placed.data(), placed.size(), c.program, a.get());
                        placed.clear();
                    }
                }
            };
            host.Step();
            calls.push_back(static_cast<platform::NullBackend&>(host.GetEngine().GetBackend()).Calls());
            records.push_back(renderer.Records());
        }
        renderer.SetRecording(false);
        // A program or texture made again has another name in each of the two frames: names
        // stand for the same thing when they stand in the same places.
        std::map<unsigned, unsigned> programs, textures;
        auto same = [](std::map<unsigned, unsigned>& names, unsigned strips, unsigned runs) {
            return names.emplace(strips, runs).first->second == runs;
        };
        ASSERT_EQ(calls[1].size(), calls[0].size());
        for (size_t i = 0; i < calls[0].size(); ++i) {
            EXPECT_TRUE(same(programs, calls[0][i].program, calls[1][i].program)) << "call " << i;
            EXPECT_TRUE(same(textures, calls[0][i].texture, calls[1][i].texture)) << "call " << i;
            EXPECT_EQ(calls[1][i].strips, calls[0][i].strips) << "call " << i;
            EXPECT_EQ(calls[1][i].target, calls[0][i].target) << "call " << i;
        }
        ASSERT_EQ(records[1].size(), records[0].size());
        for (size_t i = 0; i < records[0].size(); ++i) {
            EXPECT_EQ(records[1][i].kind, records[0][i].kind) << "record " << i;
            EXPECT_TRUE(same(textures, records[0][i].texture, records[1][i].texture)) << "record " << i;
            EXPECT_EQ(records[1][i].vertices.size(), records[0][i].vertices.size()) << "record " << i;
            EXPECT_EQ(records[1][i].colours, records[0][i].colours) << "record " << i;
        }
    }
}

// An opaque picture over the whole target hides what was queued before it, which is then not
// drawn at all; anything less sure (see-through texels or colour, a shape that leaves a corner
// open, another program) draws everything in order.
TEST(Batching, WhatAnOpaqueFullTargetPictureCoversIsNotDrawn) {
    platform::TestHost host(200, 100);
    ScriptLayer* layer = host.RunLayer(std::make_unique<ScriptLayer>());
    const uint8_t solid[8] = {10, 20, 30, 255, 40, 50, 60, 255};
    const uint8_t holed[8] = {10, 20, 30, 255, 40, 50, 60, 254};
    std::shared_ptr<platform::Texture> sky = platform::Texture::FromRGBA(2, 1, solid);
    std::shared_ptr<platform::Texture> torn = platform::Texture::FromRGBA(2, 1, holed);
    std::shared_ptr<platform::Program> tint =
        platform::Program::Create(platform::Program::StandardVertexSource(), kTintFragment);
    std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(16, 16);
    ASSERT_TRUE(sky && torn && tint && tint->IsValid() && target);
    ASSERT_TRUE(sky->Opaque());
    ASSERT_FALSE(torn->Opaque());
    const float white[4] = {1, 1, 1, 1};
    const float tinted[4] = {0.5f, 0.25f, 1.0f, 1.0f};  // opaque, premultiplied
    const float faded[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
        const float* colour;
        platform::Texture* texture;
        bool effect;
        bool diamond;   // the corners of the rectangle as a diamond round it instead
        bool inTarget;  // drawn into the 16 x 16 render texture
        size_t calls;  // the white quad and the faded one under the picture go out in two
    };
    const Case cases[] = {
        {"sky over the screen", 0, 0, 200, 100, white, sky.get(), false, false, false, 1},
        {"larger, tinted", -10, -5, 210, 120, tinted, sky.get(), false, false, false, 1},
        {"inside a render texture", 0, 0, 16, 16, white, sky.get(), false, false, true, 1},
        {"a point short", 0, 0, 199, 100, white, sky.get(), false, false, false, 3},
        {"see-through colour", 0, 0, 200, 100, faded, sky.get(), false, false, false, 3},
        // Drawn on, and with the texture of, the faded quad: it joins that call.
        {"a see-through texel", 0, 0, 200, 100, white, torn.get(), false, false, false, 2},
        {"another program", 0, 0, 200, 100, white, sky.get(), true, false, false, 3},
        {"a diamond in the screen's box", 0, 0, 200, 100, white, sky.get(), false, true, false, 3},
    };
    for (const Case& c : cases) {
        tint->State().SetUniformFloat("u_amount", 1.0f);
        layer->draw = [&](platform::Renderer& r) {
            if (c.inTarget) target->BeginWithClear(0, 0, 0, 0);
            DrawQuad(r, 2, 2, 12, 12, white);  // what lies under the picture
            DrawQuad(r, 4, 4, 14, 14, faded, torn.get());
            if (c.diamond) {
                const float mx = (c.x0 + c.x1) / 2;
                const float my = (c.y0 + c.y1) / 2;
                const float positions[] = {c.x0, my, 0, mx, c.y0, 0, mx, c.y1, 0, c.x1, my, 0};
                const float colours[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
                platform::StripDraw draw;
                draw.texture = c.texture;
                draw.positions = positions;
                draw.colours = colours;
                draw.count = 4;
                r.DrawTriangleStrip(draw);
            } else {
                DrawQuad(r, c.x0, c.y0, c.x1, c.y1, c.colour, c.texture, c.effect ? tint.get() : nullptr);
            }
            if (c.inTarget) target->End();
        };
        host.Step();
        const auto& calls = static_cast<platform::NullBackend&>(host.GetEngine().GetBackend()).Calls();
        ASSERT_EQ(calls.size(), c.calls) << c.name;
        EXPECT_EQ(calls.back().texture, c.texture->Name()) << c.name;
        EXPECT_EQ(calls.back().target != 0, c.inTarget) << c.name;
    }
}

// A click in a resized window lands where the picture shows it: the surface is scaled to fit and
// centred with bars, and presses on the bars touch nothing.
TEST(Letterbox, ClicksMapBackToTheSurfaceForEveryWindowSize) {
    const platform::Size surface{1280, 720};
    const struct {
        float windowW, windowH;
        float clickX, clickY;  // window points, y down
        bool inside;
        float surfaceX, surfaceY;  // surface points, y up
    } cases[] = {
        {1280, 720, 0, 0, true, 0, 720},          // the start size: 1 to 1, y flipped
        {1280, 720, 640, 360, true, 640, 360},
        {2560, 1440, 2560, 1440, true, 1280, 0},  // maximised at twice the size: halved
        {640, 360, 320, 90, true, 640, 540},      // shrunk to half
        {1920, 720, 320, 360, true, 0, 360},      // wider: bars of 320 left and right
        {1920, 720, 960, 0, true, 640, 720},
        {1920, 720, 100, 360, false, 0, 360},     // on the left bar: clamped to the edge
        {1280, 1000, 640, 140, true, 640, 720},   // taller: bars of 140 above and below
        {1280, 1000, 640, 500, true, 640, 360},
        {1280, 1000, 640, 990, false, 640, 0},    // on the bottom bar
        {1000, 1000, 500, 500, true, 640, 360},   // square: scale 1000/1280
    };
    for (const auto& c : cases) {
        const platform::Letterbox box = platform::Letterbox::Fit(surface, platform::Size{c.windowW, c.windowH});
        platform::Vec2 at;
        const bool inside = box.ToSurface(surface, platform::Vec2{c.clickX, c.clickY}, at);
        EXPECT_EQ(inside, c.inside) << c.windowW << "x" << c.windowH << " at " << c.clickX << "," << c.clickY;
        EXPECT_NEAR(at.x, c.surfaceX, 0.01f) << c.windowW << "x" << c.windowH << " at " << c.clickX << "," << c.clickY;
        EXPECT_NEAR(at.y, c.surfaceY, 0.01f) << c.windowW << "x" << c.windowH << " at " << c.clickX << "," << c.clickY;
    }
}

}  // namespace
