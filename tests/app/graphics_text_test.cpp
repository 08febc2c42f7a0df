/*
 * Checks how text is placed, scaled, coloured and recorded. A DrawString call goes through the
 * current font to a pool of labels that share its style and raster size, and the label it takes is
 * recorded by the renderer in call order. SetFont has to come before SetFontSize and before
 * drawing, since without a font both leave nothing behind. Tests that look at drawn labels need a
 * real font file and skip when there is none; those on font bookkeeping or a missing file run
 * anywhere.
 */
#include "app/graphics/TextDrawing.h"
#include "app/graphics/TextFont.h"
#include "graphics_test_support.h"
#include "platform/Label.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using graphics_test::GraphicsWorld;
using Kind = platform::DrawRecord::Kind;

constexpr char kFont[] = "comic_sans.ttf";

// The game's font file under the temporary asset root, copied from a system font.
class TextTest : public GraphicsWorld {
protected:
    // The base fixture has already pointed the asset root at the temporary directory, so the copy
    // lands where the font's relative path leads. With no system font nothing is written and
    // fontAvailable stays false.
    TextTest() {
        const std::string source = testsupport::TestFontPath();
        fontAvailable = !source.empty();
        if (fontAvailable) {
            platform::FileSystem::MakeDirectories(assets.Path() + "GameData/Font");
            std::ifstream in(source, std::ios::binary);
            std::ofstream out(assets.Path() + "GameData/Font/" + kFont, std::ios::binary);
            out << in.rdbuf();
        }
    }
    std::vector<platform::DrawRecord> Labels() {
        std::vector<platform::DrawRecord> labels;
        for (const platform::DrawRecord& record : Renderer().Records()) {
            if (record.kind == Kind::Label) labels.push_back(record);
        }
        return labels;
    }
    // Draws unrotated and not sharp, so the tests name only the style they are about.
    void Text(const char* text, b2Vec2 at, TEXT_HALIGNMENT h = TEXT_HALIGNMENT_CENTER,
              TEXT_VALIGNMENT v = TEXT_VALIGNMENT_CENTER, bool bold = false, bool outline = false) {
        graphic.DrawString(text, at, 0.0f, h, v, bold, outline, false);
    }
    bool fontAvailable = false;
};

// A macro and not a function: GTEST_SKIP returns from the function it stands in, so it has to
// expand inside the test body itself.
#define REQUIRE_FONT()                                      \
    if (!fontAvailable) GTEST_SKIP() << "no TrueType font installed"

TEST_F(TextTest, FontsAreCachedByFileName) {
    graphic.text.SetFont(kFont);
    TextFont* first = graphic.text.currentFont;
    graphic.text.SetFont("other.ttf");
    graphic.text.SetFont(kFont);
    // Going back to an earlier name must find the same TextFont, with its pools, instead of adding
    // a third entry. No font file is needed, as only the bookkeeping is looked at.
    EXPECT_EQ(graphic.text.currentFont, first);
    ASSERT_EQ(graphic.text.fonts.size(), 2u);
    EXPECT_EQ(first->path, "GameData/Font/comic_sans.ttf");
    EXPECT_EQ(first->type, FONT_TYPE_TRUETYPE);
    EXPECT_FLOAT_EQ(first->rasterSize, 60.0f);
    graphic.text.SetFont("digits.fnt");
    // The file name's ending picks the type: .ttf gives a TrueType font, .fnt a bitmap one.
    EXPECT_EQ(graphic.text.currentFont->type, FONT_TYPE_BITMAP);
}

TEST_F(TextTest, FontSizeIsInWorldUnits) {
    graphic.text.SetFontSize(3.0f);  // no font yet: nothing happens
    graphic.text.SetFont(kFont);
    graphic.text.SetFontSize(3.0f);
    // 3 units at ten pixels each are 30, and the text is rendered at 60, so it is shown at 30 / 60
    // = 0.5.
    EXPECT_FLOAT_EQ(graphic.text.currentFont->displaySize, 30.0f);
    EXPECT_FLOAT_EQ(graphic.text.currentFont->scale, 0.5f);
}

struct AlignCase {
    const char* label;
    TEXT_HALIGNMENT h;
    TEXT_VALIGNMENT v;
    platform::Vec2 anchor;
    platform::HAlign lines;
};

// Runs the same draw with different alignments. Only the anchor and the alignment of the lines may
// change with them; position, rotation and scale must not.
class TextAlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, PositionIsTheNamedEndOfTheText) {
    REQUIRE_FONT();
    const AlignCase c = GetParam();
    camera.zoom = 2.0f;
    camera.centre.Set(1.0f, 0.0f);
    // Zoom and centre take effect only here, so the update has to come before the draw.
    camera.UpdateCamera();  // scale 20, origin (-380, -300)
    graphic.text.SetFont(kFont);
    graphic.text.SetFontSize(3.0f);
    graphic.DrawString("Round 1", b2Vec2(2.0f, 1.0f), 0.5f, c.h, c.v, false, false, false);

