#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "graphics_test_support.h"
#include "platform/Program.h"
#include "platform/RenderTexture.h"
#include "platform/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using graphics_test::Gradient;
using graphics_test::GraphicsWorld;
using graphics_test::Solid;

class ImageTest : public GraphicsWorld {
protected:
    // Writes the image list and the pictures it names (each `side` pixels square).
    void WriteImageList(const std::string& text) {
        WriteText("GameData/Graphic/image_data.dat", text);
    }
    void WriteText(const std::string& relative, const std::string& text) {
        platform::FileSystem::MakeDirectories(platform::FileSystem::DirectoryOf(assets.Path() + relative));
        std::ofstream out(assets.Path() + relative, std::ios::binary);
        out << text;
    }
    void Draw(GameImage* image) {
        graphic.drawing.Draw(image, b2Vec2(0, 0), 1.0f, 1.0f, 0.0f, b2Vec2(0, 0), 0.0f, FLIP_NONE);
    }
};

TEST_F(ImageTest, ListedPicturesAreLazyWithTheListedSizesAndMissingFilesAreSkipped) {
    WritePicture("game_images/first", 4, 4, Solid(4, 4, 1, 2, 3, 255));
    WritePicture("game_images/wide", 8, 8, Solid(8, 8, 1, 2, 3, 255));
    // The quad uses the listed size, not the file's; "gone" has no file; CRLF endings and an
    // empty line are tolerated.
    WriteImageList("game_images/first 4 4\r\ngame_images/gone 16 16\n\ngame_images/wide 512 256\n");
    GameImageManager manager;
    manager.LoadAllImageInfo();

    ASSERT_EQ(manager.images.size(), 2u);
    GameImage* wide = manager.images[1];
    EXPECT_EQ(wide->name, "game_images/wide");
    EXPECT_EQ(wide->pixelWidth, 512);
    EXPECT_EQ(wide->pixelHeight, 256);
    EXPECT_FLOAT_EQ(wide->worldSize.x, 51.2f);
    EXPECT_FLOAT_EQ(wide->worldSize.y, 25.6f);
    EXPECT_TRUE(wide->lazy);
    EXPECT_TRUE(wide->restoreOrder);
    EXPECT_FALSE(wide->HasTexture());
    EXPECT_EQ(wide->path, "GameData/Graphic/game_images/wide.png");

    EXPECT_EQ(manager.defaultImage, manager.images[0]);
    EXPECT_EQ(manager.FindImage("game_images/wide"), wide);
    // Unknown and unlisted names give the first listed image.
    EXPECT_EQ(manager.FindImage("game_images/gone"), manager.images[0]);
    EXPECT_EQ(manager.FindImage("game_images/wid"), manager.images[0]);
    EXPECT_EQ(manager.FindLastImage("game_images/gone"), nullptr);
}

TEST_F(ImageTest, MissingListGivesNoImagesButLookupsGetTheBuiltInFallback) {
    GameImageManager manager;
    EXPECT_EQ(manager.FindImage("anything"), manager.fallback);
    manager.LoadAllImageInfo();
    manager.LoadPreloadList();
    EXPECT_TRUE(manager.images.empty());
    EXPECT_EQ(manager.defaultImage, nullptr);
    GameImage* found = manager.FindImage("anything");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, manager.fallback);
    EXPECT_EQ(manager.FindImage(nullptr), manager.fallback);
    // Drawn, it gets the stand-in texture without looking for a file.
    EXPECT_FALSE(found->LoadImage(found->path.c_str(), false, false));
    EXPECT_TRUE(found->HasTexture());
    EXPECT_TRUE(manager.preloadNames.empty());
}

