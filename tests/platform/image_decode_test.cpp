/*
 * Checks PNG reading and writing in `platform::Image` against real files in a temporary folder.
 * One test has libpng write small pictures in several pixel formats and compares what `DecodeFile`
 * makes of them. Another feeds it damaged files and expects a refusal that leaves the image empty.
 * The last saves known pixels and reads them back with a separate reader, so a mistake shared by
 * `SavePng` and `DecodeFile` cannot hide.
 */
#include "platform/Image.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes a 2x1 PNG in `format` (a libpng simplified-API format) from `pixels`.
bool WritePng(const std::string& path, png_uint_32 format, const std::vector<uint8_t>& pixels) {
    png_image image;
    // libpng requires its private pointer in this struct to be null before the first call, so the
    // whole struct is zeroed before the fields are set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = format;
    // A row stride of 0 tells libpng that the rows are packed without padding, so `pixels` must
    // hold exactly 2 times the channel count in bytes.
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

TEST(ImageDecode, EveryPngKindBecomesStraightRgbaTopRowFirst) {
    testsupport::ScopedTempDir dir;
    struct Case {
        const char* name;
        png_uint_32 format;
        std::vector<uint8_t> stored;
        std::vector<uint8_t> expected;  // two RGBA pixels
    };
    // The clear pixels keep their colour, for example grey 10 with alpha 0 gives 10, 10, 10, 0. A
    // decoder that multiplied colour by alpha would give 0, 0, 0, 0.
    const Case cases[] = {
        {"grey", PNG_FORMAT_GRAY, {10, 200}, {10, 10, 10, 255, 200, 200, 200, 255}},
        {"grey_alpha", PNG_FORMAT_GA, {10, 0, 200, 128}, {10, 10, 10, 0, 200, 200, 200, 128}},
        {"rgb", PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"rgba", PNG_FORMAT_RGBA, {200, 100, 50, 128, 9, 8, 7, 0}, {200, 100, 50, 128, 9, 8, 7, 0}},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Path() + c.name + ".png";
        ASSERT_TRUE(WritePng(path, c.format, c.stored)) << c.name;
        platform::Image image;
        ASSERT_TRUE(image.DecodeFile(path)) << c.name;
        EXPECT_EQ(image.Width(), 2);
        EXPECT_EQ(image.Height(), 1);
        // Stops the test on a wrong length, because the next check reads 8 bytes straight from the
        // buffer.
        ASSERT_EQ(image.DataLength(), 8u) << c.name << ": always 4 bytes per pixel";
        EXPECT_EQ(std::vector<uint8_t>(image.Data(), image.Data() + 8), c.expected) << c.name;
    }
}

TEST(ImageDecode, BrokenFilesFailCleanly) {
    testsupport::ScopedTempDir dir;
    platform::Image good;
    const std::vector<uint8_t> rgba(4 * 4 * 4, 77);
    ASSERT_TRUE(good.InitWithRGBA(4, 4, rgba.data()));
    ASSERT_TRUE(good.SavePng(dir.Path() + "good.png"));
    std::vector<uint8_t> bytes;
    {
        std::FILE* f = std::fopen((dir.Path() + "good.png").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // An int, so that a 0xFF byte in the file stays distinct from EOF.
        int ch;
        while ((ch = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(ch));
        std::fclose(f);
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> content;
    };
    std::vector<uint8_t> corrupt = bytes;
    // The PNG signature and IHDR chunk take 33 bytes and stay intact, so the damage starts beyond
    // a valid header.
    for (size_t i = 40; i < corrupt.size(); ++i) corrupt[i] ^= 0x5A;
    const Case cases[] = {
        {"empty.png", {}},
        {"text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"truncated.png", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2)},
        {"header_only.png", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8)},
        {"corrupt.png", corrupt},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testsupport::WriteBytes(dir.Path() + c.name, c.content));
        platform::Image image;
        EXPECT_FALSE(image.DecodeFile(dir.Path() + c.name)) << c.name;
        EXPECT_TRUE(image.IsEmpty()) << c.name;
        EXPECT_EQ(image.Width(), 0) << c.name;
    }
    platform::Image missing;
    EXPECT_FALSE(missing.DecodeFile(dir.Path() + "absent.png"));
}

TEST(ImageDecode, SavedPngRoundTripsExactly) {
    testsupport::ScopedTempDir dir;
    std::vector<uint8_t> rgba;
    // The largest value is 23 * 11 = 253, so no byte wraps and all 24 differ; swapped channels or
    // rows would show.
    for (int i = 0; i < 3 * 2 * 4; ++i) rgba.push_back(uint8_t(i * 11));
    platform::Image image;
    ASSERT_TRUE(image.InitWithRGBA(3, 2, rgba.data()));
    ASSERT_TRUE(image.SavePng(dir.Path() + "a/b/round.png")) << "missing folders are made";
    int w = 0, h = 0, type = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(testsupport::ReadPngFile(dir.Path() + "a/b/round.png", w, h, back, &type));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // Colour type 6 is RGBA in the PNG format.
    EXPECT_EQ(type, 6);
    EXPECT_EQ(back, rgba);
    EXPECT_FALSE(image.InitWithRGBA(0, 2, rgba.data()));
    EXPECT_FALSE(platform::Image().SavePng(dir.Path() + "empty.png"));
}

}  // namespace
