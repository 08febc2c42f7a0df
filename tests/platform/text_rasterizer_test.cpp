/*
 * Checks how text becomes pixels at three levels: measured sizes and bitmaps from LabelRasterizer,
 * glyph quads that draw from atlas textures, and the font cache's answer to a broken file. The
 * bitmap tests share a style builder and two pixel scanners, and mostly compare results with one
 * another instead of with fixed sizes, so they don't depend on exact font metrics. The layout
 * tests start an offscreen engine before asking for quads, and release the atlases to force a
 * fresh layout that cached ones can be compared with. Tests that need the real font are skipped
 * where it isn't installed.
 */
#include "platform/text/LabelRasterizer.h"

#include "platform/Director.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Renderer.h"
#include "platform/Texture.h"
#include "platform/backend/Backend.h"
#include "platform/text/FontCache.h"
#include "platform/text/GlyphAtlas.h"
#include "tests/support/OffscreenEngine.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using platform::Color4B;
using platform::HAlign;
using platform::LabelBitmap;
using platform::LabelRasterizer;
using platform::LabelStyle;
using platform::Size;

namespace {

// An absolute system path, so each suite that uses it checks that the file exists before relying
// on it.
const char* const kFont = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";

// Fields not set here keep the LabelStyle defaults. Comparisons pass the same size and change one
// argument, as with Style(40) against Style(40, 0, true), so a difference comes from that argument
// alone.
LabelStyle Style(float size, int outline = 0, bool bold = false) {
    LabelStyle style;
    style.fontPath = kFont;
    style.fontSize = size;
    style.outlineSize = outline;
    style.bold = bold;
    return style;
}

Size Measure(const std::string& text, const LabelStyle& style) { return LabelRasterizer::Measure(text, style); }

// Both ends are inclusive, so a painted width is right - left + 1. Check left first: when it is
// -1, the other three hold no position either.
struct Extent {
    int left = -1, right = -1, top = -1, bottom = -1;  // inclusive, -1 when nothing is painted
};

// Where pixels with at least `minAlpha` stand within rows [rowBegin, rowEnd).
Extent PaintedExtent(const LabelBitmap& b, int minAlpha = 128, int rowBegin = 0, int rowEnd = -1) {
    if (rowEnd < 0) rowEnd = b.height;
    Extent e;
    for (int y = rowBegin; y < rowEnd; ++y) {
        for (int x = 0; x < b.width; ++x) {
            // Rows are packed without padding, four bytes a pixel with alpha last: in a bitmap 10
            // wide, the alpha of x = 2, y = 1 is byte (10 + 2) * 4 + 3 = 51. The cast comes first
            // so that the product is computed as size_t.
            if (b.pixels[(std::size_t(y) * b.width + x) * 4 + 3] < minAlpha) continue;
            if (e.left < 0 || x < e.left) e.left = x;
            if (x > e.right) e.right = x;
            // Rows are visited from top to bottom, so the first hit fixes top and the latest one
            // is bottom. Columns start over on each row, which is why left and right need real
            // comparisons.
            if (e.top < 0) e.top = y;
            e.bottom = y;
        }
    }
    return e;
}

// All four channels must match within the same pixel; a tolerance of 0 asks for the exact colour.
// An empty bitmap gives false.
bool HasPixel(const LabelBitmap& b, Color4B want, int tolerance) {
    for (std::size_t i = 0; i + 3 < b.pixels.size(); i += 4) {
        if (std::abs(b.pixels[i] - want.r) <= tolerance && std::abs(b.pixels[i + 1] - want.g) <= tolerance &&
            std::abs(b.pixels[i + 2] - want.b) <= tolerance && std::abs(b.pixels[i + 3] - want.a) <= tolerance)
            return true;
    }
    return false;
}

class TextRasterizer : public ::testing::Test {
protected:
    // Checked once for the suite, because its tests all need this font. The LabelLayouts tests
    // don't use the fixture and repeat the check themselves.
    static void SetUpTestSuite() {
        if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "fonts-comic-neue is not installed";
    }
    static void TearDownTestSuite() { LabelRasterizer::ReleaseFonts(); }
};

TEST_F(TextRasterizer, WidthGrowsWithTextAndHeightStaysOneLine) {
    // The order matters: each text must be strictly wider than the one before it, so a new entry
    // has to go where its width belongs.
    const char* texts[] = {"i", "ii", "iii", "Hello", "Hello world", "Hello world, again"};
    Size previous;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const Size size = Measure(text, Style(30));
        EXPECT_GT(size.width, previous.width);
        // The first text has no earlier line to compare its height with.
        if (previous.height > 0) {
            EXPECT_EQ(size.height, previous.height);
        }
        previous = size;
    }
}

