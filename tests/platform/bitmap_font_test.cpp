// Bitmap fonts (.fnt description + page picture) and glyph-atlas labels: reading the description
// safely, laying texts out, and drawing both kinds of label from shared textures in few draw calls.
#include "platform/Director.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/RenderTexture.h"
#include "platform/Renderer.h"
#include "platform/TestHost.h"
#include "platform/backend/Backend.h"
#include "platform/text/BitmapFont.h"

#include "tests/support/OffscreenEngine.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kGoodHeader[] = "info face=\"x\" size=8\ncommon lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1\n"
                           "page id=0 file=\"page.png\"\n";

TEST(BitmapFontParse, MalformedDescriptionsAreRefusedNamingTheLine) {
    // Each text breaks one rule, and the messages pin down which check answers. Zero lineHeight
    // and too many pages share one message. A page file that climbs out of its folder with "../"
    // is refused by name. x=99999999999 does not fit a 32-bit integer, and "second=x" is no number
    // at all, so both must fail rather than wrap or turn into 0.
    const struct {
        std::string text;
        const char* message;  // part of the error
    } cases[] = {
        {"info face=\"x\"\n", "no common line"},
        {"char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0\n", "line 1: char before common"},
        {"common lineHeight=0 pages=1\n", "line 1: common needs lineHeight"},
        {"common lineHeight=10 pages=99\n", "line 1: common needs lineHeight"},
        {"common lineHeight=10 pages=1\npage id=0 file=\"../secret.png\"\n", "line 2: page file \"../secret.png\""},
        {"common lineHeight=10 pages=1\npage id=1 file=\"a.png\"\n", "line 2: page needs an id"},
        {"common lineHeight=10 pages=1\n", "page 0 has no file"},
        {std::string(kGoodHeader) + "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=1\n",
         "line 4: char needs"},
        {std::string(kGoodHeader) + "char id=65 x=99999999999 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0\n",
         "line 4: char needs"},
        {std::string(kGoodHeader) + "char id=65 x=0 y=0 width=1 height=1\n", "line 4: char needs"},
        {std::string(kGoodHeader) + "kerning first=65 second=x amount=1\n", "line 4: kerning needs"},
    };
    // The outputs are new for each case, so an error text left by an earlier case cannot satisfy a
    // later one.
    for (const auto& c : cases) {
        platform::BitmapFont font;
        std::vector<std::string> pages;
        std::string error;
        EXPECT_FALSE(platform::BitmapFont::Parse(c.text, font, pages, error)) << c.text;
        // Only a part of the message is compared: the line number and the reason have to stay, the
        // rest of the wording may change.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
    }
    platform::BitmapFont font;
    std::vector<std::string> pages;
    std::string error;
    EXPECT_TRUE(platform::BitmapFont::Parse(std::string(kGoodHeader) +
                                                "char id=65 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=5 page=0\n",
                                            font, pages, error))
        << error;
    EXPECT_EQ(pages, std::vector<std::string>{"page.png"});
    // Character code 65 is 'A'. The check has to stop the test, because the next line dereferences
    // the result.
    ASSERT_NE(font.Find('A'), nullptr);
    EXPECT_EQ(font.Find('A')->xAdvance, 5);
}

TEST(BitmapFontFile, AGlyphOutsideItsPagePictureOrAMissingPictureRefusesTheFont) {
    testsupport::ScopedTempDir dir;
    platform::TestHost host(64, 64);
    // An opaque white picture of 8 by 8 pixels with four bytes each. It is smaller than the 16 by
    // 16 the header declares, which lets the glyph cases tell the real picture size from the
    // declared one.
    const std::vector<uint8_t> pixels(8 * 8 * 4, 255);
    platform::Image page;
    ASSERT_TRUE(page.InitWithRGBA(8, 8, pixels.data()));
    ASSERT_TRUE(page.SavePng(dir.Path() + "page.png"));
    // EXPECT_TRUE and not ASSERT_TRUE, because gtest's ASSERT macros return without a value and
    // cannot be used in a lambda that returns a string.
    auto write = [&](const std::string& name, const std::string& chars) {
        const std::string text = std::string(kGoodHeader) + chars;
        EXPECT_TRUE(testsupport::WriteBytes(dir.Path() + name, std::vector<uint8_t>(text.begin(), text.end())));
        return dir.Path() + name;
    };
    // Touches the limit exactly: 4 + 4 = 8 is the width and height of the picture, so a glyph
    // ending at the last pixel must still load.
    const std::string inside = write("inside.fnt", "char id=65 x=4 y=4 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0\n");
    // 6 + 4 = 10 goes past the 8 pixels of the picture but stays within the declared scaleW of 16,
    // so it is only refused if the check uses the loaded picture.
    const std::string outside = write("outside.fnt", "char id=65 x=6 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0\n");
    // This description is well formed and has no glyphs, which leaves the missing picture as the
    // reason to refuse it.
    const std::string text = "common lineHeight=10 pages=1\npage id=0 file=\"nowhere.png\"\n";
    ASSERT_TRUE(testsupport::WriteBytes(dir.Path() + "nopicture.fnt", std::vector<uint8_t>(text.begin(), text.end())));
    // A refused font shows as a null label, so callers have to check the result before they use
    // it.
    EXPECT_NE(platform::Label::CreateWithBMFont("A", inside), nullptr);
    EXPECT_EQ(platform::Label::CreateWithBMFont("A", outside), nullptr);
    EXPECT_EQ(platform::Label::CreateWithBMFont("A", dir.Path() + "nopicture.fnt"), nullptr);
    EXPECT_EQ(platform::Label::CreateWithBMFont("A", dir.Path() + "absent.fnt"), nullptr);
}