    const std::vector<platform::DrawRecord> labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "Round 1");
    EXPECT_FLOAT_EQ(labels[0].anchor.x, c.anchor.x);
    EXPECT_FLOAT_EQ(labels[0].anchor.y, c.anchor.y);
    // 2 * 20 + 380 = 420 and 1 * 20 + 300 = 320: world position times camera scale, minus the
    // origin.
    EXPECT_FLOAT_EQ(labels[0].position.x, 420.0f);
    EXPECT_FLOAT_EQ(labels[0].position.y, 320.0f);
    // Clockwise degrees with the game's own ratio; scale = 0.5 * 20 * 0.1.
    EXPECT_NEAR(labels[0].rotation, -57.295647f * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(labels[0].scaleX, 1.0f);
    // The anchor places the text as a block, while this setting lines up the rows inside it, so
    // both have to follow the horizontal alignment. Values outside the enum fall back to the
    // centre on both axes.
    EXPECT_EQ(graphic.text.currentFont->lastLabel->HorizontalAlignment(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, TextAlignTest,
    ::testing::Values(
        AlignCase{"leftTop", TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_TOP, {0, 1}, platform::HAlign::Left},
        AlignCase{"centre", TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, {0.5f, 0.5f}, platform::HAlign::Center},
        // Ends at its position with its bottom right corner.
        AlignCase{"rightBottom", TEXT_HALIGNMENT_RIGHT, TEXT_VALIGNMENT_BOTTOM, {1, 0}, platform::HAlign::Right},
        AlignCase{"otherValues", static_cast<TEXT_HALIGNMENT>(7), static_cast<TEXT_VALIGNMENT>(-1), {0.5f, 0.5f},
                  platform::HAlign::Center}),
    [](const ::testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.label); });

TEST_F(TextTest, ColourIsTheCurrentColourInBytesAndSizeIsMeasuredInWorldUnits) {
    REQUIRE_FONT();
    graphic.text.SetFont(kFont);
    graphic.text.SetFontSize(3.0f);
    graphic.SetColor(GameColor(1.0f, 0.5f, 0.25f, 0.5f));
    Text("Wave 3", b2Vec2(0, 0));
    EXPECT_EQ(graphic.text.textColor.r, 255);
    // Channels are multiplied by 255 and cut off, not rounded: 127.5 gives 127 and 63.75 gives 63.
    EXPECT_EQ(graphic.text.textColor.g, 127);
    EXPECT_EQ(graphic.text.textColor.b, 63);
    EXPECT_EQ(graphic.text.textColor.a, 127);  // not premultiplied

    TextFont* font = graphic.text.currentFont;
    const platform::Size content = font->lastLabel->ContentSize();
    ASSERT_GT(content.width, 0.0f);
    // The content size is in raster units; the font's scale of 0.5 turns it into pixels at zoom 1,
    // and 0.1 turns those into world units.
    EXPECT_FLOAT_EQ(font->lastSize.x, content.width * 0.5f * 0.1f);
    EXPECT_FLOAT_EQ(font->lastSize.y, content.height * 0.5f * 0.1f);
}

TEST_F(TextTest, PoolsKeepTheBusiestFramesLabelsAndHandThemOutAgain) {
    REQUIRE_FONT();
    graphic.text.SetFont(kFont);
    for (int i = 0; i < 30; ++i) Text(std::to_string(i).c_str(), b2Vec2(0, 0));
    TextFont* font = graphic.text.currentFont;
    ASSERT_EQ(font->pools.size(), 1u);
    EXPECT_EQ(font->pools[0]->labels.size(), 30u);
    platform::Label* firstLabel = font->pools[0]->labels[0].get();

    // Two separate resets: this one makes the pools hand out their labels from the start again,
    // the next one empties the renderer's records so that only the second frame is counted.
    graphic.BeginFrame();
    ClearRecords();
    for (int i = 0; i < 10; ++i) Text("again", b2Vec2(0, 0));
    EXPECT_EQ(font->pools[0]->labels.size(), 30u);
    // The next free label. It counts this frame's 10 texts, while the pool still holds the 30
    // labels of the busier frame.
    EXPECT_EQ(font->pools[0]->next, 10);
    EXPECT_EQ(font->pools[0]->labels[0].get(), firstLabel);
    EXPECT_EQ(firstLabel->String(), "again");
    EXPECT_EQ(Labels().size(), 10u);
}

TEST_F(TextTest, EachStyleAndRasterSizeHasItsOwnPool) {
    REQUIRE_FONT();
    graphic.text.SetFont(kFont);
    graphic.text.SetFontSize(3.0f);
    TextFont* font = graphic.text.currentFont;
    Text("plain", b2Vec2(0, 0));
    Text("bold", b2Vec2(0, 0), TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, true, false);
    Text("outlined", b2Vec2(0, 0), TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, false, true);
    // Pools are added in the order their styles first appear: plain, bold, outlined. The indices
    // below rely on that.
    ASSERT_EQ(font->pools.size(), 3u);
    EXPECT_TRUE(font->pools[1]->bold);
    EXPECT_TRUE(font->pools[1]->labels[0]->IsBold());
    EXPECT_EQ(font->pools[2]->labels[0]->OutlineSize(), 2);
    // The call's style does not stick to the font.
    EXPECT_FALSE(font->bold);
    EXPECT_FALSE(font->outline);

    // Sharp: rendered at the display size (30) at scale 1, for this call only.
    graphic.DrawString("sharp", b2Vec2(0, 0), 0.0f, TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_TOP, false, false, true);
    ASSERT_EQ(font->pools.size(), 4u);
    EXPECT_FLOAT_EQ(font->pools[3]->size, 30.0f);
    EXPECT_FLOAT_EQ(Labels().back().scaleX, 1.0f);
    // Rendered at 2 world units = 20 points, shown at 30.
    graphic.DrawString("sized", b2Vec2(0, 0), 0.0f, TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_TOP, 2.0f, false, false);
    // The 2.0f stands where the other calls pass the bold flag and gives the raster size in world
    // units. A text rendered at 20 and shown at 30 is scaled by 30 / 20 = 1.5.
    ASSERT_EQ(font->pools.size(), 5u);
    EXPECT_FLOAT_EQ(font->pools[4]->size, 20.0f);
    EXPECT_FLOAT_EQ(Labels().back().scaleX, 1.5f);
    // Both calls used a raster size of their own, so the font has to be back at 60 and 0.5 for the
    // next plain text.
    EXPECT_FLOAT_EQ(font->rasterSize, 60.0f);
    EXPECT_FLOAT_EQ(font->scale, 0.5f);
}

TEST_F(TextTest, NothingIsDrawnWithoutAFontOrWithAMissingFontFile) {
    Text("nobody", b2Vec2(0, 0));
    EXPECT_TRUE(Labels().empty());
    graphic.text.SetFont("missing.ttf");
    Text("nothing", b2Vec2(0, 0));
    EXPECT_TRUE(Labels().empty());
    // A label that cannot be made leaves no last label and a zero size, so a caller that lays out
    // by lastSize gets 0. The pool for the style exists all the same, but stays empty.
    EXPECT_EQ(graphic.text.currentFont->lastLabel, nullptr);
    EXPECT_FLOAT_EQ(graphic.text.currentFont->lastSize.x, 0.0f);
    ASSERT_EQ(graphic.text.currentFont->pools.size(), 1u);
    EXPECT_TRUE(graphic.text.currentFont->pools[0]->labels.empty());
}

TEST_F(TextTest, LabelsAndPrimitivesShareOneOrderedStream) {
    REQUIRE_FONT();
    const std::vector<uint8_t> pixels = graphics_test::Solid(4, 4, 255, 255, 255, 255);
    std::unique_ptr<GameImage> image(
        GameImage::FromPixels(reinterpret_cast<const char*>(pixels.data()), pixels.size(), 4, 4));
    graphic.text.SetFont(kFont);
    // The same picture goes before and after the text, so its texture name marks both ends of the
    // stream and a text moved out of turn would show.
    graphic.drawing.Draw(image.get(), b2Vec2(0, 0), 1, 1, 0, b2Vec2(0, 0), 0, FLIP_NONE);
    Text("between", b2Vec2(0, 0));
    graphic.drawing.Draw(image.get(), b2Vec2(0, 0), 1, 1, 0, b2Vec2(0, 0), 0, FLIP_NONE);

    std::vector<Kind> kinds;
    std::vector<unsigned> textures;
    for (const platform::DrawRecord& record : Renderer().Records()) {
        kinds.push_back(record.kind);
        textures.push_back(record.texture);
    }
    // Picture, label (with its own strip), picture.
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[0], Kind::Strip);
    EXPECT_EQ(textures[0], static_cast<unsigned>(image->textureName));
    EXPECT_EQ(kinds[1], Kind::Label);
    EXPECT_EQ(kinds[2], Kind::Strip);
    // The strip right after the label record is the text's own, hence a texture other than the
    // picture's. Three draws therefore give four records.
    EXPECT_NE(textures[2], static_cast<unsigned>(image->textureName));
    EXPECT_EQ(kinds[3], Kind::Strip);
    EXPECT_EQ(textures[3], static_cast<unsigned>(image->textureName));
}

}  // namespace