TEST_F(TextRasterizer, SizeGrowsWithFontSize) {
    const float sizes[] = {8, 12, 20.5f, 30, 60, 120};
    Size previous;
    for (float points : sizes) {
        SCOPED_TRACE(points);
        const Size size = Measure("Fight!", Style(points));
        EXPECT_GT(size.width, previous.width);
        EXPECT_GT(size.height, previous.height);
        // One line is about as tall as the font size (ascent plus descent of this font).
        EXPECT_GE(size.height, 0.9f * points);
        // The extra 1 leaves room for rounding to whole pixels, which weighs most at small sizes:
        // at 8 points the height must lie between 7.2 and 13.8.
        EXPECT_LE(size.height, 1.6f * points + 1);
        previous = size;
    }
    // Twice the size gives about twice the box.
    const Size s30 = Measure("Fight!", Style(30));
    const Size s60 = Measure("Fight!", Style(60));
    EXPECT_NEAR(s60.width / s30.width, 2.0f, 0.15f);
    EXPECT_NEAR(s60.height / s30.height, 2.0f, 0.1f);
}

TEST_F(TextRasterizer, LinesStackByTheLineSkip) {
    const LabelStyle style = Style(24);
    const float one = Measure("Ag", style).height;
    const float two = Measure("Ag\nAg", style).height;
    const float three = Measure("Ag\nAg\nAg", style).height;
    // The distance from one line to the next is derived, not asked for: two lines are one + skip
    // high and three are one + 2 * skip, which the exact comparison below relies on.
    const float skip = two - one;
    EXPECT_GE(skip, 0.8f * one);
    EXPECT_EQ(three - two, skip);
    EXPECT_EQ(Measure("Ag\n\nAg", style).height, three);  // an empty line still takes its place
    // The box is as wide as the widest line.
    EXPECT_EQ(Measure("short\nthe longest line\nmid", style).width, Measure("the longest line", style).width);
}

TEST_F(TextRasterizer, OutlineGrowsTheBoxOnEverySide) {
    const struct {
        const char* text;
        int outline;
    } cases[] = {{"Play", 1}, {"Play", 2}, {"Play", 5}, {"Two\nlines", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " outline " << c.outline);
        const Size plain = Measure(c.text, Style(40));
        const Size outlined = Measure(c.text, Style(40, c.outline));
        // The outline is added once per side of the whole box and not per line: "Two\nlines" with
        // outline 2 grows by 4 in height, the same as a single line would.
        EXPECT_EQ(outlined.width, plain.width + 2 * c.outline);
        EXPECT_EQ(outlined.height, plain.height + 2 * c.outline);
    }
}

