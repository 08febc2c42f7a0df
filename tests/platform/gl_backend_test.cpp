// The sdl backend on SDL's offscreen driver: a real GL ES 2 context (EGL, CPU rendering), no display.
#include "platform/Director.h"
#include "platform/Engine.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "platform/Program.h"
#include "platform/RenderTexture.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Texture.h"
#include "platform/backend/Backend.h"
#include "platform/backend/SdlSyntheticInput.h"

#include "tests/support/TestFiles.h"
#include "tests/support/OffscreenEngine.h"
#include "tests/support/StripQuad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

class GlBackend : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 32;

    void SetUp() override {
        engine = testsupport::StartOffscreenEngine(kWidth, kHeight, dir.Path());
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override { engine.reset(); }

    platform::Renderer& Renderer() { return platform::Director::Get().GetRenderer(); }

    // A rectangle from (x0, y0) to (x1, y1) in points, one colour (premultiplied), optional texture.
    void Rect(float x0, float y0, float x1, float y1, const float colour[4],
              const platform::Texture* texture = nullptr, const platform::Program* program = nullptr) {
        testsupport::DrawQuad(Renderer(), x0, y0, x1, y1, colour, texture, program);
    }

    static const uint8_t* Pixel(const platform::Image& image, int x, int y) {
        return image.Data() + (size_t(y) * size_t(image.Width()) + size_t(x)) * 4;
    }

    static int DifferingBytes(const platform::Image& a, const platform::Image& b) {
        int differing = 0;
        for (size_t k = 0; k < a.DataLength() && k < b.DataLength(); ++k) differing += a.Data()[k] != b.Data()[k];
        return differing;
    }

    // One frame of kept layers: an opaque 4 x 4 backdrop over the screen, five props (each
    // shifted by `sway`, its picture given by `picture`), a translucent haze, then `over` on top
    // (never kept, unless `wholeScene`: then the whole frame is held too, around the layers, as a
    // scene holds its fighters and covers). Gives the screen and the frame's draw calls.
    template <class Picture, class Over>
    platform::Image PropFrame(const platform::Texture* backdrop, const float (&props)[5][2], float sway,
                              Picture picture, Over over, long& calls, bool wholeScene = false) {
        platform::Backend& backend = engine->GetBackend();
        const float white[4] = {1, 1, 1, 1};
        const float haze[4] = {0.1f, 0.05f, 0.2f, 0.35f};
        backend.BeginScreenFrame(kWidth, kHeight);
        const long before = backend.DrawCalls();
        if (wholeScene) Renderer().BeginCachedLayers();
        Renderer().BeginCachedLayers();
        Rect(-4, -4, kWidth + 4, kHeight + 4, white, backdrop);
        for (size_t i = 0; i < 5; ++i) {
            const float x = props[i][0] + sway, y = props[i][1];
            Rect(x, y, x + 6.5f, y + 5.25f, white, picture(i));
        }
        Rect(0, 0, kWidth, kHeight, haze);
        Renderer().EndCachedLayers();
        over();
        if (wholeScene) Renderer().EndCachedLayers();
        platform::Image shot;
        EXPECT_TRUE(backend.ReadScreen(kWidth, kHeight, shot));
        calls = backend.DrawCalls() - before;
        return shot;
    }

    // The opaque backdrop of those frames: sixteen colours.
    static std::shared_ptr<platform::Texture> GradientBackdrop() {
        uint8_t checks[16 * 4];
        for (int i = 0; i < 16; ++i) {
            const uint8_t pixel[4] = {uint8_t(40 + 12 * i), 120, uint8_t(220 - 9 * i), 255};
            std::copy(pixel, pixel + 4, checks + 4 * i);
        }
        return platform::Texture::FromRGBA(4, 4, checks);
    }

    // Sixteen translucent pictures of one pixel each, every one a colour of its own.
    static std::vector<std::shared_ptr<platform::Texture>> OnePixelPictures() {
        std::vector<std::shared_ptr<platform::Texture>> pictures;
        for (int i = 0; i < 16; ++i) {
            const uint8_t pixel[4] = {uint8_t(15 * i), uint8_t(250 - 15 * i), 90, 180};
            pictures.push_back(platform::Texture::FromRGBA(1, 1, pixel));
        }
        return pictures;
    }

    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(GlBackend, FilledQuadOnTheScreenReadsBackUprightFromTheBottomLeft) {
    engine->GetBackend().BeginScreenFrame(kWidth, kHeight);
    const float red[4] = {1, 0, 0, 1};
    Rect(0, 0, 32, 16, red);  // the bottom-left quarter
    platform::Image screen;
    ASSERT_TRUE(engine->GetBackend().ReadScreen(kWidth, kHeight, screen));
    ASSERT_EQ(screen.Width(), kWidth);
    struct Case {
        int x, y;  // image coordinates, row 0 at the top
        uint8_t r;
    };
    const Case cases[] = {{0, 31, 255}, {31, 16, 255}, {5, 20, 255}, {0, 0, 0}, {40, 31, 0}, {63, 0, 0}};
    for (const Case& c : cases) {
        const uint8_t* p = Pixel(screen, c.x, c.y);
        EXPECT_EQ(p[0], c.r) << c.x << "," << c.y;
        EXPECT_EQ(p[1], 0) << c.x << "," << c.y;
        EXPECT_EQ(p[3], 255) << c.x << "," << c.y;
    }
}

// Vertices reach the GPU compact (colour in bytes, coordinates in floats): a translucent colour
// keeps its value within the target's rounding, and a tiled picture's coordinates run past 1.
TEST_F(GlBackend, TranslucentColoursAndRepeatedCoordinatesSurviveTheVertexFormat) {
    engine->GetBackend().BeginScreenFrame(kWidth, kHeight);
    const float tint[4] = {0.2f, 0.4f, 0.1f, 0.5f};  // premultiplied, over black
    Rect(0, 0, 16, 16, tint);
    const uint8_t stripes[8] = {255, 0, 0, 255, 0, 255, 0, 255};  // red, green
    std::shared_ptr<platform::Texture> texture = platform::Texture::FromRGBA(2, 1, stripes);
    ASSERT_NE(texture, nullptr);
    texture->SetParameters(platform::TextureFilter::Nearest, platform::TextureWrap::Repeat);
    // Three repetitions over 12 pixels: red, red, green, green, red, red, ...
    const float positions[] = {32, 0, 0, 44, 0, 0, 32, 16, 0, 44, 16, 0};
    const float texCoords[] = {0, 1, 3, 1, 0, 0, 3, 0};
    platform::StripDraw draw;
    draw.texture = texture.get();
    draw.positions = positions;
    draw.texCoords = texCoords;
    draw.count = 4;
    Renderer().DrawTriangleStrip(draw);
    platform::Image screen;
    ASSERT_TRUE(engine->GetBackend().ReadScreen(kWidth, kHeight, screen));
    const uint8_t* tinted = Pixel(screen, 8, 24);
    EXPECT_NEAR(tinted[0], 51, 1);
    EXPECT_NEAR(tinted[1], 102, 1);
    EXPECT_NEAR(tinted[2], 26, 1);
    const struct {
        int x;
        bool red;
    } cases[] = {{32, true}, {34, false}, {36, true}, {39, false}, {40, true}, {43, false}};
    for (const auto& c : cases) {
        const uint8_t* p = Pixel(screen, c.x, 24);
        EXPECT_EQ(p[0], c.red ? 255 : 0) << c.x;
        EXPECT_EQ(p[1], c.red ? 0 : 255) << c.x;
    }
}

TEST_F(GlBackend, RenderTextureSavesUprightWithStraightAlpha) {
    std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(4, 4);
    ASSERT_NE(target, nullptr);
    target->BeginWithClear(0, 0, 0, 0);
    const float halfGreen[4] = {0, 0.5f, 0, 0.5f};  // premultiplied green at half alpha
    Rect(0, 2, 4, 4, halfGreen);                     // the top half, y up
    target->End();
    ASSERT_TRUE(target->SaveToFile("shots/upright.png"));
    target.reset();
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(testsupport::ReadPngFile(dir.Path() + "shots/upright.png", w, h, rgba));
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 4);
    for (int y = 0; y < 4; ++y) {
        const uint8_t* p = &rgba[size_t(y) * 16];
        if (y < 2) {
            EXPECT_EQ(p[0], 0) << "row " << y;
            EXPECT_NEAR(p[1], 255, 2) << "row " << y << ": straight, not premultiplied";
            EXPECT_NEAR(p[3], 128, 1) << "row " << y;
        } else {
            EXPECT_EQ(p[3], 0) << "row " << y;
        }
    }
}

