/*
 * Checks the asset pipeline from manifest text to finished files, and the packing of pictures into
 * atlas pages. The SmallTree tests generate a tiny tree afresh for each test and read its lists,
 * PNGs and sounds back, comparing stored pixels with a new painting of the same SVG. Other tests
 * feed single faults to the generator, build the repository's real manifest, and run the generator
 * program as a child process to see its status and output. The AtlasPacker tests call the packer
 * directly with made-up pixels and sizes. Generated output goes to temporary folders that vanish
 * with their test.
 */
#include "app/graphics/PixelBlockSwap.h"
#include "platform/audio/WavHeader.h"
#include "tools/src/AssetGenerator.h"
#include "tools/src/AtlasPacker.h"
#include "tools/src/ManifestParser.h"
#include "tools/src/PictureRenderer.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Reads in binary so that byte sizes and comparisons are exact. A file that cannot be opened gives
// an empty string, which is why a test below can take a non-empty result as proof that the file
// was written.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the parent folders first, since opening a file for writing does not create them. The
// ASSERT leaves only this helper: the test is marked as failed but runs on after the call.
void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(testsupport::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()))) << path;
}

std::string Svg(const std::string& attributes, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + ">" + body + "</svg>\n";
}

// Pictures first drawn in the former drawing language, moved to SVG files by its converter:
// their stored files and lists must stay what that language made of them.
const char* const kSmallManifest =
    "atlas ui ui/\n"
    "picture ui/blank 4x4\n"
    "picture ui/ramp 40x30 preload\n"
    "picture ui/logo 64x16 unlisted\n"
    "picture ui/raw 20x20 plain\n"
    "sound fx/click rate=22050 preload\n"
    "    tone freq=1000 dur=0.25 vol=0.5\n"
    "sound fx/boom\n"
    "    noise dur=0.1 smooth=0.5\n"
    "    tone freq=80 start=0.05 dur=0.5\n";

// SetUp writes each entry to art/<name>.svg, so a name here must match a picture line of
// kSmallManifest, and the width, height and viewBox must agree with the size given there.
const struct {
    const char* name;
    const char* svg;
} kSmallArt[] = {
    {"ui/blank", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\" viewBox=\"0 0 4 4\"/>\n"},
    {"ui/ramp",
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\" viewBox=\"0 0 40 30\">\n"
     "  <linearGradient id=\"paint1\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"40\" y2=\"0\">"
     "<stop offset=\"0\" stop-color=\"#FF0000\" stop-opacity=\"0\"/><stop offset=\"1\" stop-color=\"#00FF80\"/>"
     "</linearGradient>\n"
     "  <rect width=\"40\" height=\"30\" fill=\"url(#paint1)\"/>\n</svg>\n"},
    {"ui/logo",
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"16\" viewBox=\"0 0 64 16\">\n"
     "  <rect x=\"0\" y=\"0\" width=\"64\" height=\"16\" rx=\"4\" fill=\"#123456\"/>\n</svg>\n"},
    {"ui/raw",
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\">\n"
     "  <circle cx=\"10\" cy=\"10\" r=\"8\" fill=\"#FFFFFF\"/>\n</svg>\n"},
};

// gtest builds a new fixture for each test, so every test below has its own folder with the
// drawings under art and the generated result under GameData. Nothing a test does to its tree
// reaches another.
class SmallTree : public ::testing::Test {
protected:
    // The drawings must be on disk before Generate, which paints the pictures from them. A failed
    // ASSERT here makes gtest skip the test body, so the tests can count on a complete tree.
    void SetUp() override {
        for (const auto& art : kSmallArt) {
            WriteText(dir_.Path() + "art/" + art.name + ".svg", art.svg);
        }
        std::vector<std::string> errors;
        ASSERT_TRUE(ManifestParser::ParseText(kSmallManifest, "small.txt", manifest_, errors));
        ASSERT_TRUE(AssetGenerator::Generate(manifest_, dir_.Path(), out(), errors))
            << (errors.empty() ? "" : errors.front());
    }
    std::string out() const { return dir_.Path() + "GameData"; }
    // A separate painter over the same art folder. It lets a test draw a picture again, without
    // going through the stored files, and compare the two.
    PictureRenderer Renderer() const { return PictureRenderer(dir_.Path() + "art"); }

    // The picture as drawn: its stored file with the pixel blocks put back.
    std::vector<unsigned char> Drawn(const PictureEntry& picture) const {
        int width = 0, height = 0;
        std::vector<uint8_t> stored;
        // EXPECT rather than ASSERT, because gtest's fatal checks can only be used in functions
        // that return void.
        EXPECT_TRUE(testsupport::ReadPngFile(out() + "/Graphic/" + picture.name + ".png", width, height, stored));
        // Only pictures stored swapped are put back; a plain one is already in drawing order, and
        // applying the swap to it would scramble it.
        if (picture.swapped) {
            PixelBlockSwap::Apply(stored.data(), stored.size(), width, height);
        }
        return std::vector<unsigned char>(stored.begin(), stored.end());
    }

    testsupport::ScopedTempDir dir_;
    Manifest manifest_;
};

