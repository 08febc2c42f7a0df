// Real GL through the sdl backend with SDL's offscreen driver: pictures drawn through the game's
// drawing layer are read back pixel by pixel.

#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "platform/Director.h"
#include "platform/Engine.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "platform/RenderTexture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/OffscreenEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The side in pixels of the square window and of each render target. ExpectQuarters also uses it
// as the row length, and its sample points 10 and 30 are the middles of the 20-pixel halves, so
// they must change with it.
constexpr int kSide = 40;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

class GlDrawingTest : public ::testing::Test {
protected:
    // The screen globals are saved before they are overwritten and set before the camera is built.
    // If the engine does not start, the fatal assertion leaves SetUp and GoogleTest skips the test
    // body but still runs TearDown, which resets empty pointers harmlessly and restores the
    // globals.
    void SetUp() override {
        savedWidth = SCREEN_WIDTH;
        savedHeight = SCREEN_HEIGHT;
        savedScale = INVERT_WORLD_SCALE;
        SCREEN_WIDTH = kSide;
        SCREEN_HEIGHT = kSide;
        INVERT_WORLD_SCALE = 1.0f;
        engine = testsupport::StartOffscreenEngine(kSide, kSide, dir.Path());
        ASSERT_NE(engine, nullptr);
        // A 40 x 40 point target shows 4 x 4 world units at zoom 1.
        camera = std::make_unique<GameCamera>();
        graphic = std::make_unique<GameGraphic>();
        graphic->BindCamera(camera.get());
        camera->UpdateCamera();
    }
    // The graphic goes before the camera it is bound to, and the engine goes last. Sprites and
    // targets local to a test body are already destroyed by then, so they end while the engine
    // still exists.
    void TearDown() override {
        graphic.reset();
        camera.reset();
        engine.reset();
        SCREEN_WIDTH = savedWidth;
        SCREEN_HEIGHT = savedHeight;
        INVERT_WORLD_SCALE = savedScale;
    }

    // An 8 x 8 picture in four 4 x 4 quarters: red top left, green top right, blue bottom
    // left, white bottom right (row 0 at the top).
    GameImage* Quarters() {
        // 256 bytes, exactly width times height times 4, because FromPixels refuses any other
        // length.
        std::vector<uint8_t> pixels(8 * 8 * 4);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const Rgb c = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
                // Four bytes per pixel, rows from the top: x = 5, y = 2 starts at byte (2 * 8 + 5)
                // * 4 = 84 and is green.
                uint8_t* p = &pixels[(static_cast<size_t>(y) * 8 + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 255;
            }
        }
        // Each call makes a new image marked as owned by its sprite, so the result goes straight
        // into one GameSprite and is not deleted by the test.
        return GameImage::FromPixels(reinterpret_cast<const char*>(pixels.data()), pixels.size(), 8, 8);
    }

    // The colour of each quarter of a read-back picture (row 0 at the top), sampled at the
    // quarter's middle.
    static void ExpectQuarters(const platform::Image& image, Rgb topLeft, Rgb topRight, Rgb bottomLeft,
                               Rgb bottomRight) {
        // The offsets below assume rows of kSide pixels; another width would sample the wrong
        // places.
        ASSERT_EQ(image.Width(), kSide);
        const struct {
            int x, y;
            Rgb c;
            const char* where;
        } samples[] = {{10, 10, topLeft, "top left"},
                       {30, 10, topRight, "top right"},
                       {10, 30, bottomLeft, "bottom left"},
                       {30, 30, bottomRight, "bottom right"}};
        for (const auto& s : samples) {
            const uint8_t* p = image.Data() + (static_cast<size_t>(s.y) * kSide + s.x) * 4;
            EXPECT_NEAR(p[0], s.c.r, 2) << s.where;
            EXPECT_NEAR(p[1], s.c.g, 2) << s.where;
            EXPECT_NEAR(p[2], s.c.b, 2) << s.where;
            EXPECT_NEAR(p[3], 255, 2) << s.where;
        }
    }