TEST_F(GlBackend, TexturesArePremultipliedAtUpload) {
    // The same pixel through each way in: raw pixels and a kept image are copied, an image the
    // caller is done with is premultiplied where it lies and left empty.
    const uint8_t straight[4] = {200, 100, 0, 128};
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way == 0 ? "raw pixels" : way == 1 ? "a kept image" : "an image handed over");
        platform::Image image;
        ASSERT_TRUE(image.InitWithRGBA(1, 1, straight));
        std::shared_ptr<platform::Texture> texture =
            way == 0 ? platform::Texture::FromRGBA(1, 1, straight)
            : way == 1 ? platform::Texture::FromImage(image)
                       : platform::Texture::FromImage(std::move(image));
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->Opaque());
        if (way == 2) {
            EXPECT_TRUE(image.IsEmpty());
        } else {
            EXPECT_EQ(image.Data()[0], 200) << "the caller's pixels stay straight";
        }
        std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(2, 2);
        target->BeginWithClear(0, 0, 0, 0);
        const float white[4] = {1, 1, 1, 1};
        Rect(0, 0, 2, 2, white, texture.get());
        target->End();
        platform::Image back;
        ASSERT_TRUE(target->ReadPixels(back));
        const uint8_t* p = Pixel(back, 0, 0);
        // Drawn with ONE, ONE_MINUS_SRC_ALPHA over transparent: a straight upload would read
        // back as (255, 199, 0) here.
        EXPECT_NEAR(p[0], 200, 3);
        EXPECT_NEAR(p[1], 100, 3);
        EXPECT_EQ(p[2], 0);
        EXPECT_NEAR(p[3], 128, 1);
    }
}