// Whole texts are compared, so the order of the lines and the lack of any extra entry are checked
// too. ui/logo is unlisted and must not appear, and only the entries marked preload may stand in
// the preload lists.
TEST_F(SmallTree, ListsEveryListedPictureWithItsSize) {
    EXPECT_EQ(ReadText(out() + "/Graphic/image_data.dat"), "ui/blank 4 4\nui/ramp 40 30\nui/raw 20 20\n");
    EXPECT_EQ(ReadText(out() + "/Graphic/preload.dat"), "ui/ramp\n");
    EXPECT_EQ(ReadText(out() + "/Sound/preload.dat"), "fx/click\n");
}

TEST_F(SmallTree, PicturesAreStoredSwappedUnlessPlain) {
    const PictureRenderer renderer = Renderer();
    for (const PictureEntry& picture : manifest_.pictures) {
        SCOPED_TRACE(picture.name);
        int width = 0, height = 0, colourType = 0;
        std::vector<uint8_t> stored;
        ASSERT_TRUE(testsupport::ReadPngFile(out() + "/Graphic/" + picture.name + ".png", width, height, stored,
                                             &colourType));
        EXPECT_EQ(width, picture.width);
        EXPECT_EQ(height, picture.height);
        // ReadPngFile adds an alpha channel to files that have none, so the pixels alone could not
        // show whether the file was stored with one. The file's own colour type does.
        EXPECT_EQ(colourType, 6);
        std::vector<unsigned char> drawn;
        std::string error;
        ASSERT_TRUE(renderer.Paint(picture, drawn, error)) << error;
        // One side is the stored file with any swap undone, the other a fresh painting, so an
        // error in storing, swapping or marking shows up as a difference.
        EXPECT_EQ(Drawn(picture), drawn);
        // The ramp changes along every row, so its stored order must differ from the drawing.
        if (picture.name == "ui/ramp") {
            EXPECT_NE(std::vector<unsigned char>(stored.begin(), stored.end()), drawn);
        }
    }
}

// The listed pictures of an atlas lie on its page with the pixels they were drawn with, each in a
// border repeating its own edge (so filtering at an edge reads no neighbour); unlisted ones, which
// the game loads from their files, stay out.
TEST_F(SmallTree, AtlasPagesHoldTheirPicturesAsDrawn) {
    std::istringstream index(ReadText(out() + "/Graphic/atlas_index.dat"));
    std::map<std::string, std::vector<int>> slots;
    std::string name, page;
    int x = 0, y = 0, w = 0, h = 0;
    // Takes exactly six fields for each slot. That fits these small pictures; a line with shown
    // parts after the slot, as a large picture can have, would throw the fields out of step, so
    // the repository test reads line by line instead.
    while (index >> name >> page >> x >> y >> w >> h) {
        EXPECT_EQ(page, "atlas/ui_0");
        slots[name] = {x, y, w, h};
    }
    EXPECT_EQ(slots.size(), 3u) << "ui/blank, ui/ramp and ui/raw; not the unlisted logo";
    EXPECT_EQ(slots.count("ui/logo"), 0u);
    int pageWidth = 0, pageHeight = 0;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(testsupport::ReadPngFile(out() + "/Graphic/atlas/ui_0.png", pageWidth, pageHeight, pixels));
    const PictureRenderer renderer = Renderer();
    for (const PictureEntry& picture : manifest_.pictures) {
        if (!picture.listed) continue;
        SCOPED_TRACE(picture.name);
        ASSERT_EQ(slots.count(picture.name), 1u);
        const std::vector<int>& slot = slots[picture.name];
        EXPECT_EQ(slot[2], picture.width);
        EXPECT_EQ(slot[3], picture.height);
        std::vector<unsigned char> drawn;
        std::string error;
        ASSERT_TRUE(renderer.Paint(picture, drawn, error)) << error;
        // The slot gives the corner of the picture itself, not of its border, so two pixels must
        // be left on each side. These are ASSERTs because the loops below index the page with
        // these positions and would otherwise read outside it.
        ASSERT_GE(slot[0], 2);
        ASSERT_GE(slot[1], 2);
        ASSERT_LE(slot[0] + slot[2] + 2, pageWidth);
        ASSERT_LE(slot[1] + slot[3] + 2, pageHeight);
        // Every pixel of the picture and its two-pixel border: the border is the nearest edge pixel.
        for (int row = -2; row < picture.height + 2; ++row) {
            for (int column = -2; column < picture.width + 2; ++column) {
                // Clamping finds the edge pixel that a border pixel must repeat. For the 40 pixel
                // wide ramp, column -2 maps to 0 and column 41 to 39, while columns 0 to 39 map to
                // themselves.
                const int sx = std::clamp(column, 0, picture.width - 1);
                const int sy = std::clamp(row, 0, picture.height - 1);
                // The page's pixels are compared as read, with no block swap undone: unlike most
                // single pictures, pages are stored in drawing order.
                const uint8_t* got = &pixels[(size_t(slot[1] + row) * pageWidth + size_t(slot[0] + column)) * 4];
                const unsigned char* want = &drawn[(size_t(sy) * picture.width + size_t(sx)) * 4];
                ASSERT_TRUE(std::equal(got, got + 4, want)) << "at " << column << ", " << row;
            }
        }
    }
}

