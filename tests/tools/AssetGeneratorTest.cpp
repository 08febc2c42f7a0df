#include "app/graphics/PixelBlockSwap.h"
#include "platform/audio/WavHeader.h"
#include "src/AssetGenerator.h"
#include "src/ManifestParser.h"
#include "src/PicturePainter.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* const kSmallManifest =
    "picture ui/blank 4x4\n"
    "picture ui/ramp 40x30 preload\n"
    "    linear 0 0 40 0 #FF000000 #00FF80FF\n"
    "    fill all\n"
    "picture ui/logo 64x16 unlisted\n"
    "    colour #123456\n"
    "    fill roundrect 0 0 64 16 4\n"
    "picture ui/raw 20x20 plain\n"
    "    fill circle 10 10 8\n"
    "sound fx/click rate=22050 preload\n"
    "    tone freq=1000 dur=0.25 vol=0.5\n"
    "sound fx/boom\n"
    "    noise dur=0.1 smooth=0.5\n"
    "    tone freq=80 start=0.05 dur=0.5\n";

class SmallTree : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        ASSERT_TRUE(ManifestParser::ParseText(kSmallManifest, "small.txt", manifest_, errors));
        ASSERT_TRUE(AssetGenerator::Generate(manifest_, dir_.Path(), out(), errors))
            << (errors.empty() ? "" : errors.front());
    }
    std::string out() const { return dir_.Path() + "GameData"; }

    testsupport::ScopedTempDir dir_;
    Manifest manifest_;
};

TEST_F(SmallTree, ListsEveryListedPictureWithItsSize) {
    EXPECT_EQ(ReadText(out() + "/Graphic/image_data.dat"), "ui/blank 4 4\nui/ramp 40 30\nui/raw 20 20\n");
    EXPECT_EQ(ReadText(out() + "/Graphic/preload.dat"), "ui/ramp\n");
    EXPECT_EQ(ReadText(out() + "/Sound/preload.dat"), "fx/click\n");
}

TEST_F(SmallTree, PicturesAreStoredSwappedUnlessPlain) {
    PicturePainter painter(out());
    for (const PictureEntry& picture : manifest_.pictures) {
        SCOPED_TRACE(picture.name);
        int width = 0, height = 0, colourType = 0;
        std::vector<uint8_t> stored;
        ASSERT_TRUE(testsupport::ReadPngFile(out() + "/Graphic/" + picture.name + ".png", width, height, stored,
                                             &colourType));
        EXPECT_EQ(width, picture.width);
        EXPECT_EQ(height, picture.height);
        EXPECT_EQ(colourType, 6);
        std::vector<unsigned char> drawn;
        std::string error;
        ASSERT_TRUE(painter.Paint(picture, drawn, error)) << error;
        std::vector<unsigned char> restored(stored.begin(), stored.end());
        if (picture.swapped) {
            PixelBlockSwap::Apply(restored.data(), restored.size(), width, height);
        }
        EXPECT_EQ(restored, drawn);
    }
    // The ramp changes along every row, so its stored order must differ from the drawing.
    int width = 0, height = 0;
    std::vector<uint8_t> ramp;
    ASSERT_TRUE(testsupport::ReadPngFile(out() + "/Graphic/ui/ramp.png", width, height, ramp));
    std::vector<unsigned char> drawn;
    std::string error;
    ASSERT_TRUE(painter.Paint(manifest_.pictures[1], drawn, error));
    EXPECT_NE(std::vector<unsigned char>(ramp.begin(), ramp.end()), drawn);
}

TEST_F(SmallTree, PaintsStraightAlpha) {
    PicturePainter painter(out());
    std::vector<unsigned char> drawn;
    std::string error;
    ASSERT_TRUE(painter.Paint(manifest_.pictures[2], drawn, error));  // opaque #123456 box
    const std::size_t centre = (8 * 64 + 32) * 4;
    EXPECT_EQ(drawn[centre + 0], 0x12);
    EXPECT_EQ(drawn[centre + 1], 0x34);
    EXPECT_EQ(drawn[centre + 2], 0x56);
    EXPECT_EQ(drawn[centre + 3], 0xFF);
    ASSERT_TRUE(painter.Paint(manifest_.pictures[0], drawn, error));  // nothing drawn
    EXPECT_EQ(drawn, std::vector<unsigned char>(4 * 4 * 4, 0));
}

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
        EXPECT_NEAR(header.Seconds(), c.seconds, 1.0 / c.rate);
        const std::string bytes = ReadText(out() + c.file);
        EXPECT_EQ(bytes.size(), 44 + header.dataBytes);
        // Something audible, not a silent file.
        bool loud = false;
        for (std::size_t i = 44; i + 1 < bytes.size() && !loud; i += 2) {
            const int sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
            loud = sample > 8000 || sample < -8000;
        }
        EXPECT_TRUE(loud);
    }
}

TEST_F(SmallTree, SameManifestGivesTheSameBytes) {
    testsupport::ScopedTempDir again;
    std::vector<std::string> errors;
    ASSERT_TRUE(AssetGenerator::Generate(manifest_, again.Path(), again.Path() + "GameData", errors));
    for (const char* file : {"/Graphic/ui/ramp.png", "/Graphic/ui/raw.png", "/Sound/fx/boom.wav",
                             "/Graphic/image_data.dat"}) {
        EXPECT_EQ(ReadText(out() + file), ReadText(again.Path() + "GameData" + file)) << file;
    }
}