// Layers kept between frames (an opaque backdrop, translucent layers over it) must show exactly
// what drawing them again would: while they rest, after one of them moved (drawn again in the
// moved strip's rectangle only), after a texture they sample changed and after they all moved.
TEST_F(GlBackend, KeptLayersShowWhatDrawingThemAgainWould) {
    platform::Backend& backend = engine->GetBackend();
    uint8_t checks[16 * 4];
    for (int i = 0; i < 16; ++i) {
        const bool light = (i % 4 + i / 4) % 2 == 0;
        const uint8_t pixel[4] = {uint8_t(light ? 200 : 30), 90, uint8_t(light ? 40 : 220), 255};
        std::copy(pixel, pixel + 4, checks + 4 * i);
    }
    uint8_t original[16 * 4];
    std::copy(checks, checks + 16 * 4, original);
    std::shared_ptr<platform::Texture> backdrop = platform::Texture::FromRGBA(4, 4, checks);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_TRUE(backdrop->Opaque());
    const uint8_t dots[4 * 4] = {255, 255, 255, 128, 255, 0, 0, 255, 0, 0, 0, 0, 255, 255, 0, 200};
    std::shared_ptr<platform::Texture> spots = platform::Texture::FromRGBA(2, 2, dots);
    ASSERT_NE(spots, nullptr);
    struct Frame {
        const char* what;
        float propX;    // where the one moving layer is
        float shift;    // every layer moved by this much (the camera)
        bool recolour;  // the backdrop's pixels change before this frame
        bool copied;    // the layers are only copied from the kept picture: fewer draw calls
    };
    const Frame frames[] = {
        {"first", 10, 0, false, false},        {"again: kept from now on", 10, 0, false, false},
        {"resting", 10, 0, false, true},       {"a prop moved", 14, 0, false, false},
        {"resting again", 14, 0, false, true}, {"the backdrop changed", 14, 0, true, false},
        {"the camera moved", 14, 3, false, false}, {"resting after it", 14, 3, false, false},
        {"and resting", 14, 3, false, true},
    };
    const float haze[4] = {0.1f, 0.05f, 0.2f, 0.35f};
    const float prop[4] = {0.5f, 0.0f, 0.0f, 0.5f};
    const float fighter[4] = {0.0f, 0.6f, 0.0f, 0.6f};
    auto draw = [&](const Frame& frame, long& calls) {
        backend.BeginScreenFrame(kWidth, kHeight);
        const long before = backend.DrawCalls();
        const float white[4] = {1, 1, 1, 1};
        Renderer().BeginCachedLayers();
        Rect(-8 + frame.shift, -8, kWidth + 8 + frame.shift, kHeight + 8, white, backdrop.get());
        Rect(frame.propX + frame.shift, 4, frame.propX + 9.5f + frame.shift, 13.25f, prop, spots.get());
        Rect(3 + frame.shift, 2, 60 + frame.shift, 30, haze);
        Renderer().EndCachedLayers();
        Rect(20, 10, 30, 20, fighter);  // over the layers, never kept
        platform::Image shot;
        EXPECT_TRUE(backend.ReadScreen(kWidth, kHeight, shot));
        calls = backend.DrawCalls() - before;
        return shot;
    };
    auto recolour = [&](uint8_t red) {
        for (int i = 0; i < 16; ++i) checks[4 * i] = uint8_t(red + i);
        ASSERT_TRUE(backdrop->Update(0, 0, 4, 4, checks));
    };
    std::vector<platform::Image> kept;
    std::vector<long> keptCalls;
    backend.SetLayerCaching(true);
    for (const Frame& frame : frames) {
        if (frame.recolour) recolour(100);
        long calls = 0;
        kept.push_back(draw(frame, calls));
        keptCalls.push_back(calls);
    }
    backend.SetLayerCaching(false);
    ASSERT_TRUE(backdrop->Update(0, 0, 4, 4, original));
    for (size_t i = 0; i < std::size(frames); ++i) {
        if (frames[i].recolour) recolour(100);
        long calls = 0;
        const platform::Image drawn = draw(frames[i], calls);
        ASSERT_EQ(drawn.Width(), kept[i].Width());
        EXPECT_EQ(DifferingBytes(drawn, kept[i]), 0) << frames[i].what;
        if (frames[i].copied) {
            EXPECT_LT(keptCalls[i], calls) << frames[i].what;
        }
    }
}