// Probe pixels of the pictures as the former drawing language drew them (straight alpha).
TEST_F(SmallTree, MovedPicturesKeepTheirPixels) {
    // The first number is the picture's position in kSmallManifest: 1 is the ramp, 2 the logo, 3
    // the circle. For the ramp at x 10 the pixel centre is 10.5 of 40, about 0.26 along the
    // gradient, so alpha is near 0.2625 * 255 = 67 and red near 188. The circle spans 2 to 18, so
    // pixel 2 is almost covered and pixels 1 and 18 are clear.
    const struct {
        std::size_t picture;
        int x, y;
        int rgba[4];
    } probes[] = {
        {1, 0, 5, {255, 0, 0, 3}},      {1, 10, 5, {186, 69, 34, 67}},      {1, 20, 5, {125, 130, 66, 131}},
        {1, 39, 29, {3, 252, 126, 252}}, {2, 1, 1, {18, 52, 86, 237}},       {2, 32, 8, {18, 52, 86, 255}},
        {2, 63, 15, {0, 0, 0, 0}},      {3, 10, 10, {255, 255, 255, 255}},  {3, 1, 10, {0, 0, 0, 0}},
        {3, 2, 10, {255, 255, 255, 242}}, {3, 10, 17, {255, 255, 255, 243}}, {3, 10, 18, {0, 0, 0, 0}},
    };
    for (const auto& probe : probes) {
        const PictureEntry& picture = manifest_.pictures[probe.picture];
        SCOPED_TRACE(picture.name + " at " + std::to_string(probe.x) + "," + std::to_string(probe.y));
        const std::vector<unsigned char> drawn = Drawn(picture);
        // Pixels lie row by row with four bytes each: on the 40 wide ramp, pixel (10, 5) starts at
        // (5 * 40 + 10) * 4 = 840.
        const std::size_t at = (static_cast<std::size_t>(probe.y) * picture.width + probe.x) * 4;
        ASSERT_LT(at + 3, drawn.size());
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(drawn[at + c], probe.rgba[c], 2) << "channel " << c;
        }
    }
    // The blank picture has no shapes, so all 64 bytes must be zero: transparent pixels carry no
    // leftover colour.
    EXPECT_EQ(Drawn(manifest_.pictures[0]), std::vector<unsigned char>(4 * 4 * 4, 0));
}

// The boom has noise from 0 to 0.1 and a tone from 0.05 lasting 0.5, so it ends at 0.55 seconds.
// Its manifest line names no rate, which must give 44100.
TEST_F(SmallTree, SoundsAreMonoPcmOfTheirLength) {
    const struct {
        const char* file;
        int rate;
        double seconds;  // the longest voice's start + duration
    } cases[] = {{"/Sound/fx/click.wav", 22050, 0.25}, {"/Sound/fx/boom.wav", 44100, 0.55}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        platform::WavHeader header;
        ASSERT_TRUE(platform::WavHeader::Read(out() + c.file, header));
        EXPECT_EQ(header.formatTag, 1);
        EXPECT_EQ(header.channels, 1);
        EXPECT_EQ(header.bitsPerSample, 16);
        EXPECT_EQ(header.sampleRate, c.rate);
        // The tolerance is the length of one sample, as a duration need not come to a whole number
        // of samples.
        EXPECT_NEAR(header.Seconds(), c.seconds, 1.0 / c.rate);
        const std::string bytes = ReadText(out() + c.file);
        // A 44-byte header followed by nothing but the samples: any extra chunk in the file would
        // break this sum, and the sample loop below starts at byte 44 on the strength of it.
        EXPECT_EQ(bytes.size(), 44 + header.dataBytes);
        // Something audible, not a silent file.
        bool loud = false;
        for (std::size_t i = 44; i + 1 < bytes.size() && !loud; i += 2) {
            // Samples are little-endian, low byte first. The bytes go through uint8_t so that a
            // negative char does not spread its sign over the other half; the cast to int16_t then
            // restores the sample's own sign, so 0x00 0x80 reads as -32768. The limit of 8000 is
            // about a quarter of full scale.
            const int sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
            loud = sample > 8000 || sample < -8000;
        }
        EXPECT_TRUE(loud);
    }
}

// Generates the same parsed manifest a second time into another folder. The files cover swapped,
// plain and unlisted pictures, and the boom has a noise voice, so the noise must come out the same
// on every run.
TEST_F(SmallTree, SameManifestGivesTheSameBytes) {
    testsupport::ScopedTempDir again;
    std::vector<std::string> errors;
    ASSERT_TRUE(AssetGenerator::Generate(manifest_, dir_.Path(), again.Path() + "GameData", errors));
    for (const char* file : {"/Graphic/ui/ramp.png", "/Graphic/ui/raw.png", "/Graphic/ui/logo.png", "/Sound/fx/boom.wav",
                             "/Graphic/image_data.dat"}) {
        EXPECT_EQ(ReadText(out() + file), ReadText(again.Path() + "GameData" + file)) << file;
    }
}