TEST_F(ImageTest, DamagedListSizesAreBoundedAndNotDrawn) {
    WritePicture("a", 4, 4, Solid(4, 4, 1, 2, 3, 255));
    WriteImageList("a 99999999999999999999 -5\na\n");
    GameImageManager manager;
    manager.LoadAllImageInfo();
    ASSERT_EQ(manager.images.size(), 2u);
    EXPECT_EQ(manager.images[0]->pixelWidth, 16384);
    EXPECT_EQ(manager.images[0]->pixelHeight, 0);
    EXPECT_EQ(manager.images[1]->pixelWidth, 0);
    // A picture without a size has nothing to draw.
    Draw(manager.images[1]);
    EXPECT_TRUE(Strips().empty());
}

TEST_F(ImageTest, FirstDrawLoadsTheSwappedPictureInItsRestoredOrder) {
    const std::vector<uint8_t> original = Gradient(300, 300);  // above the swap threshold
    const std::string path = WritePicture("big", 300, 300, original, true);
    GameImage image(path.c_str(), "big", true, true);
    ASSERT_TRUE(image.HasTexture());
    EXPECT_EQ(image.pixelWidth, 300);
    ASSERT_EQ(image.pixelBytes, static_cast<int>(original.size()));
    EXPECT_TRUE(std::equal(original.begin(), original.end(), image.pixels));

    // Restoring a second time gives the stored order again.
    GameImage stored(path.c_str(), "big", false, true);
    std::vector<uint8_t> twice(stored.pixels, stored.pixels + stored.pixelBytes);
    PixelBlockSwap::Apply(twice.data(), twice.size(), 300, 300);
    PixelBlockSwap::Apply(twice.data(), twice.size(), 300, 300);
    EXPECT_TRUE(std::equal(twice.begin(), twice.end(), stored.pixels));
    EXPECT_FALSE(std::equal(original.begin(), original.end(), stored.pixels));
}

TEST_F(ImageTest, IdleTextureGoesOnTheTenthUpdateAfterItsLastDraw) {
    WritePicture("lazy", 4, 4, Solid(4, 4, 9, 9, 9, 255));
    WritePicture("busy", 4, 4, Solid(4, 4, 9, 9, 9, 255));
    WritePicture("preloaded", 4, 4, Solid(4, 4, 9, 9, 9, 255));
    WriteImageList("lazy 4 4\nbusy 4 4\npreloaded 4 4\n");
    GameImageManager manager;
    manager.LoadAllImageInfo();
    GameImage* lazy = manager.FindImage("lazy");
    GameImage* busy = manager.FindImage("busy");
    GameImage* preloaded = manager.FindImage("preloaded");
    ASSERT_TRUE(preloaded->LoadImage(preloaded->path.c_str(), true, false));

    Draw(lazy);
    ASSERT_TRUE(lazy->HasTexture());
    for (int update = 1; update <= 10; ++update) {
        Draw(busy);
        manager.ReleaseIdleImages();
        EXPECT_EQ(lazy->HasTexture(), update < 10) << "update " << update;
        EXPECT_TRUE(busy->HasTexture()) << "update " << update;
    }
    // Loaded but never drawn: only the step from 1 to 0 releases, so it stays.
    for (int update = 0; update < 30; ++update) manager.ReleaseIdleImages();
    EXPECT_TRUE(preloaded->HasTexture());
    EXPECT_EQ(preloaded->idleFrames, 0);

    // The next draw that passes culling loads it again.
    Draw(lazy);
    EXPECT_TRUE(lazy->HasTexture());
    EXPECT_EQ(lazy->idleFrames, 10);
}