// A prop that shows a picture of the game's own (a face drawn into its own target) stays where it
// is while that picture is drawn again: the kept layers show the new picture there, as drawing
// them again would, inside a kept scene too.
TEST_F(GlBackend, KeptLayersShowAPictureDrawnAgainUnderAPropThatDidNotMove) {
    platform::Backend& backend = engine->GetBackend();
    std::shared_ptr<platform::Texture> backdrop = GradientBackdrop();
    std::shared_ptr<platform::RenderTexture> face = platform::RenderTexture::Create(4, 4);
    ASSERT_TRUE(backdrop && face);
    const uint8_t leafPixel[4] = {200, 60, 40, 220};
    std::shared_ptr<platform::Texture> leaf = platform::Texture::FromRGBA(1, 1, leafPixel);
    ASSERT_NE(leaf, nullptr);
    const float props[5][2] = {{2, 2}, {54, 3}, {28, 12}, {3, 23}, {52, 22}};
    // The face's colour by frame: resting, drawn again in another colour, resting again.
    const float faces[][4] = {{0.5f, 0, 0, 0.5f}, {0.5f, 0, 0, 0.5f}, {0.5f, 0, 0, 0.5f}, {0.5f, 0, 0, 0.5f},
                              {0, 0.4f, 0.4f, 0.8f}, {0, 0.4f, 0.4f, 0.8f}, {0, 0.4f, 0.4f, 0.8f},
                              {0.2f, 0.2f, 0, 0.3f}};
    const float fighter[4] = {0.0f, 0.6f, 0.0f, 0.6f};
    // The face is drawn again when its colour changes, as the game draws its faces.
    const float* shown = nullptr;
    auto draw = [&](const float (&colour)[4], bool wholeScene, long& calls) {
        if (shown == nullptr || !std::equal(colour, colour + 4, shown)) {
            face->BeginWithClear(0, 0, 0, 0);
            Rect(0, 0, 4, 4, colour);
            face->End();
            shown = colour;
        }
        return PropFrame(
            backdrop.get(), props, 0.0f, [&](size_t i) { return i == 2 ? face->GetTexture().get() : leaf.get(); },
            [&] { Rect(40, 4, 50, 14, fighter); }, calls, wholeScene);
    };
    for (const bool wholeScene : {false, true}) {
        std::vector<platform::Image> kept;
        std::vector<long> keptCalls;
        backend.SetLayerCaching(true);
        shown = nullptr;
        for (const auto& colour : faces) {
            long calls = 0;
            kept.push_back(draw(colour, wholeScene, calls));
            keptCalls.push_back(calls);
        }
        backend.SetLayerCaching(false);
        shown = nullptr;
        for (size_t i = 0; i < std::size(faces); ++i) {
            long calls = 0;
            const platform::Image drawn = draw(faces[i], wholeScene, calls);
            ASSERT_EQ(drawn.DataLength(), kept[i].DataLength());
            EXPECT_EQ(DifferingBytes(drawn, kept[i]), 0) << "frame " << i << (wholeScene ? " in a kept scene" : "");
            if (i == 3 || i == 6) {
                EXPECT_LT(keptCalls[i], calls) << "frame " << i << " shows the layers from their copy";
            }
        }
    }
}

// Props swaying all over the kept layers are drawn again in a few joined rectangles, each with
// only the strips that reach into it: the same pixels as drawing the layers again, in not many
// more draw calls than that (a pass per prop made a frame of scattered props cost several times).
TEST_F(GlBackend, ScatteredMovedPropsAreDrawnAgainInFewPasses) {
    platform::Backend& backend = engine->GetBackend();
    std::shared_ptr<platform::Texture> backdrop = GradientBackdrop();
    const uint8_t red[4] = {255, 40, 40, 200};
    const uint8_t blue[4] = {40, 40, 255, 160};
    std::shared_ptr<platform::Texture> leaf = platform::Texture::FromRGBA(1, 1, red);
    std::shared_ptr<platform::Texture> flower = platform::Texture::FromRGBA(1, 1, blue);
    ASSERT_TRUE(backdrop && leaf && flower);
    ASSERT_TRUE(backdrop->Opaque());
    // Props near the corners and the middle, each of its own picture in turn.
    const float props[5][2] = {{2, 2}, {54, 3}, {28, 12}, {3, 23}, {52, 22}};
    const float fighter[4] = {0.0f, 0.6f, 0.0f, 0.6f};
    auto draw = [&](float sway, long& calls) {
        return PropFrame(
            backdrop.get(), props, sway, [&](size_t i) { return i % 2 == 0 ? leaf.get() : flower.get(); },
            [&] { Rect(20, 10, 30, 20, fighter); }, calls);
    };
    const struct {
        const char* what;
        float sway;
        bool swayed;  // the props moved since the frame before: drawn again in their rectangles
    } frames[] = {
        {"first", 0, false}, {"again: kept", 0, false}, {"resting", 0, false},
        {"every prop swayed", 1.5f, true}, {"and back", 0.25f, true}, {"resting after", 0.25f, false},
    };
    std::vector<platform::Image> kept;
    std::vector<long> keptCalls;
    backend.SetLayerCaching(true);
    for (const auto& frame : frames) {
        long calls = 0;
        kept.push_back(draw(frame.sway, calls));
        keptCalls.push_back(calls);
    }
    backend.SetLayerCaching(false);
    for (size_t i = 0; i < std::size(frames); ++i) {
        long calls = 0;
        const platform::Image drawn = draw(frames[i].sway, calls);
        ASSERT_EQ(drawn.DataLength(), kept[i].DataLength());
        EXPECT_EQ(DifferingBytes(drawn, kept[i]), 0) << frames[i].what;
        if (frames[i].swayed) {
            EXPECT_LE(keptCalls[i], 2 * calls) << frames[i].what << ": " << keptCalls[i] << " against " << calls;
        }
    }
}