// Probe pixels of a small SVG: one SVG unit is one pixel from the top-left corner, and colours
// are stored with straight alpha, also along an edge that covers half a pixel.
TEST(SvgPictures, RenderToTheirPixels) {
    // The blue rectangle runs from x 8 to 12.5 at half opacity. Columns 8 to 11 are fully covered
    // and get alpha 128; column 12 is half covered, 0.5 * 0.5 * 255, or about 64. Its blue stays
    // 255, where premultiplied colours would have given 64. The rectangle starts at y 2, so (8, 1)
    // is clear.
    testsupport::ScopedTempDir dir;
    const std::string path = dir.Path() + "probe.svg";
    WriteText(path, Svg("viewBox=\"0 0 16 8\"",
                        "<rect width=\"8\" height=\"8\" fill=\"#FF0000\"/>"
                        "<rect x=\"8\" y=\"2\" width=\"4.5\" height=\"6\" fill=\"#0000FF\" fill-opacity=\"0.5\"/>"));
    std::vector<unsigned char> rgba;
    std::string error;
    ASSERT_TRUE(PictureRenderer::RenderSvg(path, 16, 8, rgba, error)) << error;
    ASSERT_EQ(rgba.size(), 16u * 8 * 4);
    const struct {
        int x, y;
        int rgba[4];
    } probes[] = {
        {0, 0, {255, 0, 0, 255}},  {7, 7, {255, 0, 0, 255}}, {8, 4, {0, 0, 255, 128}}, {11, 7, {0, 0, 255, 128}},
        {12, 4, {0, 0, 255, 64}},  // the half-covered column
        {13, 4, {0, 0, 0, 0}},     {8, 1, {0, 0, 0, 0}},    {15, 0, {0, 0, 0, 0}},
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(std::to_string(probe.x) + "," + std::to_string(probe.y));
        const std::size_t at = (static_cast<std::size_t>(probe.y) * 16 + probe.x) * 4;
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(rgba[at + c], probe.rgba[c], 1) << "channel " << c;
        }
    }
}

// One row of the fault table: a manifest that parses but cannot be generated. The faulty line must
// be the first, as the test expects the message to begin with the place m.txt:1.
struct GenerateFault {
    const char* manifest;
    const char* svg;    // tools/art/a.svg, or null for none
    const char* words;  // part of the one message
};

class AssetGeneratorFaults : public ::testing::TestWithParam<GenerateFault> {};