TEST_F(ImageTest, CycleLongerThanTheIdleTimeDecodesEachFrameOnceWhileShown) {
    WritePicture("film1", 4, 4, Solid(4, 4, 9, 9, 9, 255));
    WritePicture("film2", 4, 4, Solid(4, 4, 9, 9, 9, 255));
    WritePicture("film3", 4, 4, Solid(4, 4, 9, 9, 9, 255));
    WriteImageList("film1 4 4\nfilm2 4 4\nfilm3 4 4\n");
    GameImageManager manager;
    manager.LoadAllImageInfo();
    ASSERT_EQ(manager.images.size(), 3u);
    // Three frames of six draws: each comes round every 18 updates, well past the idle time.
    GameSprite film(manager.images);
    film.frameDelay = 6;
    std::vector<std::shared_ptr<platform::Texture>> first(3);
    for (int update = 0; update < 60; ++update) {
        film.Draw(&graphic);
        manager.ReleaseIdleImages();
        for (size_t i = 0; i < 3; ++i) {
            const std::shared_ptr<platform::Texture>& now = manager.images[i]->texture2D;
            if (first[i] == nullptr) first[i] = now;
            // Holding the first texture keeps its address: a reload would give another one.
            EXPECT_EQ(now, first[i]) << "frame " << i << " reloaded at update " << update;
        }
    }
    ASSERT_TRUE(first[2] != nullptr);
    // Once the film is no longer shown, its frames go after the usual idle time.
    for (int update = 0; update < 10; ++update) manager.ReleaseIdleImages();
    for (GameImage* frame : manager.images) EXPECT_FALSE(frame->HasTexture()) << frame->name;
}

TEST_F(ImageTest, FullyTransparentDrawsQueueNothingAndLoadNothing) {
    std::unique_ptr<GameImage> first = ListedImage("cover1", 4, 4);
    std::unique_ptr<GameImage> second = ListedImage("cover2", 4, 4);
    GameSprite cover(std::vector<GameImage*>{first.get(), second.get()});
    cover.frameDelay = 1;
    graphic.SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.0f));
    cover.Draw(&graphic);
    EXPECT_TRUE(Strips().empty());
    EXPECT_FALSE(first->HasTexture());
    // The animation goes on unseen, so the cover fades in where it would have been.
    EXPECT_EQ(cover.frameIndex, 1);

    graphic.SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.01f));
    cover.Draw(&graphic);
    EXPECT_EQ(Strips().size(), 1u);
    EXPECT_TRUE(second->HasTexture());

    // An effect's program may not read the vertex colour: it draws whatever the colour.
    graphic.SetProgram(platform::Program::Standard());
    graphic.SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.0f));
    const bool drawn = graphic.drawing.Draw(first.get(), b2Vec2(0, 0), 1.0f, 1.0f, 0.0f, b2Vec2(0, 0), 0.0f,
                                            FLIP_NONE);
    graphic.ResetProgram();
    EXPECT_TRUE(drawn);
}

TEST_F(ImageTest, ImagesLoadedAtOnceKeepTheirTextureWhenIdle) {
    const std::string path = WritePicture("once", 4, 4, Solid(4, 4, 9, 9, 9, 255));
    GameImageManager manager;
    manager.images.push_back(new GameImage(path.c_str(), "once", true, false));
    Draw(manager.images[0]);
    for (int update = 0; update < 12; ++update) manager.ReleaseIdleImages();
    EXPECT_TRUE(manager.images[0]->HasTexture());
}

TEST_F(ImageTest, LastSpriteLettingGoUnloadsALazyImageAtOnce) {
    std::unique_ptr<GameImage> image = ListedImage("shared", 4, 4);
    auto first = std::make_unique<GameSprite>(image.get());
    auto copy = std::make_unique<GameSprite>(first.get());
    EXPECT_EQ(image->refCount, 2);
    first->Draw(&graphic);
    ASSERT_TRUE(image->HasTexture());

    first.reset();
    EXPECT_EQ(image->refCount, 1);
    EXPECT_TRUE(image->HasTexture());  // the copy still holds it
    copy.reset();
    EXPECT_EQ(image->refCount, 0);
    EXPECT_FALSE(image->HasTexture());
    EXPECT_EQ(image->idleFrames, 0);
}

