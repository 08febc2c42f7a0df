#pragma once

#include "platform/Label.h"
#include "platform/Texture.h"
#include "platform/text/LabelGlyphs.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A bitmap font: a text description (.fnt: "info", "common", "page", "char" and "kerning" lines of
// key=value words) and its atlas pictures, named by the "page" lines and found beside it. Labels
// of a bitmap font draw their glyphs from these pictures as they are, tinted by the label colour.
class BitmapFont {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in its page picture, from the top left
        int xOffset = 0, yOffset = 0;             // from the pen and the line's top
        int xAdvance = 0;
        int page = 0;
    };

    // Reads the description text; `pagePictures` receives the page file names in page order.
    // False with a message naming the line when the text is malformed or out of bounds.
    static bool Parse(const std::string& text, BitmapFont& font, std::vector<std::string>& pagePictures,
                      std::string& error);
    // The font in the file `path` (its pictures loaded from beside it), shared by every label that
    // names the same file; null (and a message on stderr once) when it cannot be read.
    static std::shared_ptr<BitmapFont> Shared(const std::string& path);
    // Drops every font's pictures (the GL context is going away); fonts load again on demand.
    static void ReleaseAll();

    // The text laid out: lines at "\n", aligned within the widest; content size = widest line x
    // (lines x line height).
    LabelGlyphs Layout(const std::string& text, HAlign align) const;

    int LineHeight() const { return lineHeight_; }
    const Glyph* Find(uint32_t codepoint) const;

private:
    int lineHeight_ = 0;
    int pageCount_ = 0;
    std::map<uint32_t, Glyph> glyphs_;
    std::map<std::pair<uint32_t, uint32_t>, int> kerning_;
    std::vector<std::shared_ptr<Texture>> pages_;
};

}  // namespace platform