TEST_P(AssetGeneratorFaults, FailWithAPlacedMessage) {
    testsupport::ScopedTempDir dir;
    // A null svg writes no file, while an empty string writes an empty one. The table relies on
    // the difference: the first must be reported as missing, the second as unreadable.
    if (GetParam().svg != nullptr) {
        WriteText(dir.Path() + "art/a.svg", GetParam().svg);
    }
    Manifest manifest;
    std::vector<std::string> errors;
    // Parsing must succeed and add no errors, because the same vector goes on to Generate and is
    // then expected to hold exactly one message.
    ASSERT_TRUE(ManifestParser::ParseText(GetParam().manifest, "m.txt", manifest, errors));
    EXPECT_FALSE(AssetGenerator::Generate(manifest, dir.Path(), dir.Path() + "GameData", errors));
    ASSERT_EQ(errors.size(), 1u);
    // rfind with start 0 can only match at the very beginning, so this tests that the message
    // starts with its place.
    EXPECT_EQ(errors[0].rfind("m.txt:1: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().words), std::string::npos) << errors[0];
    // A rejected picture must leave no PNG behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "GameData/Graphic/a.png"));
}

// Kept as global strings because the table rows hold only the pointers from c_str(), which must
// stay valid while the tests run. This one is cut off inside a tag, so it is not well-formed XML.
const std::string kBroken = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\"><rect width=\"8\"";
const std::string kWide = Svg("viewBox=\"0 0 16 8\"", "");
const std::string kNoViewBox = Svg("width=\"8\" height=\"8\"", "");
const std::string kMoved = Svg("viewBox=\"1 0 8 8\"", "");
// The viewBox fits the 8x8 picture here, but the outer width and height do not, which must be
// refused as well.
const std::string kBigger = Svg("width=\"16\" height=\"16\" viewBox=\"0 0 8 8\"", "");

// In the viewBox messages the size comes first and the origin second: kMoved, with viewBox "1 0 8
// 8", is reported as 8x8 at 1x0. The rows match only part of each message, so the rest of the
// wording may change freely.
INSTANTIATE_TEST_SUITE_P(
    Table, AssetGeneratorFaults,
    ::testing::Values(
        GenerateFault{"copy /no/such/font.otf Font/f.ttf package=fonts-nothing\n", nullptr, "fonts-nothing"},
        GenerateFault{"copy shaders/none.fsh Shaders/none.fsh\n", nullptr, "missing"},
        GenerateFault{"picture a 8x8\n", nullptr, "art/a.svg: missing"},
        GenerateFault{"picture a 8x8\n", "", "art/a.svg: cannot be read as SVG"},
        GenerateFault{"picture a 8x8\n", kBroken.c_str(), "art/a.svg: cannot be read as SVG"},
        GenerateFault{"picture a 8x8\n", "just words\n", "art/a.svg: cannot be read as SVG"},
        GenerateFault{"picture a 8x8\n", kWide.c_str(), "art/a.svg: its viewBox is 16x8 at 0x0, the picture is 8x8"},
        GenerateFault{"picture a 8x8\n", kMoved.c_str(), "art/a.svg: its viewBox is 8x8 at 1x0"},
        GenerateFault{"picture a 8x8\n", kNoViewBox.c_str(), "art/a.svg: has no viewBox"},
        GenerateFault{"picture a 8x8\n", kBigger.c_str(), "art/a.svg: its width and height"}));

// b.txt is written before a.txt so that the order of creation would give the wrong list. The
// content of notes.md is not a manifest line; loading succeeds only if the file is passed over.
TEST(AssetGenerator, ManifestFolderIsReadInNameOrder) {
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(testsupport::WriteBytes(dir.Path() + "b.txt", {'p', 'i', 'c', 't', 'u', 'r', 'e', ' ', 'b', ' ', '1', 'x', '1', '\n'}));
    ASSERT_TRUE(testsupport::WriteBytes(dir.Path() + "a.txt", {'p', 'i', 'c', 't', 'u', 'r', 'e', ' ', 'a', ' ', '2', 'x', '2', '\n'}));
    ASSERT_TRUE(testsupport::WriteBytes(dir.Path() + "notes.md", {'x', '\n'}));
    Manifest manifest;
    std::vector<std::string> errors;
    ASSERT_TRUE(AssetGenerator::LoadManifests(dir.Path(), manifest, errors));
    EXPECT_EQ(AssetGenerator::ImageListText(manifest), "a 2 2\nb 1 1\n");
}

// The repository's own manifest: it parses, generates in a few seconds, and its image list
// names every listed picture with the size of its file.
TEST(AssetGenerator, RepositoryManifestMakesAConsistentTree) {
    // ASSET_TOOLS_SOURCE_DIR comes from the build and names the folder that holds the real
    // manifest and art folders. The sources are only read; the result goes to a temporary folder.
    const std::string tools = ASSET_TOOLS_SOURCE_DIR;
    Manifest manifest;
    std::vector<std::string> errors;
    ASSERT_TRUE(AssetGenerator::LoadManifests(tools + "/manifest", manifest, errors)) << errors.front();
    testsupport::ScopedTempDir dir;
    const std::string out = dir.Path() + "GameData";
    ASSERT_TRUE(AssetGenerator::Generate(manifest, tools, out, errors)) << errors.front();

    std::map<std::string, std::pair<int, int>> listed;
    std::istringstream lines(ReadText(out + "/Graphic/image_data.dat"));
    std::string name;
    int width = 0, height = 0;
    while (lines >> name >> width >> height) {
        // emplace reports false for a name already present, so this also checks that no picture is
        // listed twice.
        EXPECT_TRUE(listed.emplace(name, std::make_pair(width, height)).second) << name;
    }
    for (const PictureEntry& picture : manifest.pictures) {
        SCOPED_TRACE(picture.name);
        int fileWidth = 0, fileHeight = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(testsupport::ReadPngFile(out + "/Graphic/" + picture.name + ".png", fileWidth, fileHeight, rgba));
        // Unlisted pictures still get a file, as the read above requires, but must be absent from
        // the list.
        EXPECT_EQ(listed.count(picture.name), picture.listed ? 1u : 0u);
        if (picture.listed) {
            EXPECT_EQ(listed[picture.name], std::make_pair(fileWidth, fileHeight));
        }
    }
    for (const char* file : {"/Font/comic_sans.ttf", "/Shaders/scene_filter.fsh", "/Shaders/scene_speed_filter.fsh",
                             "/Sound/button.wav", "/Graphic/game_images/logo.png", "/Graphic/game_images/door_bg.png"}) {
        // ReadText gives an empty string for a file it cannot open, so this fails for a missing
        // file as well as for an empty one.
        EXPECT_FALSE(ReadText(out + file).empty()) << file;
    }
    // Every preloaded name is one the game can find in its list.
    std::istringstream preload(ReadText(out + "/Graphic/preload.dat"));
    while (preload >> name) {
        EXPECT_EQ(listed.count(name), 1u) << name;
    }
    // Every atlas slot is a listed picture at its listed size, inside a page that was written.
    std::map<std::string, std::pair<int, int>> pages;
    std::istringstream atlas(ReadText(out + "/Graphic/atlas_index.dat"));
    std::string page;
    int x = 0, y = 0;
    size_t slots = 0;
    std::string line;
    // Read by line, since the number of fields varies: six for the slot, then four for each shown
    // part.
    while (std::getline(atlas, line)) {
        std::istringstream words(line);
        ASSERT_TRUE(words >> name >> page >> x >> y >> width >> height) << line;
        ++slots;
        // An unknown name makes listed[name] add a 0x0 entry, which does not match the slot's
        // size, so a slot for an unlisted picture fails here too.
        EXPECT_EQ(listed[name], std::make_pair(width, height)) << name;
        // The shown parts that may follow lie inside the picture.
        int part[4];
        // The first number of a group is read on its own, so that the end of the line ends the
        // loop cleanly, while a group cut short fails the ASSERT below. Each group is x, y, width
        // and height within the picture.
        while (words >> part[0]) {
            ASSERT_TRUE(words >> part[1] >> part[2] >> part[3]) << line;
            EXPECT_TRUE(part[0] >= 0 && part[1] >= 0 && part[2] > 0 && part[3] > 0 && part[0] + part[2] <= width &&
                        part[1] + part[3] <= height)
                << name;
        }
        // Many slots share a page, so each page is decoded once and only its size is kept.
        if (pages.count(page) == 0) {
            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            ASSERT_TRUE(testsupport::ReadPngFile(out + "/Graphic/" + page + ".png", w, h, rgba)) << page;
            pages[page] = {w, h};
        }
        EXPECT_TRUE(x >= 0 && y >= 0 && x + width <= pages[page].first && y + height <= pages[page].second) << name;
    }
    EXPECT_GT(slots, 500u) << "the fighters', the HUD's and the menus' pictures";
    // Every SVG file is drawn: a file left behind by a renamed picture would go unseen.
    std::map<std::string, bool> drawnFromSvg;
    for (const PictureEntry& picture : manifest.pictures) {
        // A picture without a recipe name is one that is painted from an SVG file; pictures with a
        // recipe must have no SVG of their own.
        drawnFromSvg[picture.name] = picture.recipe.name.empty();
    }
    const std::filesystem::path art = tools + "/art";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(art)) {
        if (entry.is_regular_file()) {
            // The path relative to the art folder, with '/' on every platform and the extension
            // cut off, is the picture's name: ui/logo.svg becomes ui/logo.
            std::string file = std::filesystem::relative(entry.path(), art).generic_string();
            EXPECT_EQ(entry.path().extension(), ".svg") << file;
            file = file.substr(0, file.size() - entry.path().extension().string().size());
            // A name that is not in the map reads as false, so this catches an SVG that no picture
            // names as well as one whose picture is made by a recipe.
            EXPECT_TRUE(drawnFromSvg[file]) << "tools/art/" << file << " is no picture of the manifest";
        }
    }
}

// The built-in heads are drawn from their SVG files; the character screen's strip draws the
// same looks from copies, which must not drift apart.
TEST(AssetGenerator, HeadsAreDistinctWhiteShapes) {
    const PictureRenderer painter(std::string(ASSET_TOOLS_SOURCE_DIR) + "/art");
    std::vector<std::vector<unsigned char>> looks;
    for (int i = 0; i < 25; ++i) {
        PictureEntry head;
        head.name = "game_images/skin/stick/head/head" + std::to_string(i);
        head.width = head.height = 176;
        PictureEntry strip = head;
        // The strip counts from 1 and the heads from 0: head0 is compared with stick1, and head24
        // with stick25. A changed head drawing must be copied to its strip file.
        strip.name = "game_images/skin_trade/stick" + std::to_string(i + 1);
        std::vector<unsigned char> rgba, copy;
        std::string error;
        ASSERT_TRUE(painter.Paint(head, rgba, error)) << error;
        ASSERT_TRUE(painter.Paint(strip, copy, error)) << error;
        EXPECT_EQ(rgba, copy) << strip.name << " differs from " << head.name;
        // Grey only (the face colour tints them), and the centre of the face is covered.
        for (std::size_t k = 0; k < rgba.size(); k += 4) {
            ASSERT_TRUE(rgba[k] == rgba[k + 1] && rgba[k + 1] == rgba[k + 2]) << head.name;
        }
        // The alpha byte of pixel (88, 88), the middle of a 176 pixel square: (88 * 176 + 88) * 4
        // + 3 = 62307.
        EXPECT_EQ(rgba[(88 * 176 + 88) * 4 + 3], 255) << head.name;
        // Compares with each earlier look, so after the last head every pair has been compared
        // once.
        for (const auto& other : looks) {
            EXPECT_NE(other, rgba) << head.name;
        }
        looks.push_back(rgba);
    }
}

}  // namespace

