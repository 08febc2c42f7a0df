/*
 * Renders character codes 32 to 126 with FreeType, lays the glyphs out in rows on one page 512
 * pixels wide, and writes that page as a PNG followed by the text that describes it. Each glyph's
 * pixels and metrics are first copied into a Placed, because the page height is known only once
 * the last glyph has its position. FreeType is closed before any drawing or writing starts.
 */
#include "tools/src/BitmapFontWriter.h"

#include "tools/src/PngWriter.h"

#include <ft2build.h>
#include <freetype/freetype.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr int kPageWidth = 512;
constexpr int kPadding = 1;  // transparent pixels between glyphs, so scaled drawing reads no neighbour

// One glyph with its page position and metrics; coverage holds width * height bytes, row after row
// without gaps.
struct Placed {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    std::vector<unsigned char> coverage;
};

}  // namespace

bool BitmapFontWriter::Write(const std::string& fontFile, int pixelSize, const std::string& fntPath, std::string& error) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    FT_Face face = nullptr;
    // Width 0 lets FreeType use the pixel height for both directions. If only the size is refused,
    // the face is already open and has to be released before the library.
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
        if (face != nullptr) FT_Done_Face(face);
        FT_Done_FreeType(library);
        error = "cannot read the font " + fontFile;
        return false;
    }
    // FreeType gives these metrics in 64ths of a pixel: 1216 >> 6 is 19.
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int lineHeight = int(face->size->metrics.height >> 6);
    std::vector<Placed> glyphs;
    int penX = kPadding;
    int penY = kPadding;
    int rowHeight = 0;
    for (int id = 32; id < 127; ++id) {
        // A character that fails to load is left out, and the chars count below follows the glyphs
        // kept.
        if (FT_Load_Char(face, FT_ULong(id), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        Placed g;
        g.id = id;
        g.width = int(slot->bitmap.width);
        g.height = int(slot->bitmap.rows);
        g.xOffset = slot->bitmap_left;
        // bitmap_top counts up from the baseline, while yOffset counts down from the top of the
        // line: ascender 15 and bitmap_top 11 give 4.
        g.yOffset = ascender - slot->bitmap_top;
        g.xAdvance = int(slot->advance.x >> 6);
        for (int row = 0; row < g.height; ++row) {
            // Copied row by row since pitch, the step between rows in bytes, can differ from the
            // width. The next FT_Load_Char reuses the slot's bitmap.
            const unsigned char* src = slot->bitmap.buffer + row * slot->bitmap.pitch;
            g.coverage.insert(g.coverage.end(), src, src + g.width);
        }
        // Shelves left to right, top to bottom.
        if (penX + g.width + kPadding > kPageWidth) {
            // At penX 490 a glyph 30 wide would need 521 pixels, so it starts a new row below the
            // tallest glyph of this one.
            penX = kPadding;
            penY += rowHeight + kPadding;
            rowHeight = 0;
        }
        g.x = penX;
        g.y = penY;
        penX += g.width + kPadding;
        rowHeight = std::max(rowHeight, g.height);
        glyphs.push_back(std::move(g));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Rounds up to a power of two: penY 60 and rowHeight 20 need 81 pixels and give 128.
    int pageHeight = 1;
    while (pageHeight < penY + rowHeight + kPadding) pageHeight *= 2;
    std::vector<unsigned char> rgba(size_t(kPageWidth) * size_t(pageHeight) * 4, 0);
    for (const Placed& g : glyphs) {
        for (int row = 0; row < g.height; ++row) {
            for (int col = 0; col < g.width; ++col) {
                unsigned char* p = &rgba[(size_t(g.y + row) * kPageWidth + size_t(g.x + col)) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = g.coverage[size_t(row) * size_t(g.width) + size_t(col)];
            }
        }
    }
    // Cuts the four characters of ".fnt".
    const std::string base = fntPath.substr(0, fntPath.size() - 4);
    const std::string picture = base + ".png";
    // Without a '/', npos + 1 wraps to 0 and the whole path is the name.
    const std::string pictureName = picture.substr(picture.find_last_of('/') + 1);
    if (!PngWriter::Write(picture, rgba, kPageWidth, pageHeight)) {
        error = "cannot write " + picture;
        return false;
    }
    std::ostringstream text;
    text << "info face=\"" << fontFile.substr(fontFile.find_last_of('/') + 1) << "\" size=" << pixelSize
         << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
    text << "common lineHeight=" << lineHeight << " base=" << ascender << " scaleW=" << kPageWidth
         << " scaleH=" << pageHeight << " pages=1 packed=0\n";
    text << "page id=0 file=\"" << pictureName << "\"\n";
    text << "chars count=" << glyphs.size() << "\n";
    for (const Placed& g : glyphs) {
        text << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.width << " height=" << g.height
             << " xoffset=" << g.xOffset << " yoffset=" << g.yOffset << " xadvance=" << g.xAdvance
             << " page=0 chnl=15\n";
    }
    std::ofstream out(fntPath, std::ios::binary | std::ios::trunc);
    out << text.str();
    // A file that could not be opened shows up here too, as the stream stays failed.
    if (!out) {
        error = "cannot write " + fntPath;
        return false;
    }
    return true;
}