// The generated font: sizes follow the description (advances, kerning-free, line height per line).
TEST(BitmapFontFile, GeneratedFontLaysTextsOutByItsAdvancesAndLineHeight) {
    platform::TestHost host(64, 64);
    const std::string path = platform::FileSystem::FullPath("GameData/Font/comic_bitmap.fnt");
    std::shared_ptr<platform::BitmapFont> font = platform::BitmapFont::Shared(path);
    ASSERT_NE(font, nullptr);
    // The table below dereferences these three glyphs while it is built, so a font without them
    // must end the test here.
    ASSERT_TRUE(font->Find('H') && font->Find('i') && font->Find('b'));
    const int lh = font->LineHeight();
    // The width is that of the widest line, not the sum: "i\nbb" is as wide as two b advances and
    // two line heights high. This relies on two b advances being at least as wide as one i. An
    // empty text has no height either, not that of one blank line.
    const struct {
        const char* text;
        float width, height;
    } cases[] = {
        {"Hi", float(font->Find('H')->xAdvance + font->Find('i')->xAdvance), float(lh)},
        {"i\nbb", float(2 * font->Find('b')->xAdvance), float(2 * lh)},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<platform::Label> label = platform::Label::CreateWithBMFont(c.text, path);
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->ContentSize().width, c.width) << c.text;
        EXPECT_FLOAT_EQ(label->ContentSize().height, c.height) << c.text;
    }
}

// On GL: many TrueType labels with changing texts and a bitmap-font label draw in one call per
// atlas, and the bitmap label shows its glyphs tinted by its colour.
TEST(AtlasLabels, ChangingTextsShareOneDrawCallAndBitmapGlyphsAreTinted) {
    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::Engine> engine = testsupport::StartOffscreenEngine(256, 128, dir.Path());
    ASSERT_NE(engine, nullptr);
    const std::string ttf = testsupport::TestFontPath();
    ASSERT_FALSE(ttf.empty());
    platform::Renderer& renderer = platform::Director::Get().GetRenderer();
    std::vector<std::unique_ptr<platform::Label>> labels;
    // The labels start empty and get their texts inside the frame loop, so the glyphs are first
    // needed while frames are being drawn.
    for (int i = 0; i < 20; ++i) labels.push_back(platform::Label::CreateTrueType("", ttf, 16));
    std::unique_ptr<platform::Label> bitmap =
        platform::Label::CreateWithBMFont("Ab", platform::FileSystem::FullPath("GameData/Font/comic_bitmap.fnt"));
    ASSERT_NE(bitmap, nullptr);
    // Pure red takes green and blue out of the tinted glyphs, which is what the pixel count at the
    // end relies on.
    bitmap->SetTextColor(platform::Color4B{255, 0, 0, 255});
    bitmap->SetPosition(platform::Vec2{60, 40});
    std::shared_ptr<platform::RenderTexture> target = platform::RenderTexture::Create(256, 128);
    platform::Backend& backend = engine->GetBackend();
    for (int frame = 0; frame < 3; ++frame) {
        target->BeginWithClear(0, 0, 0, 1);
        // The counter keeps running, so the test compares differences. This reading comes after
        // the clear and the second one after End(), so drawing held back until the target ends is
        // counted as well.
        const long before = backend.DrawCalls();
        for (size_t i = 0; i < labels.size(); ++i) {
            // Every label gets a new text each frame: label 3 shows "3", then "103", then "203".
            // The first frame already uses all ten digits, so later frames bring no new glyphs.
            labels[i]->SetString(std::to_string(frame * 100 + int(i)));
            // Ten columns and two rows: label 13 sits at x = 20 + 24 * 3 = 92 and y = 100 + 14 =
            // 114. That keeps the white labels well above the red one at y = 40, whose pixels are
            // examined below.
            labels[i]->SetPosition(platform::Vec2{float(20 + 24 * (i % 10)), float(100 + 14 * (i / 10))});
            labels[i]->Draw(renderer);
        }
        // Drawn after all the TrueType labels, so the texture changes once per frame. Drawing it
        // between them would split their batch and raise the count.
        bitmap->Draw(renderer);
        target->End();
        // New glyphs may land in the atlas during the first frame; later frames draw in two calls.
        if (frame > 0) {
            EXPECT_EQ(backend.DrawCalls() - before, 2) << "frame " << frame;
        }
    }
    platform::Image image;
    ASSERT_TRUE(target->ReadPixels(image));
    ASSERT_TRUE(image.SavePng(dir.Path() + "labels.png"));
    // The bitmap label covers (60, 40) +- half its size: there, only red.
    int red = 0, other = 0;
    const platform::Size size = bitmap->ContentSize();
    // Picture rows count from the top while label positions count from the bottom, so the centre y
    // = 40 of a target 128 high is row 128 - 40 = 88.
    for (int y = int(128 - 40 - size.height / 2); y < int(128 - 40 + size.height / 2); ++y) {
        for (int x = int(60 - size.width / 2); x < int(60 + size.width / 2); ++x) {
            // Rows are 256 pixels wide and each pixel takes four bytes, in the order red, green,
            // blue, alpha.
            const uint8_t* p = image.Data() + (size_t(y) * 256 + size_t(x)) * 4;
            // The black background adds to neither count, and the soft edges of a glyph may be too
            // dark to count as red. Green or blue above 16 would mean the tint was not applied.
            if (p[0] > 128) ++red;
            if (p[1] > 16 || p[2] > 16) ++other;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_EQ(other, 0);
    // Keeps a copy to look at when the variable names a folder. Saving it is no part of the test,
    // so its result is not checked.
    if (const char* keep = std::getenv("TAMBERK_KEEP_TEST_PICTURES")) {
        image.SavePng(std::string(keep) + "/atlas_labels.png");
    }
}

}  // namespace