namespace {

// status is what pclose returns, a wait status and not the plain exit code: on Linux an exit code
// of 1 arrives as 256. Test it only against zero. It stays -1 when the program could not be
// started through a pipe.
struct GeneratorRun {
    int status;
    std::string output;
};

// Runs the built generator through the shell. The quotes keep paths with spaces in one piece, and
// 2>&1 puts error messages into the same output, where the tests look for them.
GeneratorRun RunGenerator(const std::string& tools, const std::string& out) {
    const std::string command = std::string("'") + ASSET_GEN_PATH + "' --tools '" + tools + "' --out '" + out + "' 2>&1";
    GeneratorRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[256];
    // A line longer than the buffer arrives in several pieces, which the appending joins again.
    // Reading goes on until the program closes its output; closing the pipe earlier could break
    // off a program that is still writing.
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        run.output += buffer;
    }
    run.status = pclose(pipe);
    return run;
}

// The build stops on what the program answers: a bad line must end it with a failure and the
// place of the line, and write no image list.
TEST(AssetGenProgram, BadManifestLineFailsWithItsPlace) {
    testsupport::ScopedTempDir tools;
    std::filesystem::create_directories(tools.Path() + "manifest");
    const std::string bad = "picture a 4x4\n\n    fill circle 1 2 1\n";
    ASSERT_TRUE(testsupport::WriteBytes(tools.Path() + "manifest/app.txt", std::vector<uint8_t>(bad.begin(), bad.end())));
    const GeneratorRun run = RunGenerator(tools.Path(), tools.Path() + "GameData");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("manifest/app.txt:3: picture \"a\" is drawn from tools/art/a.svg"), std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(tools.Path() + "GameData/Graphic/image_data.dat"));
}