    float savedWidth = 0, savedHeight = 0, savedScale = 1;
    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<GameCamera> camera;
    std::unique_ptr<GameGraphic> graphic;
};

TEST_F(GlDrawingTest, SpriteShowsUprightAndMirrorsWithItsFlip) {
    GameSprite sprite(Quarters());
    // Fills the 4 x 4 unit view, so each quarter of the picture covers 20 x 20 target pixels.
    sprite.size.Set(4.0f, 4.0f);

    struct Case {
        FlipEnum flip;
        Rgb topLeft, topRight, bottomLeft, bottomRight;
    };
    // A horizontal flip swaps the columns and a vertical one the rows; both together move red from
    // top left to bottom right.
    const Case cases[] = {{FLIP_NONE, kRed, kGreen, kBlue, kWhite},
                          {FLIP_HORIZONTAL, kGreen, kRed, kWhite, kBlue},
                          {FLIP_VERTICAL, kBlue, kWhite, kRed, kGreen},
                          {FLIP_BOTH, kWhite, kBlue, kGreen, kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flip));
        // A fresh target for each flip, so no pixels of the previous case can satisfy the checks.
        GameCustomImage target(kSide, kSide);
        ASSERT_NE(target.renderTarget, nullptr);
        sprite.flip = c.flip;
        graphic->PushTarget(&target);
        sprite.Draw(graphic.get());
        graphic->PopTarget();
        platform::Image back;
        ASSERT_TRUE(target.renderTarget->ReadPixels(back));
        ExpectQuarters(back, c.topLeft, c.topRight, c.bottomLeft, c.bottomRight);
    }
}

TEST_F(GlDrawingTest, RenderTargetDrawnWithFlipZeroShowsUpright) {
    GameSprite picture(Quarters());
    picture.size.Set(4.0f, 4.0f);
    // On the heap because the sprite made from it below takes ownership and deletes it; the second
    // target belongs to no sprite and can live on the stack.
    auto* canvas = new GameCustomImage(kSide, kSide);
    graphic->PushTarget(canvas);
    picture.Draw(graphic.get());
    graphic->PopTarget();

    // The canvas, stored upside down, drawn like any picture into a second target.
    GameSprite shown(canvas);
    shown.size.Set(4.0f, 4.0f);
    // GL leaves the result undefined when a texture is sampled while being rendered into, so the
    // canvas needs a separate target.
    GameCustomImage copy(kSide, kSide);
    graphic->PushTarget(&copy);
    shown.Draw(graphic.get());
    graphic->PopTarget();
    platform::Image back;
    ASSERT_TRUE(copy.renderTarget->ReadPixels(back));
    ExpectQuarters(back, kRed, kGreen, kBlue, kWhite);
}

TEST_F(GlDrawingTest, HalfTransparentColourBlendsPremultiplied) {
    GameSprite sprite(Quarters());
    sprite.size.Set(4.0f, 4.0f);
    GameCustomImage target(kSide, kSide);
    // An opaque black start makes the expected sums simple: white at half strength gives 255 * 0.5
    // + 0 * 0.5 = 127.5.
    graphic->PushTarget(&target, GameColor(0.0f, 0.0f, 0.0f, 1.0f));
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.5f));
    sprite.Draw(graphic.get());
    graphic->PopColor();
    graphic->PopTarget();
    platform::Image back;
    ASSERT_TRUE(target.renderTarget->ReadPixels(back));
    // Half of the white quarter over opaque black.
    const uint8_t* p = back.Data() + (static_cast<size_t>(30) * kSide + 30) * 4;
    EXPECT_NEAR(p[0], 128, 3);
    EXPECT_NEAR(p[1], 128, 3);
    // Premultiplied blending gives alpha 0.5 + 1 * (1 - 0.5) = 1. Scaling the source alpha by
    // itself again would give 0.75, about 191, and fail here.
    EXPECT_NEAR(p[3], 255, 2);
}

}  // namespace