TEST_F(ImageTest, UndecodablePictureIsNamedOnceAndAListedOneDrawsTheStandIn) {
    const std::string relative = "GameData/Graphic/broken.png";
    platform::FileSystem::MakeDirectories(assets.Path() + "GameData/Graphic");
    ASSERT_TRUE(testsupport::WriteBytes(assets.Path() + relative, {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5}));
    GameImage lazy(relative.c_str(), "broken", 16, 16, true);
    testing::internal::CaptureStderr();
    Draw(&lazy);
    lazy.UnloadTexture();
    Draw(&lazy);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(lazy.damaged);
    EXPECT_TRUE(lazy.HasTexture()) << "the stand-in picture";
    EXPECT_FALSE(Strips().empty());
    const std::string named = "the picture " + relative + " cannot be used: it is not a whole PNG file";
    EXPECT_NE(err.find(named), std::string::npos) << err;
    EXPECT_EQ(err.find(named), err.rfind(named)) << "named once: " << err;

    GameImage once(relative.c_str(), "broken", true, true);
    EXPECT_FALSE(once.HasTexture());
    EXPECT_EQ(once.pixels, nullptr);
    EXPECT_EQ(once.pixelWidth, 0);

    // The manager gives no image for it, as for a missing file.
    GameImageManager manager;
    EXPECT_EQ(manager.LoadImage("broken"), nullptr);
    EXPECT_EQ(manager.LoadImage("missing"), nullptr);
}