// The counterpart of the test above: the smallest tree that works, one picture and its drawing. It
// shows that the failure there comes from the bad line and not from how the program is called.
TEST(AssetGenProgram, GoodManifestSucceeds) {
    testsupport::ScopedTempDir tools;
    std::filesystem::create_directories(tools.Path() + "manifest");
    const std::string good = "picture a 4x4\n";
    ASSERT_TRUE(testsupport::WriteBytes(tools.Path() + "manifest/app.txt", std::vector<uint8_t>(good.begin(), good.end())));
    WriteText(tools.Path() + "art/a.svg", Svg("viewBox=\"0 0 4 4\"", "<rect width=\"4\" height=\"4\" fill=\"#FFFFFF\"/>"));
    const GeneratorRun run = RunGenerator(tools.Path(), tools.Path() + "GameData");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadText(tools.Path() + "GameData/Graphic/image_data.dat"), "a 4 4\n");
}

}  // namespace

namespace {

// SVG text is drawn by librsvg with the machine's fonts; the game's own, Comic Neue, is one of
// them. The font caches it keeps must not make the program fail as it ends.
TEST(AssetGenProgram, SvgTextIsDrawnAndTheRunEndsCleanly) {
    testsupport::ScopedTempDir tools;
    std::filesystem::create_directories(tools.Path() + "manifest");
    WriteText(tools.Path() + "manifest/app.txt", "picture a 64x32 plain\n");
    WriteText(tools.Path() + "art/a.svg",
              Svg("viewBox=\"0 0 64 32\"", "<text x=\"4\" y=\"26\" font-family=\"Comic Neue\" font-size=\"24\" "
                                           "fill=\"#FFFFFF\">Ab</text>"));
    const GeneratorRun run = RunGenerator(tools.Path(), tools.Path() + "GameData");
    EXPECT_EQ(run.status, 0) << run.output;
    // The output includes the error stream, so a warning printed while the program shuts down
    // fails the test even when the status is 0.
    EXPECT_EQ(run.output, "");
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(testsupport::ReadPngFile(tools.Path() + "GameData/Graphic/a.png", width, height, rgba));
    int inked = 0;
    // Starts at byte 3 and steps by 4 to look at alpha alone. Of the 2048 pixels more than 40 must
    // be over half covered: enough to show that letters were drawn, without fixing their shapes,
    // which depend on the fonts installed.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        inked += rgba[i] > 128 ? 1 : 0;
    }
    EXPECT_GT(inked, 40);
}

}  // namespace

namespace {

// What of a large picture is drawn: every pixel that shows, and every pixel a linear filter could
// mix into one, lies inside a part; parts do not overlap; a picture that would save little, or a
// small one, is drawn whole.
TEST(AtlasPacker, ShownPartsHoldEverythingThatShows) {
    struct Case {
        const char* what;
        int width, height;
        int ring;       // opaque within this many pixels of the edge (0: nowhere), else transparent
        bool dots;      // a few single pixels inside
        bool inParts;   // drawn in parts
    };
    // A ring of 1000 is wider than any picture here and makes every pixel opaque; a ring of 0 sets
    // none, as no distance to the edge is below 0.
    const Case cases[] = {
        {"a frame round a hole", 512, 288, 40, false, true},
        {"the frame with specks in the hole", 512, 288, 40, true, true},
        {"opaque throughout", 512, 288, 1000, false, false},
        {"a small frame", 100, 100, 10, false, false},
        {"nothing at all", 300, 300, 0, false, false},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> rgba(size_t(c.width) * c.height * 4, 0);
        // Sets only the alpha, as a pixel counts as showing here when its alpha is not zero.
        auto set = [&](int x, int y) { rgba[(size_t(y) * c.width + x) * 4 + 3] = 255; };
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // The distance to the nearest edge decides. With a ring of 40 on 512x288, columns
                // 0 to 39 are set and the hole runs from 40 to 471 across and from 40 to 247 down.
                if (std::min(std::min(x, y), std::min(c.width - 1 - x, c.height - 1 - y)) < c.ring) set(x, y);
            }
        }
        // Each of these lies alone inside the hole, where a cover made for the frame only would
        // miss it.
        if (c.dots) {
            set(200, 100);
            set(256, 144);  // on a cell's corner
            set(300, 191);  // a pixel short of a cell's edge
        }
        const std::vector<AtlasPacker::Rect> parts = AtlasPacker::CoverRects(rgba, c.width, c.height);
        // An empty result stands for a picture that is drawn whole, not for one with nothing to
        // draw.
        EXPECT_EQ(!parts.empty(), c.inParts) << c.what;
        long covered = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            const AtlasPacker::Rect& a = parts[i];
            covered += long(a.width) * a.height;
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.width > 0 && a.height > 0 && a.x + a.width <= c.width &&
                        a.y + a.height <= c.height)
                << c.what;
            for (size_t k = 0; k < i; ++k) {
                const AtlasPacker::Rect& b = parts[k];
                // Two rectangles are apart when one ends before the other begins on either axis.
                // The ends are exclusive, so parts may touch without overlapping.
                EXPECT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                            b.y + b.height <= a.y)
                    << c.what << ": parts " << k << " and " << i << " overlap";
            }
        }
        if (parts.empty()) continue;
        // Parts must save at least a fifth of the area: of 512 * 288 = 147456 pixels they may
        // cover at most 117964. The frame itself has 57600. The areas can simply be added because
        // the parts do not overlap.
        EXPECT_LE(covered * 5, long(c.width) * c.height * 4) << c.what;
        auto inside = [&](int x, int y) {
            for (const AtlasPacker::Rect& r : parts) {
                if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
            }
            return false;
        };
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (rgba[(size_t(y) * c.width + x) * 4 + 3] == 0) continue;
                // Linear filtering at a showing pixel can reach its direct neighbours, diagonal
                // ones included, so all of them must be covered. Neighbours beyond the picture's
                // edge do not exist and are skipped.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int px = x + dx, py = y + dy;
                        if (px < 0 || py < 0 || px >= c.width || py >= c.height) continue;
                        ASSERT_TRUE(inside(px, py)) << c.what << ": " << px << ", " << py;
                    }
                }
            }
        }
    }
}