TEST_F(TextRasterizer, RenderMatchesMeasure) {
    LabelStyle wrapped = Style(20);
    // Narrow enough to exercise wrapping, so that measuring and rendering must also agree on where
    // lines break.
    wrapped.maxLineWidth = 60;
    const struct {
        const char* text;
        LabelStyle style;
    } cases[] = {
        {"Start", Style(60)},      {"Start", Style(60, 2)},         {"Start", Style(60, 2, true)},
        {"a\nbc\ndef", Style(17)}, {"one two three four", wrapped}, {"  ", Style(30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const LabelBitmap bitmap = LabelRasterizer::Render(c.text, c.style);
        const Size size = Measure(c.text, c.style);
        EXPECT_EQ(bitmap.ContentSize().width, size.width);
        EXPECT_EQ(bitmap.ContentSize().height, size.height);
        // Holds for the text of two spaces as well: blanks have a size and get a bitmap, unlike
        // the texts in the next test.
        EXPECT_GT(bitmap.width, 0);
        EXPECT_EQ(bitmap.pixels.size(), std::size_t(bitmap.width) * bitmap.height * 4);
    }
}

TEST_F(TextRasterizer, NothingToDrawGivesAnEmptyResult) {
    const std::string notAFont = (std::filesystem::temp_directory_path() / "text_test_not_a_font.ttf").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a case tries to open the file as a font.
    std::ofstream(notAFont) << "this is not a font";
    const struct {
        const char* name;
        std::string text;
        LabelStyle style;
    } cases[] = {
        {"missing font", "Play", [] { LabelStyle s = Style(30); s.fontPath = "/nonexistent/comic_sans.ttf"; return s; }()},
        {"unreadable font", "Play", [&] { LabelStyle s = Style(30); s.fontPath = notAFont; return s; }()},
        {"no font path", "Play", [] { LabelStyle s = Style(30); s.fontPath.clear(); return s; }()},
        {"empty text", "", Style(30)},
        {"only line breaks", "\n\n", Style(30, 2)},
        {"size zero", "Play", Style(0)},
        {"negative size", "Play", Style(-12)},
    };
    // The line-break case has an outline of 2 and must still come out empty: with no glyphs on any
    // line, the outline may not create a box of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LabelBitmap bitmap = LabelRasterizer::Render(c.text, c.style);
        EXPECT_EQ(bitmap.width, 0);
        EXPECT_EQ(bitmap.height, 0);
        EXPECT_TRUE(bitmap.pixels.empty());
        const Size size = Measure(c.text, c.style);
        EXPECT_EQ(size.width, 0);
        EXPECT_EQ(size.height, 0);
    }
    EXPECT_FALSE(LabelRasterizer::CanOpen("/nonexistent/comic_sans.ttf"));
    EXPECT_FALSE(LabelRasterizer::CanOpen(notAFont));
    EXPECT_TRUE(LabelRasterizer::CanOpen(kFont));
    std::remove(notAFont.c_str());
}

TEST_F(TextRasterizer, GlyphsArePaintedInTheTextColourWithStraightAlpha) {
    LabelStyle style = Style(60);
    style.textColour = Color4B{255, 0, 0, 255};
    const LabelBitmap solid = LabelRasterizer::Render("H", style);
    const Extent e = PaintedExtent(solid);
    ASSERT_GE(e.left, 0) << "no glyph pixels";
    EXPECT_GT(e.right - e.left, 10);
    EXPECT_GT(e.bottom - e.top, 20);
    EXPECT_TRUE(HasPixel(solid, Color4B{255, 0, 0, 255}, 0));

    // A half-transparent colour keeps its channels (not premultiplied) and halves the alpha.
    style.textColour = Color4B{255, 0, 0, 128};
    const LabelBitmap faint = LabelRasterizer::Render("H", style);
    EXPECT_TRUE(HasPixel(faint, Color4B{255, 0, 0, 128}, 1));
    // The threshold is one above the text's alpha, so finding nothing proves that no pixel is more
    // opaque than the colour asked for, even where glyph edges are blended.
    EXPECT_EQ(PaintedExtent(faint, 129).left, -1);

    // Spaces take room but paint nothing.
    const LabelBitmap blank = LabelRasterizer::Render("   ", style);
    EXPECT_GT(blank.width, 0);
    // A threshold of 1 counts the faintest pixel as painted, so this demands a fully transparent
    // bitmap.
    EXPECT_EQ(PaintedExtent(blank, 1).left, -1);
}

TEST_F(TextRasterizer, OutlineIsPaintedAroundTheGlyphs) {
    LabelStyle style = Style(60, 4);
    style.textColour = Color4B{255, 0, 0, 255};
    style.outlineColour = Color4B{0, 255, 0, 255};
    // The two colours share no channel that is full in both, so an exact match for each proves
    // that fill and ring are both visible and that neither covers the other completely.
    const LabelBitmap outlined = LabelRasterizer::Render("I", style);
    EXPECT_TRUE(HasPixel(outlined, Color4B{255, 0, 0, 255}, 0));
    EXPECT_TRUE(HasPixel(outlined, Color4B{0, 255, 0, 255}, 0));
    const Extent ring = PaintedExtent(outlined);
    const LabelBitmap plain = LabelRasterizer::Render("I", Style(60));
    const Extent glyph = PaintedExtent(plain);
    // The painted area is the glyph's, shifted by the outline into the bigger box and grown by it.
    EXPECT_NEAR(ring.left, glyph.left + 4 - 4, 1);
    // A glyph at columns 5 to 12 of the plain box moves to 9 to 16 in the outlined one, and the
    // ring around it then reaches from 5 to 20. The left edge therefore stays put while the right
    // edge moves by 8.
    EXPECT_NEAR(ring.right, glyph.right + 4 + 4, 1);
    EXPECT_NEAR(ring.top, glyph.top + 4 - 4, 1);
    EXPECT_NEAR(ring.bottom, glyph.bottom + 4 + 4, 1);
}

TEST_F(TextRasterizer, ShorterLinesFollowTheAlignment) {
    // The wide second line sets the box width and so gives the short first line room to move.
    const std::string text = "i\nWWWWWW";
    LabelStyle style = Style(40);
    const float lineTop = 0;
    // Rows from here down belong to the wide line; scanning them too would make each alignment
    // look centred.
    const int firstLineEnd = int(Measure("i", style).height);
    const struct {
        HAlign align;
        float expectedCentre;  // of the short line, as a share of the box width
    } cases[] = {{HAlign::Left, 0.0f}, {HAlign::Center, 0.5f}, {HAlign::Right, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.align));
        style.align = c.align;
        const LabelBitmap bitmap = LabelRasterizer::Render(text, style);
        const Extent shortLine = PaintedExtent(bitmap, 128, int(lineTop), firstLineEnd);
        ASSERT_GE(shortLine.left, 0);
        const float centre = (shortLine.left + shortLine.right) / 2.0f;
        // The letter has a width of its own, so its centre can't sit exactly on the box edge. In a
        // box 200 wide, an "i" on columns 4 to 8 has its centre at 6, a share of 0.03, which still
        // counts as left.
        EXPECT_NEAR(centre / bitmap.width, c.expectedCentre, 0.1f);
    }
}