struct GenerateFault {
    const char* manifest;
    const char* words;  // part of the one message
};

class AssetGeneratorFaults : public ::testing::TestWithParam<GenerateFault> {};

TEST_P(AssetGeneratorFaults, FailWithAPlacedMessage) {
    testsupport::ScopedTempDir dir;
    Manifest manifest;
    std::vector<std::string> errors;
    ASSERT_TRUE(ManifestParser::ParseText(GetParam().manifest, "m.txt", manifest, errors));
    EXPECT_FALSE(AssetGenerator::Generate(manifest, dir.Path(), dir.Path() + "GameData", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("m.txt:", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().words), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Table, AssetGeneratorFaults,
    ::testing::Values(
        GenerateFault{"copy /no/such/font.otf Font/f.ttf package=fonts-nothing\n", "fonts-nothing"},
        GenerateFault{"copy shaders/none.fsh Shaders/none.fsh\n", "missing"},
        GenerateFault{"picture a 32x32\n    fill text 16 16 10 \"x\"\n", "font"},
        GenerateFault{"picture a 32x32\n    restore\n", "drawing failed"}));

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
        EXPECT_TRUE(listed.emplace(name, std::make_pair(width, height)).second) << name;
    }
    for (const PictureEntry& picture : manifest.pictures) {
        SCOPED_TRACE(picture.name);
        int fileWidth = 0, fileHeight = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(testsupport::ReadPngFile(out + "/Graphic/" + picture.name + ".png", fileWidth, fileHeight, rgba));
        EXPECT_EQ(listed.count(picture.name), picture.listed ? 1u : 0u);
        if (picture.listed) {
            EXPECT_EQ(listed[picture.name], std::make_pair(fileWidth, fileHeight));
        }
    }
    for (const char* file : {"/Font/comic_sans.ttf", "/Shaders/scene_filter.fsh", "/Shaders/scene_speed_filter.fsh",
                             "/Sound/button.wav", "/Graphic/game_images/logo.png", "/Graphic/game_images/door_bg.png"}) {
        EXPECT_FALSE(ReadText(out + file).empty()) << file;
    }
    // Every preloaded name is one the game can find in its list.
    std::istringstream preload(ReadText(out + "/Graphic/preload.dat"));
    while (preload >> name) {
        EXPECT_EQ(listed.count(name), 1u) << name;
    }
}

TEST(AssetGenerator, HeadsAreDistinctWhiteShapes) {
    Manifest manifest;
    std::vector<std::string> errors;
    std::string text;
    for (int i = 0; i < 25; ++i) {
        text += "picture head" + std::to_string(i) + " 176x176\n    recipe stick_head " + std::to_string(i) + "\n";
    }
    ASSERT_TRUE(ManifestParser::ParseText(text, "heads.txt", manifest, errors));
    PicturePainter painter("");
    std::vector<std::vector<unsigned char>> looks;
    for (const PictureEntry& picture : manifest.pictures) {
        std::vector<unsigned char> rgba;
        std::string error;
        ASSERT_TRUE(painter.Paint(picture, rgba, error)) << error;
        // Grey only (the face colour tints them), and the centre of the face is covered.
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            ASSERT_TRUE(rgba[i] == rgba[i + 1] && rgba[i + 1] == rgba[i + 2]) << picture.name;
        }
        EXPECT_EQ(rgba[(88 * 176 + 88) * 4 + 3], 255) << picture.name;
        for (const auto& other : looks) {
            EXPECT_NE(other, rgba) << picture.name;
        }
        looks.push_back(rgba);
    }
}

}  // namespace

namespace {

struct GeneratorRun {
    int status;
    std::string output;
};

GeneratorRun RunGenerator(const std::string& tools, const std::string& out) {
    const std::string command = std::string("'") + ASSET_GEN_PATH + "' --tools '" + tools + "' --out '" + out + "' 2>&1";
    GeneratorRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[256];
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
    const std::string bad = "picture a 4x4\n\n    fill circle 1 2\n";
    ASSERT_TRUE(testsupport::WriteBytes(tools.Path() + "manifest/app.txt", std::vector<uint8_t>(bad.begin(), bad.end())));
    const GeneratorRun run = RunGenerator(tools.Path(), tools.Path() + "GameData");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("manifest/app.txt:3: circle needs 3 numbers"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(tools.Path() + "GameData/Graphic/image_data.dat"));
}

TEST(AssetGenProgram, GoodManifestSucceeds) {
    testsupport::ScopedTempDir tools;
    std::filesystem::create_directories(tools.Path() + "manifest");
    const std::string good = "picture a 4x4\n    fill all\n";
    ASSERT_TRUE(testsupport::WriteBytes(tools.Path() + "manifest/app.txt", std::vector<uint8_t>(good.begin(), good.end())));
    const GeneratorRun run = RunGenerator(tools.Path(), tools.Path() + "GameData");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadText(tools.Path() + "GameData/Graphic/image_data.dat"), "a 4 4\n");
}

}  // namespace