TEST_F(ImageTest, ManagerLoadsCallerOwnedPicturesAtOnce) {
    WritePicture("game_images/logo", 64, 16, Solid(64, 16, 200, 0, 0, 255));
    GameImageManager manager;
    std::unique_ptr<GameImage> logo(manager.LoadImage("game_images/logo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->HasTexture());
    EXPECT_FALSE(logo->lazy);
    EXPECT_EQ(logo->pixelWidth, 64);
    EXPECT_FLOAT_EQ(logo->worldSize.y, 1.6f);
    EXPECT_TRUE(manager.images.empty());
}

TEST_F(ImageTest, ExImageReplacesTheLastEntryOfItsName) {
    GameImageManager manager;
    const std::string writable = platform::FileSystem::WritablePath();
    auto save = [&](int side) {
        platform::Image picture;
        const std::vector<uint8_t> pixels = Solid(side, side, 0, 0, 255, 255);
        ASSERT_TRUE(picture.InitWithRGBA(side, side, pixels.data()));
        ASSERT_TRUE(picture.SavePng(writable + "CustomSkin3.png"));
    };
    manager.LoadExImage("CustomSkin3");
    EXPECT_TRUE(manager.images.empty());  // no file yet

    save(8);
    manager.LoadExImage("CustomSkin3");
    ASSERT_EQ(manager.images.size(), 1u);
    GameImage* firstPicture = manager.images[0];
    // A sprite holding the first picture keeps it valid after the replacement.
    GameSprite holder(firstPicture);
    save(12);
    manager.LoadExImage("CustomSkin3");
    ASSERT_EQ(manager.images.size(), 1u);
    EXPECT_EQ(manager.images[0]->pixelWidth, 12);
    EXPECT_FALSE(manager.images[0]->restoreOrder);
    EXPECT_EQ(manager.FindImage("CustomSkin3"), manager.images[0]);
    EXPECT_EQ(holder.frames[0]->pixelWidth, 8);
}

struct RawCase {
    const char* label;
    int width;
    int height;
    long length;  // bytes handed over; -1 = exactly width * height * 4
    bool made;
};

class RawPixelTest : public GraphicsWorld, public ::testing::WithParamInterface<RawCase> {};

TEST_P(RawPixelTest, PeerPicturesNeedSaneSizesAndTheExactByteCount) {
    const RawCase c = GetParam();
    const size_t exact = static_cast<size_t>(c.width > 0 ? c.width : 0) * (c.height > 0 ? c.height : 0) * 4;
    const size_t length = c.length < 0 ? exact : static_cast<size_t>(c.length);
    std::vector<char> bytes(length + 16, 7);
    std::unique_ptr<GameImage> image(GameImage::FromPixels(bytes.data(), length, c.width, c.height));
    EXPECT_EQ(image != nullptr, c.made);
    if (image != nullptr) {
        EXPECT_TRUE(image->HasTexture());
        EXPECT_TRUE(image->spriteOwned);
        EXPECT_FALSE(image->lazy);
        EXPECT_EQ(image->pixelWidth, c.width);
        EXPECT_FLOAT_EQ(image->worldSize.x, c.width * 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RawPixelTest,
    ::testing::Values(RawCase{"smallest", 1, 1, -1, true}, RawCase{"largest", 1024, 1024, -1, true},
                      RawCase{"skin", 150, 200, -1, true}, RawCase{"zeroWidth", 0, 10, 0, false},
                      RawCase{"negative", -4, 10, 160, false}, RawCase{"tooWide", 1025, 1, -1, false},
                      RawCase{"tooTall", 1, 2048, -1, false}, RawCase{"shortByOne", 10, 10, 399, false},
                      RawCase{"longByOne", 10, 10, 401, false}, RawCase{"rgbOnly", 10, 10, 300, false}),
    [](const ::testing::TestParamInfo<RawCase>& info) { return std::string(info.param.label); });

TEST_F(ImageTest, RawPixelConstructorRefusesSizesOutOfRange) {
    std::vector<char> bytes(16, 1);
    GameImage tooLarge(bytes.data(), 4096, 1);
    EXPECT_FALSE(tooLarge.HasTexture());
    GameImage none(nullptr, 2, 2);
    EXPECT_FALSE(none.HasTexture());
    GameImage fine(bytes.data(), 2, 2);
    EXPECT_TRUE(fine.HasTexture());
}

TEST_F(ImageTest, RenderTargetIsSpriteOwnedAndSharesItsTexture) {
    auto* target = new GameCustomImage(32, 16);
    ASSERT_NE(target->renderTarget, nullptr);
    EXPECT_TRUE(target->IsCustomImage());
    EXPECT_TRUE(target->spriteOwned);
    EXPECT_EQ(target->textureName, static_cast<int>(target->renderTarget->GetTexture()->Name()));
    EXPECT_FLOAT_EQ(target->worldSize.x, 3.2f);
    EXPECT_EQ(target->texture2D->Filter(), platform::TextureFilter::Linear);
    // The sprite deletes it with itself (ASan would report a leak or a double release).
    GameSprite sprite(target);
    sprite.Draw(&graphic);
    EXPECT_EQ(Strips().size(), 1u);
}

}  // namespace

namespace {

// The parts of a picture that show anything, listed after its place in the atlas index: an upright
// draw queues one quad per part, each where that part of the whole quad lies and sampling that
// part's texels; a turned draw, or a list that does not fit the picture, queues the whole quad.
TEST_F(ImageTest, AtlasPicturesWithShownPartsQueueOnlyThoseParts) {
    for (const char* name : {"parts", "bad", "turned"}) WritePicture(name, 8, 8, Solid(8, 8, 9, 9, 9, 255));
    WritePicture("atlas/p_0", 32, 16, Solid(32, 16, 200, 0, 0, 255), false);
    WriteImageList("parts 8 8\nbad 8 8\nturned 8 8\n");
    WriteText("GameData/Graphic/atlas_index.dat",
              "parts atlas/p_0 2 2 8 8 0 0 8 2 4 6 4 2\n"
              "bad atlas/p_0 12 2 8 8 0 0 8 2 4 6 5 2\n"  // the second part runs past the picture
              "turned atlas/p_0 22 2 8 8 0 0 8 2\n");
    GameImageManager manager;
    manager.LoadAllImageInfo();
    ASSERT_EQ(manager.images.size(), 3u);
    EXPECT_EQ(manager.images[0]->shownParts, (std::vector<int32_t>{0, 0, 8, 2, 4, 6, 4, 2}));
    EXPECT_TRUE(manager.images[1]->shownParts.empty());
    ClearRecords();
    // 8 pixels drawn 1 world unit wide and high, centred on the origin.
    Draw(manager.images[0]);
    Draw(manager.images[1]);
    graphic.drawing.Draw(manager.images[2], b2Vec2(0, 0), 1.0f, 1.0f, 0.3f, b2Vec2(0, 0), 0.0f, FLIP_NONE);
    const std::vector<platform::DrawRecord> strips = Strips();
    ASSERT_EQ(strips.size(), 4u) << "two parts, then two whole quads";
    struct Part {
        float x0, y0, x1, y1;  // the part in the picture's pixels from the top left
    };
    const Part parts[] = {{0, 0, 8, 2}, {4, 6, 8, 8}};
    for (int i = 0; i < 2; ++i) {
        const Part& part = parts[i];
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        float u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
        for (size_t k = 0; k < strips[i].vertices.size(); ++k) {
            left = std::min(left, strips[i].vertices[k].x);
            right = std::max(right, strips[i].vertices[k].x);
            bottom = std::min(bottom, strips[i].vertices[k].y);
            top = std::max(top, strips[i].vertices[k].y);
            u0 = std::min(u0, strips[i].texCoords[k].x);
            u1 = std::max(u1, strips[i].texCoords[k].x);
            v0 = std::min(v0, strips[i].texCoords[k].y);
            v1 = std::max(v1, strips[i].texCoords[k].y);
        }
        // The whole quad's corners, then the part's share of it (y upwards on screen).
        float wholeLeft = 1e9f, wholeRight = -1e9f, wholeBottom = 1e9f, wholeTop = -1e9f;
        for (const platform::Vec2& v : strips[2].vertices) {
            wholeLeft = std::min(wholeLeft, v.x);
            wholeRight = std::max(wholeRight, v.x);
            wholeBottom = std::min(wholeBottom, v.y);
            wholeTop = std::max(wholeTop, v.y);
        }
        const float w = (wholeRight - wholeLeft) / 8.0f, h = (wholeTop - wholeBottom) / 8.0f;
        EXPECT_NEAR(left - wholeLeft, part.x0 * w, 1e-3f) << i;
        EXPECT_NEAR(right - wholeLeft, part.x1 * w, 1e-3f) << i;
        EXPECT_NEAR(wholeTop - top, part.y0 * h, 1e-3f) << i;
        EXPECT_NEAR(wholeTop - bottom, part.y1 * h, 1e-3f) << i;
        EXPECT_FLOAT_EQ(u0, (2 + part.x0) / 32) << i;
        EXPECT_FLOAT_EQ(u1, (2 + part.x1) / 32) << i;
        EXPECT_FLOAT_EQ(v0, (2 + part.y0) / 16) << i;
        EXPECT_FLOAT_EQ(v1, (2 + part.y1) / 16) << i;
    }
    EXPECT_EQ(strips[3].vertices.size(), 4u) << "turned: whole";
}

// Listed pictures on an atlas page share its texture, each drawn from its own rectangle; index
// lines that do not fit (another size, a page outside the picture folder, a place outside the
// page) leave their pictures on their own files; a repeated picture leaves the page; the page's
// texture stays while any of its pictures is in use and goes with the last.
TEST_F(ImageTest, AtlasPicturesShareTheirPageWhileInUse) {
    for (const char* name : {"a", "b", "c", "d", "e"}) WritePicture(name, 4, 4, Solid(4, 4, 9, 9, 9, 255));
    WritePicture("atlas/p_0", 16, 8, Solid(16, 8, 200, 0, 0, 255), false);
    WriteImageList("a 4 4\nb 4 4\nc 4 4\nd 4 4\ne 4 4\n");
    WriteText("GameData/Graphic/atlas_index.dat",
              "a atlas/p_0 2 2 4 4\n"
              "b atlas/p_0 10 2 4 4\n"
              "c atlas/p_0 0 0 3 3\n"      // not the listed size
              "d ../p_0 2 2 4 4\n"         // outside the picture folder
              "e atlas/p_0 14 6 4 4\n");   // runs off the page
    GameImageManager manager;
    manager.LoadAllImageInfo();
    ASSERT_EQ(manager.images.size(), 5u);
    GameImage* a = manager.images[0];
    GameImage* b = manager.images[1];
    ClearRecords();
    for (GameImage* image : manager.images) Draw(image);
    for (GameImage* image : manager.images) ASSERT_TRUE(image->HasTexture()) << image->name;

    EXPECT_TRUE(a->DrawnFromAtlas() && b->DrawnFromAtlas());
    EXPECT_EQ(a->textureName, b->textureName);
    EXPECT_EQ(a->texture2D->PixelWidth(), 16);
    const float wantA[4] = {2.0f / 16, 2.0f / 8, 6.0f / 16, 6.0f / 8};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(a->texRect[i], wantA[i]) << i;
    for (GameImage* own : {manager.images[2], manager.images[3], manager.images[4]}) {
        EXPECT_FALSE(own->DrawnFromAtlas()) << own->name;
        EXPECT_EQ(own->texture2D->PixelWidth(), 4) << own->name;
        EXPECT_FLOAT_EQ(own->texRect[2], 1.0f) << own->name;
    }
    // The quad of b samples only b's rectangle of the page.
    const std::vector<platform::DrawRecord> strips = Strips();
    ASSERT_EQ(strips.size(), 5u);
    for (const platform::Vec2& uv : strips[1].texCoords) {
        EXPECT_TRUE(uv.x >= 10.0f / 16 && uv.x <= 14.0f / 16 && uv.y >= 2.0f / 8 && uv.y <= 6.0f / 8)
            << uv.x << ", " << uv.y;
    }

    // a idles out while b is drawn on: the page stays, and a takes it back without a new upload.
    const unsigned page = static_cast<unsigned>(b->textureName);
    for (int update = 0; update < 12; ++update) {
        Draw(b);
        manager.ReleaseIdleImages();
    }
    EXPECT_FALSE(a->HasTexture());
    Draw(a);
    EXPECT_EQ(static_cast<unsigned>(a->textureName), page);

    // Repeating b needs a texture of its own; the page keeps its clamped edges for a.
    b->repeat = true;
    b->ApplyRepeatParameters();
    EXPECT_FALSE(b->DrawnFromAtlas());
    EXPECT_NE(static_cast<unsigned>(b->textureName), page);
    EXPECT_EQ(b->texture2D->Wrap(), platform::TextureWrap::Repeat);
    EXPECT_EQ(a->texture2D->Wrap(), platform::TextureWrap::Clamp);

    // With its last picture gone idle the page's texture is released.
    std::weak_ptr<platform::Texture> held = a->texture2D;
    for (int update = 0; update < 12; ++update) manager.ReleaseIdleImages();
    EXPECT_TRUE(held.expired());
}

}  // namespace

namespace {

struct DamagedData {
    const char* name;
    const char* imageList;  // nullptr: no list at all
    const char* atlasIndex;
    const char* preloadList;
    const char* told;  // part of the message
};

const DamagedData kDamagedData[] = {
    {"image_list_cut_mid_line", "game_images/first 4 4\ngame_images/sec", "", "", "the image list"},
    {"image_list_missing", nullptr, "", "", "the image list"},
    {"image_list_emptied", "\n\n", "", "", "the image list"},
    {"atlas_index_damaged", "game_images/first 4 4\ngame_images/second 8 8\n", "game_images/first atlas/p 1 x\n", "",
     "the atlas index"},
    {"preload_list_damaged", "game_images/first 4 4\ngame_images/second 8 8\n", "", "game_images/fir\n",
     "the preload list"},
    {"image_list_cut_at_a_line_end", "game_images/first 4 4\n", "", "", "lacks the picture game_images/second"},
};

class DamagedDataTable : public ImageTest, public ::testing::WithParamInterface<DamagedData> {};

// Damaged picture data once drew the first listed picture wherever a picture was lost, and said
// nothing.
TEST_P(DamagedDataTable, IsToldOnceAndLostPicturesComeFromTheirFiles) {
    WritePicture("game_images/first", 4, 4, Solid(4, 4, 1, 2, 3, 255));
    WritePicture("game_images/second", 8, 8, Solid(8, 8, 200, 100, 50, 255));
    if (GetParam().imageList != nullptr) WriteImageList(GetParam().imageList);
    WriteText("GameData/Graphic/atlas_index.dat", GetParam().atlasIndex);
    WriteText("GameData/Graphic/preload.dat", GetParam().preloadList);
    testing::internal::CaptureStderr();
    GameImageManager manager;
    manager.LoadAllImageInfo();
    manager.LoadPreloadList();
    GameImage* second = manager.FindImage("game_images/second");
    manager.FindImage("game_images/second");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(GetParam().told), std::string::npos) << err;
    EXPECT_EQ(err.find("tamberk_game"), err.rfind("tamberk_game")) << "once: " << err;
    EXPECT_NE(manager.TakeNotice(), "");
    EXPECT_EQ(manager.TakeNotice(), "");

    // The picture "game_images/second" has its own file of 8 by 8 pixels.
    EXPECT_EQ(second->name, "game_images/second");
    EXPECT_EQ(second->pixelWidth, 8);
    EXPECT_EQ(manager.FindImage("game_images/second"), second) << "made once";
    Draw(second);
    EXPECT_TRUE(second->HasTexture());
    // A name without a file still gets what it got before.
    GameImage* none = manager.FindImage("game_images/none");
    EXPECT_TRUE(none == manager.defaultImage || none == manager.fallback);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedDataTable, ::testing::ValuesIn(kDamagedData),
                         [](testing::TestParamInfo<DamagedData> const& info) { return std::string(info.param.name); });

// A sprite's kept quad follows its picture through the picture's own changes, which the sprite
// does not see: leaving its atlas page for its own file (another texture and rectangle), idling
// out and being loaded again. Each draw lands as the same draw without a kept quad would.
TEST_F(ImageTest, ASpriteFollowsItsPictureOffItsAtlasPageAndThroughIdling) {
    WritePicture("a", 4, 4, Solid(4, 4, 9, 9, 9, 255));
    WritePicture("atlas/p_0", 16, 8, Solid(16, 8, 200, 0, 0, 255), false);
    WriteImageList("a 4 4\n");
    WriteText("GameData/Graphic/atlas_index.dat", "a atlas/p_0 2 2 4 4\n");
    GameImageManager manager;
    manager.LoadAllImageInfo();
    GameImage* a = manager.FindImage("a");
    ASSERT_NE(a, nullptr);
    GameSprite sprite(a);
    sprite.angle = 0.5f;
    auto drawBoth = [&](const char* when) {
        SCOPED_TRACE(when);
        ClearRecords();
        sprite.Draw(&graphic);
        const std::vector<platform::DrawRecord> kept = Strips();
        ClearRecords();
        graphic.drawing.Draw(a, sprite.position, sprite.size.x, sprite.size.y, sprite.angle, sprite.anchor,
                             sprite.depth, sprite.flip);
        ASSERT_EQ(kept.size(), 1u);
        graphics_test::ExpectSameStrips(kept, Strips());
    };
    drawBoth("from the page");
    EXPECT_TRUE(a->DrawnFromAtlas());
    drawBoth("from the page again");
    a->LeaveAtlas();
    EXPECT_FALSE(a->DrawnFromAtlas());
    drawBoth("from its own file");
    for (int update = 0; update < 12; ++update) manager.ReleaseIdleImages();
    EXPECT_FALSE(a->HasTexture());
    drawBoth("loaded again");
    EXPECT_TRUE(a->HasTexture());
}

TEST_F(ImageTest, SoundPictureDataIsNotTold) {
    WritePicture("game_images/first", 4, 4, Solid(4, 4, 1, 2, 3, 255));
    WriteImageList("game_images/first 4 4\n");
    WriteText("GameData/Graphic/atlas_index.dat", "");
    WriteText("GameData/Graphic/preload.dat", "game_images/first\n");
    testing::internal::CaptureStderr();
    GameImageManager manager;
    manager.LoadAllImageInfo();
    manager.LoadPreloadList();
    EXPECT_EQ(manager.TakeNotice(), "");
    EXPECT_EQ(manager.FindImage("game_images/none"), manager.images[0]) << "a name without a picture: the default";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