TEST_F(TextRasterizer, BoldIsHeavier) {
    const Size plain = Measure("Bold text", Style(40));
    const Size bold = Measure("Bold text", Style(40, 0, true));
    EXPECT_GT(bold.width, plain.width);
    EXPECT_EQ(bold.height, plain.height);

    // Adds up alpha instead of counting pixels, so a half-covered edge pixel weighs half as much
    // as a solid one.
    auto inked = [](const LabelBitmap& b) {
        long sum = 0;
        for (std::size_t i = 3; i < b.pixels.size(); i += 4) sum += b.pixels[i];
        return sum;
    };
    // Bold must carry over a tenth more ink: for a plain sum of 10000 it has to exceed 11000. The
    // multiplication must come before the division, since 11 / 10 in integers is 1.
    EXPECT_GT(inked(LabelRasterizer::Render("l", Style(40, 0, true))),
              inked(LabelRasterizer::Render("l", Style(40))) * 11 / 10);
}

TEST_F(TextRasterizer, MaxLineWidthWrapsBetweenWordsAndInsideLongOnes) {
    LabelStyle style = Style(20);
    const float oneLine = Measure("one", style).height;
    const float lineSkip = Measure("one\ntwo", style).height - oneLine;
    // The limits in this table are measured while style still has no limit set. The loop below
    // changes style.maxLineWidth, so measuring them there would give widths that are already
    // wrapped.
    const struct {
        const char* name;
        std::string text;
        float maxWidth;
        int lines;
    } cases[] = {
        {"fits", "one two", Measure("one two", style).width, 1},
        {"two words per line", "one two one two", Measure("one two", style).width, 2},
        {"a word per line", "one two three", Measure("three", style).width, 3},
        {"line breaks are kept", "one\ntwo three", Measure("two three", style).width, 2},
        {"long word is cut", "abcabcabcabc", Measure("abcabc", style).width, 2},
        {"no limit", "one two three", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        style.maxLineWidth = c.maxWidth;
        const Size size = Measure(c.text, style);
        // Counts lines through the height: three lines must measure oneLine + 2 * lineSkip. The
        // "fits" case shows that a text exactly as wide as the limit is not broken.
        EXPECT_EQ(size.height, oneLine + (c.lines - 1) * lineSkip);
        if (c.maxWidth > 0) {
            EXPECT_LE(size.width, c.maxWidth);
        }
    }
    // A limit narrower than one letter still shows one letter per line rather than nothing.
    style.maxLineWidth = 1;
    // Only the height is checked, because a single letter is already wider than this limit.
    EXPECT_EQ(Measure("abc", style).height, oneLine + 2 * lineSkip);
}

TEST_F(TextRasterizer, MultiByteTextRendersAndBadBytesDoNotCrash) {
    // The third text has a lead byte followed by a space instead of a continuation byte, then two
    // bytes that never occur in UTF-8. The spaces after the hex escapes also end them; a digit
    // placed there would be read as part of the escape.
    const std::string cases[] = {"Ünïcödé", "\xE2\x82\xAC 100", std::string("bad \xC3 bytes \xFF\xFE"), "tab\there"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        LabelStyle style = Style(24);
        // The narrow limit sends multi-byte and malformed text through the wrapping code too,
        // where a cut could fall inside a character.
        style.maxLineWidth = 30;
        const LabelBitmap bitmap = LabelRasterizer::Render(text, style);
        EXPECT_GT(bitmap.width, 0);
        EXPECT_EQ(bitmap.pixels.size(), std::size_t(bitmap.width) * bitmap.height * 4);
    }
}

}  // namespace