// A frame that draws many calls besides its kept layers stays under 20: the passes that would take
// it past are given up and the layers drawn as usual, with the same pixels.
TEST_F(GlBackend, KeptLayersGiveUpPassesThatWouldTakeABusyFrameOverItsCalls) {
    platform::Backend& backend = engine->GetBackend();
    std::shared_ptr<platform::Texture> backdrop = GradientBackdrop();
    ASSERT_NE(backdrop, nullptr);
    // Pictures of one pixel each, in turn under the layers' props and in a pile over the layers
    // (overlapping, so each is a call of its own).
    const std::vector<std::shared_ptr<platform::Texture>> pictures = OnePixelPictures();
    for (const auto& picture : pictures) ASSERT_NE(picture, nullptr);
    const float props[5][2] = {{2, 2}, {10, 3}, {44, 24}, {50, 21}, {56, 25}};  // two clusters
    const float white[4] = {1, 1, 1, 1};
    auto draw = [&](float sway, long& calls, bool wholeScene) {
        return PropFrame(
            backdrop.get(), props, sway, [&](size_t i) { return pictures[i % 3].get(); },
            [&] {
                for (int i = 4; i < 16; ++i) Rect(10 + i, 8, 30 + i, 20, white, pictures[size_t(i)].get());
            },
            calls, wholeScene);
    };
    const float sways[] = {0, 0, 0, 1.5f, 0.25f, 2.0f, 2.0f, 2.0f};
    // The layers alone, and held inside a kept scene whose passes draw calls of their own; each
    // in a held frame too.
    for (const bool heldFrames : {false, true}) {
        backend.SetFrameHolding(heldFrames);
        for (const bool wholeScene : {false, true}) {
            const std::string how =
                std::string(wholeScene ? " in a kept scene" : "") + (heldFrames ? " (held frames)" : "");
            std::vector<platform::Image> kept;
            backend.SetLayerCaching(true);
            for (size_t i = 0; i < std::size(sways); ++i) {
                long calls = 0;
                kept.push_back(draw(sways[i], calls, wholeScene));
                EXPECT_LT(calls, 20) << "frame " << i << how;
            }
            backend.SetLayerCaching(false);
            for (size_t i = 0; i < std::size(sways); ++i) {
                long calls = 0;
                const platform::Image drawn = draw(sways[i], calls, wholeScene);
                ASSERT_EQ(drawn.DataLength(), kept[i].DataLength());
                EXPECT_EQ(DifferingBytes(drawn, kept[i]), 0) << "frame " << i << how;
            }
        }
    }
    backend.SetFrameHolding(true);
}

// A scene that something flushes in the middle of (a translucent fighter drawn through a picture
// of its own) is drawn as usual around its kept layers, and a frame over it may draw more than the
// one before (a panel coming over the fight): the layers keep calls in hand for it, and no frame
// reaches 20. Every frame is still the picture drawn without kept pictures.
TEST_F(GlBackend, KeptLayersInAFlushedSceneKeepCallsInHandForAFrameThatDrawsMore) {
    platform::Backend& backend = engine->GetBackend();
    std::shared_ptr<platform::Texture> backdrop = GradientBackdrop();
    std::shared_ptr<platform::RenderTexture> fighterPicture = platform::RenderTexture::Create(8, 8);
    ASSERT_TRUE(backdrop && fighterPicture);
    const std::vector<std::shared_ptr<platform::Texture>> pictures = OnePixelPictures();
    for (const auto& picture : pictures) ASSERT_NE(picture, nullptr);
    const float props[5][2] = {{2, 2}, {10, 3}, {44, 24}, {50, 21}, {56, 25}};  // two clusters
    const float white[4] = {1, 1, 1, 1};
    const float fighter[4] = {0.0f, 0.5f, 0.0f, 0.5f};
    // The props rest, then sway to and fro; from frame 7 on a panel of three more pictures comes
    // over it all. Over a lighter pile the layers are still kept.
    auto draw = [&](size_t frame, size_t steady, long& calls) {
        const size_t pile = frame < 7 ? steady : steady + 3;
        const float sway = frame < 3 ? 0.0f : 0.25f * float(1 + frame % 2);
        return PropFrame(
            backdrop.get(), props, sway, [&](size_t i) { return pictures[i % 3].get(); },
            [&] {
                fighterPicture->BeginWithClear(0, 0, 0, 0);
                Rect(0, 0, 8, 8, fighter);
                fighterPicture->End();
                for (size_t i = 0; i < pile; ++i) {
                    const float x = 10 + float(i);
                    Rect(x, 8, x + 20, 20, white, pictures[4 + i].get());
                }
            },
            calls, true);
    };
    const size_t frames = 10;
    for (const size_t steady : {4, 6}) {
        std::vector<platform::Image> kept;
        std::vector<long> keptCalls;
        backend.SetLayerCaching(true);
        for (size_t i = 0; i < frames; ++i) {
            long calls = 0;
            kept.push_back(draw(i, steady, calls));
            keptCalls.push_back(calls);
            EXPECT_LT(calls, 20) << "frame " << i << " over " << steady;
        }
        backend.SetLayerCaching(false);
        for (size_t i = 0; i < frames; ++i) {
            long calls = 0;
            const platform::Image drawn = draw(i, steady, calls);
            ASSERT_EQ(drawn.DataLength(), kept[i].DataLength());
            EXPECT_EQ(DifferingBytes(drawn, kept[i]), 0) << "frame " << i << " over " << steady;
            // The third resting frame shows the layers as their one copy.
            if (steady == 4 && i == 2) {
                EXPECT_LT(keptCalls[i], calls) << "the lighter frame keeps its layers";
            }
        }
    }
}

