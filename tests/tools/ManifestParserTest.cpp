/*
 * Checks how manifest text becomes a filled Manifest or a list of messages. Good input is parsed
 * from memory and compared field by field; bad input comes from a table with one fault per row,
 * checked by the number of messages, the place they start with and part of their wording. The
 * Manifest and the error list belong to the caller, and a second call on the same Manifest still
 * knows the names of the first, which is how clashes between files are tested.
 */
#include "tools/src/ManifestParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ManifestParser, ReadsPicturesSoundsAndCopies) {
    const std::string text =
        "# a comment\n"
        "copy /usr/share/x.otf Font/a.ttf package=fonts-x\n"
        "\n"
        "picture ui/mask 8x4 preload\n"
        "picture ui/logo 600x200 unlisted plain\n"
        "\n"
        "    recipe palette_cells\n"
        "sound ui/click rate=22050 volume=0.5 preload\n"
        "    tone wave=square freq=880 to=440 dur=0.05 vol=0.5\n"
        "    noise dur=0.01 smooth=0.5\r\n";
    Manifest manifest;
    std::vector<std::string> errors;
    ASSERT_TRUE(ManifestParser::ParseText(text, "app.txt", manifest, errors)) << errors.front();

    ASSERT_EQ(manifest.copies.size(), 1u);
    EXPECT_EQ(manifest.copies[0].destination, "Font/a.ttf");
    EXPECT_EQ(manifest.copies[0].package, "fonts-x");

    ASSERT_EQ(manifest.pictures.size(), 2u);
    const PictureEntry& mask = manifest.pictures[0];
    EXPECT_EQ(mask.name, "ui/mask");
    EXPECT_EQ(mask.width, 8);
    EXPECT_EQ(mask.height, 4);
    // True is what a picture gets without a flag; ui/logo turns it off with the word plain.
    EXPECT_TRUE(mask.swapped);
    EXPECT_TRUE(mask.listed);
    EXPECT_TRUE(mask.preload);
    EXPECT_TRUE(mask.recipe.name.empty());
    EXPECT_EQ(mask.place.line, 4);
    const PictureEntry& logo = manifest.pictures[1];
    EXPECT_FALSE(logo.swapped);
    EXPECT_FALSE(logo.listed);
    EXPECT_EQ(logo.recipe.name, "palette_cells");
    EXPECT_TRUE(logo.recipe.args.empty());
    EXPECT_EQ(logo.recipe.place.line, 7);

    ASSERT_EQ(manifest.sounds.size(), 1u);
    const SoundEntry& click = manifest.sounds[0];
    EXPECT_EQ(click.sampleRate, 22050);
    EXPECT_DOUBLE_EQ(click.volume, 0.5);
    EXPECT_TRUE(click.preload);
    ASSERT_EQ(click.voices.size(), 2u);
    EXPECT_EQ(click.voices[0].wave, SoundVoice::Wave::Square);
    EXPECT_DOUBLE_EQ(click.voices[0].toFrequency, 440);
    EXPECT_EQ(click.voices[1].kind, SoundVoice::Kind::Noise);
    // The last setting of a line that ends in CR LF: the carriage return must be dropped before
    // the number is read.
    EXPECT_DOUBLE_EQ(click.voices[1].smooth, 0.5);
}

struct BadLine {
    const char* text;      // a manifest with one fault
    const char* location;  // the "file:line:" the message must start with
    const char* words;     // part of the message
};

class ManifestParserFaults : public ::testing::TestWithParam<BadLine> {};