namespace {

// Laid-out texts are kept for their next use; when the atlases go with the GL context, the quads
// must come from the new atlas, not from textures that are gone.
TEST(LabelLayouts, KnownTextsAreLookedUpUntilTheAtlasesGo) {
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "fonts-comic-neue is not installed";
    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::Engine> engine = testsupport::StartOffscreenEngine(32, 32, dir.Path());
    ASSERT_NE(engine, nullptr);
    const LabelStyle style = Style(20.0f, 2);
    const platform::LabelGlyphs first = LabelRasterizer::Glyphs("1:07", style);
    ASSERT_FALSE(first.quads.empty());
    const platform::LabelGlyphs again = LabelRasterizer::Glyphs("1:07", style);
    // Fatal on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(again.quads.size(), first.quads.size());
    for (size_t i = 0; i < first.quads.size(); ++i) {
        EXPECT_EQ(again.quads[i].texture, first.quads[i].texture) << i;
        EXPECT_EQ(again.quads[i].x, first.quads[i].x) << i;
        EXPECT_EQ(again.quads[i].outline, first.quads[i].outline) << i;
    }
    // Another style of the same text is laid out on its own.
    const platform::LabelGlyphs plain = LabelRasterizer::Glyphs("1:07", Style(20.0f));
    EXPECT_LT(plain.quads.size(), first.quads.size()) << "no outline quads";

    // The texture pointers in first, again and plain must not be followed after this; from here on
    // only the number of quads in first is used.
    platform::GlyphAtlas::ReleaseAll();
    const platform::LabelGlyphs renewed = LabelRasterizer::Glyphs("1:07", style);
    ASSERT_EQ(renewed.quads.size(), first.quads.size());
    // The first glyph quad (after the outline ones) is the "1" of the atlas made now.
    const platform::GlyphQuad* one = nullptr;
    // The pointer found here refers into renewed.quads, so renewed has to outlive its use below.
    for (const platform::GlyphQuad& q : renewed.quads) {
        if (!q.outline) {
            one = &q;
            break;
        }
    }
    ASSERT_NE(one, nullptr);
    // The second argument is four times the style's size, 80 for 20 here and 160 for 40 in the
    // page test. It has to name the atlas the layout drew from, or the two textures can't be
    // equal.
    const platform::AtlasGlyph* stored = platform::GlyphAtlas::For(kFont, 80, false, 0).Find('1');
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(one->texture, stored->texture);
}

// Advances and kerning are asked of the font once per glyph and pair, then read from the atlas:
// a text made of glyphs and pairs met in other texts (in either order) stands exactly where a
// layout asking the font for everything puts it.
TEST(LabelLayouts, TextsOfKnownGlyphsStandWhereAFreshLayoutPutsThem) {
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "fonts-comic-neue is not installed";
    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::Engine> engine = testsupport::StartOffscreenEngine(32, 32, dir.Path());
    ASSERT_NE(engine, nullptr);
    // These hold every glyph of the texts below, but not every pair: "AV" is met here while "VA"
    // is not. Kerning kept without regard to order would give "VA" the distance meant for "AV".
    const char* const warmers[] = {"To", "AV", "Wa 10", "x"};
    const char* const texts[] = {"oT", "VA", "AVAT o", "01 aW", "To\nVa"};
    for (const LabelStyle& style : {Style(20.0f), Style(30.0f, 2), Style(16.0f, 0, true)}) {
        std::vector<platform::LabelGlyphs> fresh;
        for (const char* text : texts) {
            // Released before each text, so no glyph or pair is known from the previous one and
            // the result can serve as the reference.
            platform::GlyphAtlas::ReleaseAll();
            fresh.push_back(LabelRasterizer::Glyphs(text, style));
        }
        // Forgets the reference run as well, so the texts below start from what the warmers taught
        // the atlas. It also ends the textures behind fresh, which is why only sizes, positions
        // and outline flags are compared.
        platform::GlyphAtlas::ReleaseAll();
        for (const char* text : warmers) LabelRasterizer::Glyphs(text, style);
        for (size_t t = 0; t < std::size(texts); ++t) {
            const platform::LabelGlyphs known = LabelRasterizer::Glyphs(texts[t], style);
            EXPECT_EQ(known.contentSize.width, fresh[t].contentSize.width) << texts[t];
            EXPECT_EQ(known.contentSize.height, fresh[t].contentSize.height) << texts[t];
            // Measuring takes its own call, so it must agree with the layout to the same exact
            // value.
            EXPECT_EQ(Measure(texts[t], style).width, fresh[t].contentSize.width) << texts[t];
            ASSERT_EQ(known.quads.size(), fresh[t].quads.size()) << texts[t];
            for (size_t i = 0; i < known.quads.size(); ++i) {
                EXPECT_EQ(known.quads[i].x, fresh[t].quads[i].x) << texts[t] << " quad " << i;
                EXPECT_EQ(known.quads[i].y, fresh[t].quads[i].y) << texts[t] << " quad " << i;
                EXPECT_EQ(known.quads[i].width, fresh[t].quads[i].width) << texts[t] << " quad " << i;
                EXPECT_EQ(known.quads[i].outline, fresh[t].quads[i].outline) << texts[t] << " quad " << i;
            }
        }
    }
}

// A glyph page starts as a strip and grows as glyphs fill it: a label laid out before the page grew,
// one whose own text makes it grow while it is laid out, and a fresh one after draw the same
// pixels, from the same texture object.
TEST(LabelLayouts, GlyphPagesGrowWithoutMovingWhatTheyShow) {
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "fonts-comic-neue is not installed";
    constexpr int kWidth = 160;
    constexpr int kHeight = 48;
    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::Engine> engine = testsupport::StartOffscreenEngine(kWidth, kHeight, dir.Path());
    ASSERT_NE(engine, nullptr);
    platform::GlyphAtlas::ReleaseAll();
    platform::Renderer& renderer = platform::Director::Get().GetRenderer();
    // Draws one label into a new screen frame and returns a copy of the whole screen, so two
    // labels look the same exactly when their vectors are equal. The read is checked with EXPECT
    // because a fatal ASSERT can't be used in a lambda that returns a value.
    auto drawn = [&](platform::Label& label) {
        engine->GetBackend().BeginScreenFrame(kWidth, kHeight);
        label.Draw(renderer);
        platform::Image screen;
        EXPECT_TRUE(engine->GetBackend().ReadScreen(kWidth, kHeight, screen));
        return std::vector<uint8_t>(screen.Data(), screen.Data() + screen.DataLength());
    };
    // Every printable ASCII and Latin-1 letter, twice the size: more than a first strip holds.
    std::string many;
    for (uint32_t cp = 0x21; cp < 0x7f; ++cp) many += char(cp);
    for (uint32_t cp = 0xc0; cp < 0x100; ++cp) {
        // Two-byte UTF-8 by hand: 0xe9 becomes 0xc0 | 3 = 0xc3 and 0x80 | 0x29 = 0xa9. With 94
        // one-byte and 64 two-byte characters, the text is 222 bytes long.
        many += char(0xc0 | (cp >> 6));
        many += char(0x80 | (cp & 0x3f));
    }
    auto make = [&](const std::string& text, float size) {
        std::unique_ptr<platform::Label> label = platform::Label::CreateTrueType(text, kFont, size);
        label->SetPosition(platform::Vec2{kWidth / 2.0f, kHeight / 2.0f});
        label->SetTextColor(platform::Color4B{255, 255, 255, 255});
        return label;
    };

    std::unique_ptr<platform::Label> early = make("Ab1", 40.0f);
    const std::vector<uint8_t> before = drawn(*early);
    // An opaque black RGBA screen would hold exactly 160 * 48 = 7680 bytes of 255, one alpha per
    // pixel; white glyph pixels add more.
    ASSERT_NE(std::count(before.begin(), before.end(), uint8_t(255)), std::ptrdiff_t(kWidth * kHeight))
        << "the label shows";
    const platform::AtlasGlyph* a = platform::GlyphAtlas::For(kFont, 160, false, 0).Find('A');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->texture, nullptr);
    // Kept across the growth on purpose: the checks below read the new height through this pointer
    // and expect a later lookup to return the same object.
    const platform::Texture* page = a->texture;
    const int first = page->PixelHeight();
    EXPECT_LE(first, platform::GlyphAtlas::kFirstPageHeight * 2) << "a strip, not a page";
    // Read before the long text is laid out, since growing the page must change it.
    const int generation = platform::GlyphAtlas::Generation();