// The whole scene held around its kept layers, as a fight holds its fighters and the frame fixed
// to the screen over them: fighters moving, coming and going, props swaying under them, the frame
// changing colour. Every frame is the picture drawn without kept pictures, to the byte; where only
// fighters moved under the frame, the frame is not filled again over the whole screen.
TEST_F(GlBackend, AKeptSceneDrawsAgainOnlyWhereSomethingMovedUnderItsCover) {
    platform::Backend& backend = engine->GetBackend();
    std::shared_ptr<platform::Texture> backdrop = GradientBackdrop();
    const uint8_t leafPixel[4] = {200, 60, 40, 220};
    std::shared_ptr<platform::Texture> leaf = platform::Texture::FromRGBA(1, 1, leafPixel);
    // The frame: translucent edges round a clear middle.
    uint8_t frame[8 * 4 * 4] = {};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (x != 0 && x != 7 && y != 0 && y != 3) continue;
            const uint8_t edge[4] = {uint8_t(30 * x), 70, uint8_t(200 - 20 * y), 160};
            std::copy(edge, edge + 4, frame + 4 * (y * 8 + x));
        }
    }
    std::shared_ptr<platform::Texture> cover = platform::Texture::FromRGBA(8, 4, frame);
    ASSERT_TRUE(backdrop && leaf && cover);
    const float props[5][2] = {{2, 2}, {54, 3}, {28, 12}, {3, 23}, {52, 22}};
    struct Frame {
        const char* what;
        float sway;      // the props
        float fighterX;  // the one fighter always there
        bool second;     // a second fighter, over the first
        float flash;     // the frame's colour: 1 as usual, less while it flashes
        bool lessFill;   // only a fighter moved since a kept frame: drawn again in its rectangle
    };
    const Frame frames[] = {
        {"first", 0, 20, false, 1, false},
        {"again: the layers kept", 0, 20, false, 1, false},
        {"again: the scene kept around them", 0, 20, false, 1, false},
        {"resting", 0, 20, false, 1, true},
        {"the fighter moved", 0, 26, false, 1, true},
        {"and again", 0, 31.5f, false, 1, true},
        {"a second fighter came", 0, 31.5f, true, 1, true},
        {"it went", 0, 31.5f, false, 1, true},
        {"the props swayed and the fighter moved", 1.5f, 24, false, 1, false},
        {"the frame flashed", 1.5f, 24, false, 0.4f, false},
        {"and stopped", 1.5f, 24, false, 1, false},
        {"resting after", 1.5f, 24, false, 1, false},
        {"and resting", 1.5f, 24, false, 1, true},
    };
    const float fighter[4] = {0.0f, 0.6f, 0.0f, 0.6f};
    const float other[4] = {0.5f, 0.1f, 0.0f, 0.8f};
    auto draw = [&](const Frame& f, double& drawn) {
        const double before = backend.DrawnPixels();
        long calls = 0;
        platform::Image shot = PropFrame(
            backdrop.get(), props, f.sway, [&](size_t) { return leaf.get(); },
            [&] {
                Rect(f.fighterX, 10, f.fighterX + 10, 20, fighter);
                if (f.second) Rect(f.fighterX + 4, 6, f.fighterX + 12, 16, other);
                const float tint[4] = {1, f.flash, f.flash, 1};
                Rect(0, 0, kWidth, kHeight, tint, cover.get());
            },
            calls, true);
        EXPECT_LT(calls, 20) << f.what;
        drawn = backend.DrawnPixels() - before;
        return shot;
    };
    backend.CountPixels(true);
    // The scene in a picture of its own (as in a window), and held by the frame on a screen that
    // keeps its pixels.
    for (const bool heldFrames : {false, true}) {
        backend.SetFrameHolding(heldFrames);
        const char* how = heldFrames ? " (held frames)" : "";
        std::vector<platform::Image> kept;
        std::vector<double> keptFill;
        backend.SetLayerCaching(true);
        for (const Frame& f : frames) {
            double drawn = 0.0;
            kept.push_back(draw(f, drawn));
            keptFill.push_back(drawn);
        }
        backend.SetLayerCaching(false);
        for (size_t i = 0; i < std::size(frames); ++i) {
            double drawn = 0.0;
            const platform::Image usual = draw(frames[i], drawn);
            ASSERT_EQ(usual.DataLength(), kept[i].DataLength());
            EXPECT_EQ(DifferingBytes(usual, kept[i]), 0) << frames[i].what << how;
            // The kept frame copies the screen once (or not at all); drawn as usual the frame alone
            // fills it again.
            if (frames[i].lessFill) {
                EXPECT_LT(keptFill[i], drawn - 0.5 * kWidth * kHeight) << frames[i].what << how;
            }
        }
    }
    backend.SetFrameHolding(true);
    backend.CountPixels(false);
}