TEST_P(ManifestParserFaults, ReportsFileAndLine) {
    const BadLine c = GetParam();
    Manifest manifest;
    std::vector<std::string> errors;
    EXPECT_FALSE(ManifestParser::ParseText(c.text, "areas/app.txt", manifest, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(c.location, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.words), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Table, ManifestParserFaults,
    ::testing::Values(
        BadLine{"pictur a 4x4\n", "areas/app.txt:1:", "unknown entry"},
        BadLine{"picture a 4by4\n", "areas/app.txt:1:", "size"},
        BadLine{"picture a 0x4\n", "areas/app.txt:1:", "size"},
        BadLine{"picture a 5000x4\n", "areas/app.txt:1:", "size"},
        BadLine{"picture ../up 4x4\n", "areas/app.txt:1:", "plain relative path"},
        BadLine{"picture a b 4x4\n", "areas/app.txt:1:", "size"},
        BadLine{"picture a 4x4 shiny\n", "areas/app.txt:1:", "flag"},
        BadLine{"picture a 4x4 unlisted preload\n", "areas/app.txt:1:", "unlisted"},
        BadLine{"\n\npicture a 4x4\n    fill circle 1 2 3\n", "areas/app.txt:4:", "drawn from tools/art/a.svg"},
        BadLine{"picture a 4x4\n    recipe\n", "areas/app.txt:2:", "recipe needs a name"},
        BadLine{"picture a 4x4\n    recipe palette_cells one\n", "areas/app.txt:2:", "not a number"},
        BadLine{"picture a 4x4\n    recipe palette_cells\n    recipe palette_cells\n", "areas/app.txt:3:", "already has a recipe"},
        BadLine{"picture a 4x4\n    recipe nothing_here\n", "areas/app.txt:2:", "unknown recipe"},
        BadLine{"picture a 4x4\n    recipe palette_cells 3\n", "areas/app.txt:2:", "takes no numbers"},
        BadLine{"    fill all\n", "areas/app.txt:1:", "outside"},
        BadLine{"sound hit.wav\n    tone dur=0.1\n", "areas/app.txt:1:", "without .wav"},
        BadLine{"sound a.b/hit\n    tone dur=0.1\n", "areas/app.txt:1:", "without .wav"},
        BadLine{"sound hit.tar.mp3\n    tone dur=0.1\n", "areas/app.txt:1:", "without .wav"},
        BadLine{"sound scene/.mp3\n    tone dur=0.1\n", "areas/app.txt:1:", "without .wav"},
        BadLine{"sound hit rate=8000\n    tone dur=0.1\n", "areas/app.txt:1:", "rate"},
        BadLine{"sound hit\n", "areas/app.txt:1:", "no voice"},
        BadLine{"sound hit\n    buzz dur=1\n", "areas/app.txt:2:", "unknown voice"},
        BadLine{"sound hit\n    tone dur=-1\n", "areas/app.txt:2:", "out of range"},
        BadLine{"sound hit rate=22050\n    tone freq=12000\n", "areas/app.txt:2:", "out of range"},
        BadLine{"sound hit\n    tone smooth=0.5\n", "areas/app.txt:2:", "unknown voice setting"},
        BadLine{"sound hit\n    noise vol=loud\n", "areas/app.txt:2:", "not a number"},
        BadLine{"copy only-source\n", "areas/app.txt:1:", "copy needs"},
        BadLine{"copy \"open Font/a.ttf\n", "areas/app.txt:1:", "unclosed quote"},
        BadLine{"copy a.otf Font/a.ttf\n    fill all\n", "areas/app.txt:2:", "outside"},
        BadLine{"copy a.otf Font/a.ttf pkg=x\n", "areas/app.txt:1:", "package="},
        BadLine{"picture a 4x4\npicture a 8x8\n", "areas/app.txt:2:", "already defined at areas/app.txt:1"},
        BadLine{"atlas hud\n", "areas/app.txt:1:", "at least one picture name prefix"},
        BadLine{"atlas ui/hud game_images/\n", "areas/app.txt:1:", "not a plain file name"},
        BadLine{"atlas hud a/\natlas hud b/\n", "areas/app.txt:2:", "already defined at areas/app.txt:1"}));

TEST(ManifestParser, NamesMustBeUniqueAcrossFiles) {
    Manifest manifest;
    std::vector<std::string> errors;
    ASSERT_TRUE(ManifestParser::ParseText("sound hit\n    tone dur=0.1\n", "app.txt", manifest, errors));
    EXPECT_FALSE(ManifestParser::ParseText("\nsound hit\n    noise dur=0.1\n", "items.txt", manifest, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "items.txt:2: sound \"hit\" is already defined at app.txt:1");
}

TEST(ManifestParser, EveryFaultOfAFileIsReported) {
    Manifest manifest;
    std::vector<std::string> errors;
    EXPECT_FALSE(ManifestParser::ParseText("picture a 1x1\n    fill dot\nsound b\nbogus\n", "f.txt", manifest, errors));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].rfind("f.txt:2:", 0), 0u);
    EXPECT_EQ(errors[1].rfind("f.txt:3:", 0), 0u);  // the sound without a voice
    EXPECT_EQ(errors[2].rfind("f.txt:4:", 0), 0u);
}

TEST(ManifestParser, MissingFileIsAFault) {
    Manifest manifest;
    std::vector<std::string> errors;
    EXPECT_FALSE(ManifestParser::ParseFile("/nonexistent/dir/app.txt", manifest, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/dir/app.txt"), std::string::npos);
}

}  // namespace