    // Laid out in one go, growing the page under its own glyphs.
    std::unique_ptr<platform::Label> growing = make(many, 40.0f);
    const std::vector<uint8_t> grownWhileLaidOut = drawn(*growing);
    EXPECT_GT(page->PixelHeight(), first);
    EXPECT_NE(platform::GlyphAtlas::Generation(), generation);
    const platform::AtlasGlyph* again = platform::GlyphAtlas::For(kFont, 160, false, 0).Find('A');
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->texture, page);

    // Growth must not shift what an old layout samples: a row at 0.5 of a page 128 high lies at
    // 0.25 once the page is 256 high, so stale coordinates would show other pixels.
    EXPECT_EQ(drawn(*early), before) << "laid out before the page grew";
    std::unique_ptr<platform::Label> late = make(many, 40.0f);
    EXPECT_EQ(drawn(*late), grownWhileLaidOut) << "laid out once the page had grown";
    // The temporary label lives until the whole comparison is done, so drawing through it is
    // valid.
    EXPECT_EQ(drawn(*make("Ab1", 40.0f)), before);
}

}  // namespace

namespace {

// A damaged font file once made every label in it vanish without a word.
TEST(FontCacheTest, AFileThatIsNoFontIsToldOnce) {
    testsupport::ScopedTempDir dir;
    const std::string path = dir.Path() + "comic_sans.ttf";
    {
        // The inner block closes the stream, so the file is finished before the cache opens it.
        std::ofstream out(path, std::ios::binary);
        out << "\x00\x01\x00\x00 not the rest of a font";
    }
    // Get is called with the cache's lock already held by the caller. The lock is a plain
    // std::mutex, so taking it again on this thread inside Get would not be allowed.
    std::lock_guard<std::mutex> hold(platform::FontCache::Shared().Lock());
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::FontCache::Shared().Get(path, 20.0f, false, 0), nullptr);
    // Size, weight and the last argument all differ from the first request, so staying silent here
    // must depend on the file and not on the exact style.
    EXPECT_EQ(platform::FontCache::Shared().Get(path, 30.0f, true, 2), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(path), std::string::npos) << err;
    // The first and last positions are equal when the word occurs once, but also when it is
    // absent, since both searches then give npos. The path check above is what proves that
    // something was printed.
    EXPECT_EQ(err.find("tamberk_game"), err.rfind("tamberk_game")) << "once: " << err;
}

}  // namespace