// However many pictures of whatever sizes: each lies inside its page with its border, and no two
// borders share a pixel; the layout depends on nothing but the input.
TEST(AtlasPacker, PlacesEveryPictureApartOnPagesItFits) {
    std::vector<AtlasPacker::Placement> wanted;
    for (int i = 0; i < 300; ++i) {
        AtlasPacker::Placement p;
        p.picture = "p" + std::to_string(i);
        // The two multipliers give a mix of wide, tall and tiny pictures without random numbers:
        // p0 is 1x1 and p1 is 38x54. The remainder keeps each side between 1 and kMaxPictureSide.
        p.width = 1 + (i * 37) % AtlasPacker::kMaxPictureSide;
        p.height = 1 + (i * 53) % AtlasPacker::kMaxPictureSide;
        wanted.push_back(p);
    }
    const AtlasPacker::Layout layout = AtlasPacker::Pack(wanted);
    ASSERT_EQ(layout.placements.size(), wanted.size());
    EXPECT_GT(layout.pages.size(), 1u) << "more than one page's worth";
    const int pad = AtlasPacker::kPadding;
    for (size_t i = 0; i < layout.placements.size(); ++i) {
        const AtlasPacker::Placement& p = layout.placements[i];
        EXPECT_EQ(p.picture, wanted[i].picture) << "in the order given";
        EXPECT_EQ(p.width, wanted[i].width);
        // The cast turns a negative page into a huge number, so a picture that was never placed
        // fails here, before its page is looked up.
        ASSERT_LT(size_t(p.page), layout.pages.size());
        const AtlasPacker::Page& page = layout.pages[p.page];
        EXPECT_LE(page.width, AtlasPacker::kPageWidth);
        EXPECT_LE(page.height, AtlasPacker::kPageHeight);
        EXPECT_TRUE(p.x - pad >= 0 && p.y - pad >= 0 && p.x + p.width + pad <= page.width &&
                    p.y + p.height + pad <= page.height)
            << p.picture;
        for (size_t j = 0; j < i; ++j) {
            const AtlasPacker::Placement& q = layout.placements[j];
            if (q.page != p.page) continue;
            // Both pictures bring their own border, so the gap between them must be at least twice
            // the padding. With a padding of 2, a picture ending at x 12 allows the next to start
            // at 16.
            const bool apart = p.x + p.width + pad <= q.x - pad || q.x + q.width + pad <= p.x - pad ||
                               p.y + p.height + pad <= q.y - pad || q.y + q.height + pad <= p.y - pad;
            ASSERT_TRUE(apart) << p.picture << " and " << q.picture;
        }
    }
    // Packing the same list again in the same process also shows that no state is left over from
    // the first call.
    const AtlasPacker::Layout again = AtlasPacker::Pack(wanted);
    for (size_t i = 0; i < layout.placements.size(); ++i) {
        EXPECT_TRUE(again.placements[i].x == layout.placements[i].x && again.placements[i].y == layout.placements[i].y &&
                    again.placements[i].page == layout.placements[i].page);
    }
}

// Which atlas a picture goes to: the first whose prefix starts its name, listed and small enough.
TEST(AtlasPacker, APictureGoesToTheFirstAtlasThatNamesIt) {
    Manifest manifest;
    // The order matters: "game_images/" starts the names of the skin pictures too, so the narrower
    // prefix has to come first to win. The expected atlas in the table is a position in this list,
    // with -1 for none.
    manifest.atlases.push_back(AtlasEntry{{}, "fighter", {"game_images/skin/"}});
    manifest.atlases.push_back(AtlasEntry{{}, "misc", {"game_images/"}});
    const struct {
        const char* name;
        int side;
        bool listed;
        int atlas;
    } cases[] = {
        {"game_images/skin/stick/head", 176, true, 0},
        {"game_images/skin_trade/stick1", 176, true, 1},  // a prefix is not a folder unless it says so
        {"game_images/bot_pointer", 64, true, 1},
        {"game_images/background1", 1024, true, -1},      // too large to share a page
        {"game_images/skin/stick/face", 176, false, -1},  // the game loads it from its file
        {"framework_images/blank", 4, true, -1},
    };
    for (const auto& c : cases) {
        PictureEntry picture;
        picture.name = c.name;
        picture.width = c.side;
        picture.height = c.side;
        picture.listed = c.listed;
        EXPECT_EQ(AtlasPacker::AtlasOf(manifest, picture), c.atlas) << c.name;
    }
}

}  // namespace