// The offscreen screen keeps its pixels from one presented frame to the next, so a whole frame
// (the kept scene, a health bar and an icon over it) is held too, with the screen as its kept
// picture: a frame the same as the one before draws nothing, one where a fighter moved or the bar
// shrank draws those rectangles alone, and a frame the screen did not keep (something flushed in
// its middle, or it had no opaque cover to begin with) is drawn whole, as is the frame after it.
// Every frame, presented and read back, is the picture drawn without kept pictures, to the byte.
TEST_F(GlBackend, AHeldFrameDrawsOnTheScreenOnlyWhatChangedSinceTheFrameBefore) {
    platform::Backend& backend = engine->GetBackend();
    std::shared_ptr<platform::Texture> backdrop = GradientBackdrop();
    const uint8_t leafPixel[4] = {200, 60, 40, 220};
    std::shared_ptr<platform::Texture> leaf = platform::Texture::FromRGBA(1, 1, leafPixel);
    std::shared_ptr<platform::RenderTexture> face = platform::RenderTexture::Create(4, 4);
    ASSERT_TRUE(backdrop && leaf && face);
    const float props[5][2] = {{2, 2}, {54, 3}, {28, 12}, {3, 23}, {52, 22}};
    enum class Fill { Any, None, Less, Whole };
    struct Frame {
        const char* what;
        float fighterX;
        float bar;        // the health bar's length
        float faceRed;    // the icon's picture, drawn again before the frame when this changes
        bool midFlush;    // the icon's picture drawn again in the middle of the frame
        bool cover;       // the scene with its opaque backdrop under it all
        Fill fill;
    };
    const Frame frames[] = {
        {"first", 20, 30, 0.5f, false, true, Fill::Whole},
        {"again: the layers kept", 20, 30, 0.5f, false, true, Fill::Any},
        {"and again", 20, 30, 0.5f, false, true, Fill::Any},
        {"resting: nothing drawn", 20, 30, 0.5f, false, true, Fill::None},
        {"the fighter moved", 26, 30, 0.5f, false, true, Fill::Less},
        {"the bar shrank", 26, 24, 0.5f, false, true, Fill::Less},
        {"resting again", 26, 24, 0.5f, false, true, Fill::None},
        {"the icon's picture drawn again before the frame", 26, 24, 0.9f, false, true, Fill::Less},
        {"and resting", 26, 24, 0.9f, false, true, Fill::None},
        {"the icon's picture drawn again in the middle of the frame", 26, 24, 0.2f, true, true, Fill::Whole},
        {"after it: drawn whole", 26, 24, 0.2f, false, true, Fill::Whole},
        {"resting after it", 26, 24, 0.2f, false, true, Fill::None},
        {"no opaque cover: cleared and drawn as usual", 26, 24, 0.2f, false, false, Fill::Any},
        {"the cover back: drawn whole", 26, 24, 0.2f, false, true, Fill::Whole},
    };
    const float fighter[4] = {0.0f, 0.6f, 0.0f, 0.6f};
    const float barColour[4] = {0.5f, 0.05f, 0.05f, 0.7f};
    const float white[4] = {1, 1, 1, 1};
    float shownRed = -1.0f;
    auto drawFace = [&](float red) {
        face->BeginWithClear(0, 0, 0, 0);
        const float colour[4] = {red * 0.8f, 0.1f, 0.1f, 0.8f};
        Rect(0, 0, 4, 4, colour);
        face->End();
        shownRed = red;
    };
    auto draw = [&](const Frame& f, long& calls, double& drawn) {
        if (!f.midFlush && f.faceRed != shownRed) drawFace(f.faceRed);
        const double pixels = backend.DrawnPixels();
        backend.BeginScreenFrame(kWidth, kHeight);
        const long before = backend.DrawCalls();
        if (f.cover) {
            Renderer().BeginCachedLayers();
            Renderer().BeginCachedLayers();
            Rect(-4, -4, kWidth + 4, kHeight + 4, white, backdrop.get());
            for (const auto& prop : props) Rect(prop[0], prop[1], prop[0] + 6.5f, prop[1] + 5.25f, white, leaf.get());
            Renderer().EndCachedLayers();
            Rect(f.fighterX, 10, f.fighterX + 10, 20, fighter);
            Renderer().EndCachedLayers();
        } else {
            Rect(f.fighterX, 10, f.fighterX + 10, 20, fighter);
        }
        if (f.midFlush) drawFace(f.faceRed);
        Rect(2, 27, 2 + f.bar, 30, barColour);
        Rect(56, 25, 62, 31, white, face->GetTexture().get());
        backend.Present();
        calls = backend.DrawCalls() - before;
        drawn = backend.DrawnPixels() - pixels;
        platform::Image shot;
        EXPECT_TRUE(backend.ReadScreen(kWidth, kHeight, shot));
        return shot;
    };
    backend.CountPixels(true);
    std::vector<platform::Image> kept;
    std::vector<long> keptCalls;
    std::vector<double> keptFill;
    backend.SetLayerCaching(true);
    for (const Frame& f : frames) {
        long calls = 0;
        double drawn = 0.0;
        kept.push_back(draw(f, calls, drawn));
        keptCalls.push_back(calls);
        keptFill.push_back(drawn);
        EXPECT_LT(calls, 20) << f.what;
    }
    backend.SetLayerCaching(false);
    shownRed = -1.0f;
    const double screen = double(kWidth) * kHeight;
    for (size_t i = 0; i < std::size(frames); ++i) {
        const Frame& f = frames[i];
        long calls = 0;
        double drawn = 0.0;
        const platform::Image usual = draw(f, calls, drawn);
        ASSERT_EQ(usual.DataLength(), kept[i].DataLength());
        EXPECT_EQ(DifferingBytes(usual, kept[i]), 0) << f.what;
        if (f.fill == Fill::None) {
            EXPECT_EQ(keptCalls[i], 0) << f.what;
            EXPECT_EQ(keptFill[i], 0.0) << f.what;
        } else if (f.fill == Fill::Less) {
            EXPECT_GT(keptFill[i], 0.0) << f.what;
            EXPECT_LT(keptFill[i], 0.5 * screen) << f.what;
        } else if (f.fill == Fill::Whole) {
            EXPECT_GE(keptFill[i], screen) << f.what;
        }
    }
    backend.CountPixels(false);
}

TEST_F(GlBackend, ShaderErrorsAreReportedAndDrawNothing) {
    std::shared_ptr<platform::Program> broken =
        platform::Program::Create(platform::Program::StandardVertexSource(), "this is not a shader");
    EXPECT_FALSE(broken->IsValid());
    EXPECT_NE(broken->ErrorLog().find("fragment"), std::string::npos) << broken->ErrorLog();
    std::shared_ptr<platform::Program> unlinked =
        platform::Program::Create(platform::Program::StandardVertexSource(),
                                  "varying vec3 v_colour;\nvoid main() { gl_FragColor = vec4(v_colour, 1.0); }");
    EXPECT_FALSE(unlinked->IsValid()) << "varying type differs from the vertex stage";

    std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(2, 2);
    target->BeginWithClear(0, 0, 0, 0);
    const float white[4] = {1, 1, 1, 1};
    Rect(0, 0, 2, 2, white, nullptr, broken.get());
    target->End();
    platform::Image back;
    ASSERT_TRUE(target->ReadPixels(back));
    EXPECT_EQ(Pixel(back, 0, 0)[3], 0);
}

TEST_F(GlBackend, FloatAndVec2UniformsReachTheShaderAndSurviveARebuild) {
    const std::string fragment =
        "varying vec4 v_colour;\n"
        "varying vec2 v_texCoord;\n"
        "uniform sampler2D u_texture;\n"
        "uniform float level;\n"
        "uniform vec2 resolution;\n"
        "void main() { gl_FragColor = vec4(level, resolution.x, resolution.y, 1.0); }\n";
    std::shared_ptr<platform::Program> program =
        platform::Program::Create(platform::Program::StandardVertexSource(), fragment);
    ASSERT_TRUE(program->IsValid()) << program->ErrorLog();
    program->State().SetUniformFloat("level", 0.5f);
    program->State().SetUniformVec2("resolution", 0.25f, 1.0f);
    program->State().SetUniformFloat("notInTheShader", 3.0f);  // ignored

    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            ASSERT_TRUE(program->Rebuild(platform::Program::StandardVertexSource(), fragment));
        }
        std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(2, 2);
        target->BeginWithClear(0, 0, 0, 0);
        const float white[4] = {1, 1, 1, 1};
        Rect(0, 0, 2, 2, white, nullptr, program.get());
        target->End();
        platform::Image back;
        ASSERT_TRUE(target->ReadPixels(back));
        const uint8_t* p = Pixel(back, 1, 1);
        EXPECT_NEAR(p[0], 128, 2) << "pass " << pass;
        EXPECT_NEAR(p[1], 64, 2) << "pass " << pass;
        EXPECT_EQ(p[2], 255) << "pass " << pass;
    }
}

// Logs touches as "kind id@x,y".
class TouchLog : public platform::Layer {
public:
    std::vector<std::string> log;
    bool Init() override {
        EnableTouches();
        EnableKeyboard();
        return true;
    }
    void Add(const char* kind, const std::vector<platform::Touch>& touches) {
        for (const platform::Touch& t : touches) {
            std::ostringstream out;
            out << kind << " " << t.id << "@" << t.location.x << "," << t.location.y;
            log.push_back(out.str());
        }
    }
    void OnTouchesBegan(const std::vector<platform::Touch>& t) override { Add("began", t); }
    void OnTouchesMoved(const std::vector<platform::Touch>& t) override { Add("moved", t); }
    void OnTouchesEnded(const std::vector<platform::Touch>& t) override { Add("ended", t); }
    void OnKeyPressed(int code) override { log.push_back("key " + std::to_string(code)); }
};

TEST_F(GlBackend, MouseAndFingersBecomeTouchesInPointsFromTheBottomLeft) {
    auto layer = std::make_unique<TouchLog>();
    TouchLog* log = layer.get();
    platform::Director::Get().RunWithScene(std::make_unique<platform::Scene>(std::move(layer)));
    using Input = platform::SdlSyntheticInput;
    Input::MouseButton(true, 10, 5);
    Input::MouseMotion(12, 0);
    Input::MouseButton(false, 12, 31);
    Input::Finger(0, 900, 0.25f, 0.5f);
    Input::Finger(0, 901, 0.5f, 0.0f);
    Input::Finger(0, 902, 1.0f, 1.0f);
    Input::Finger(0, 903, 0.5f, 0.5f);  // a fourth finger is not followed
    Input::Finger(1, 903, 0.5f, 0.5f);
    Input::Finger(2, 900, 0.25f, 0.75f);
    Input::Finger(0, 904, 0.0f, 0.0f);  // takes the freed id 0
    Input::Key(true, Input::EscapeKeyCode());
    ASSERT_TRUE(engine->RunFrame());
    EXPECT_EQ(log->log, (std::vector<std::string>{"began 0@10,27", "moved 0@12,32", "ended 0@12,1",
                                                  "began 0@16,16", "began 1@32,32", "began 2@64,0",
                                                  "ended 0@16,8", "began 0@0,32", "key " + std::to_string(Input::EscapeKeyCode())}));
}

}  // namespace
