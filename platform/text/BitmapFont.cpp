/*
 * Turns a text font description and its page pictures into glyph tables, then lays strings out as
 * textured quads. Shared resolves the path and answers from a process-wide cache; on a miss it
 * reads the file, has Parse fill the font line by line, loads the pictures and checks the glyphs
 * against them. Only a font that passed all of this enters the cache. Layout then needs just the
 * tables and the loaded pages, so it yields nothing once ReleaseAll has dropped the pictures.
 */
#include "platform/text/BitmapFont.h"

#include "platform/FileSystem.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Bounds for a description: far above any real font, small enough that a damaged file cannot make
// the game allocate without end.
constexpr size_t kLargestFile = 4 * 1024 * 1024;
constexpr int kLargestPages = 16;
// Caps the kerning table as well as the glyph table.
constexpr size_t kLargestGlyphs = 65536;
// Also keeps later sums small: x + width reaches 16384 at most, far from overflowing an int.
constexpr int kLargestSide = 8192;
constexpr long kLargestCodepoint = 0x10FFFF;

// "key=value" words of one line; values may be in double quotes (holding blanks).
std::map<std::string, std::string> Fields(const std::string& line, std::string& tag) {
    std::map<std::string, std::string> fields;
    size_t i = 0;
    auto skip = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skip();
    const size_t tagStart = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // A blank line gives an empty tag, which matches no branch in Parse and is passed over.
    tag = line.substr(tagStart, i - tagStart);
    while (true) {
        skip();
        if (i >= line.size()) break;
        // Each pass moves i on, so the loop ends: skip() stopped at a non-blank, which is either
        // taken into the key here or is the '=' consumed below.
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        const std::string key = line.substr(keyStart, i - keyStart);
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                const size_t close = line.find('"', i + 1);
                // An unclosed quote takes the rest of the line. With file="a b.png" id=0 the value
                // is a b.png, and i lands just after the closing quote, ready for id.
                const size_t end = close == std::string::npos ? line.size() : close;
                value = line.substr(i + 1, end - i - 1);
                i = close == std::string::npos ? line.size() : close + 1;
            } else {
                const size_t valueStart = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(valueStart, i - valueStart);
            }
        }
        // A repeated key keeps its last value. A word without '=' is stored with an empty value,
        // which Number treats as missing.
        fields[key] = value;
    }
    return fields;
}

// The whole number in `fields[key]` within low..high; false when missing or out of range.
bool Number(const std::map<std::string, std::string>& fields, const char* key, long low, long high, int& out) {
    auto it = fields.find(key);
    // Empty text must be refused here: strtol would turn it into 0 with nothing left over, and it
    // would pass as a real zero.
    if (it == fields.end() || it->second.empty()) return false;
    char* end = nullptr;
    const long value = std::strtol(it->second.c_str(), &end, 10);
    // Leftover characters refuse values such as "12px". A number too long for a long is clamped by
    // strtol to its extreme, so the range test catches that too. out is written only on success.
    if (*end != 0 || value < low || value > high) return false;
    out = int(value);
    return true;
}

std::map<std::string, std::shared_ptr<BitmapFont>>& Cache() {
    // Allocated once and never destroyed, so fonts and their textures are not torn down by static
    // destruction at exit.
    static auto* cache = new std::map<std::string, std::shared_ptr<BitmapFont>>();
    return *cache;
}

}  // namespace

// Fills font as it reads, so after a false return it may be partly filled and should be thrown
// away, as Shared does.
bool BitmapFont::Parse(const std::string& text, BitmapFont& font, std::vector<std::string>& pagePictures,
                       std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool common = false;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::string tag;
        const auto fields = Fields(line, tag);
        if (tag == "common") {
            if (!Number(fields, "lineHeight", 1, kLargestSide, font.lineHeight_) ||
                !Number(fields, "pages", 1, kLargestPages, font.pageCount_)) {
                return fail("common needs lineHeight 1.." + std::to_string(kLargestSide) + " and pages 1.." +
                            std::to_string(kLargestPages));
            }
            common = true;
            // One empty slot per page; a slot still empty after the last line shows a page that
            // was never named.
            pagePictures.assign(size_t(font.pageCount_), std::string());
        } else if (tag == "page") {
            int id = 0;
            auto file = fields.find("file");
            if (!common) return fail("page before common");
            // Ids count from 0: with pages=2 only 0 and 1 are accepted. This is why the common
            // line has to come first.
            if (!Number(fields, "id", 0, font.pageCount_ - 1, id) || file == fields.end()) {
                return fail("page needs an id below the page count and a file");
            }
            // A picture beside the description, nowhere else.
            if (file->second.empty() || file->second.find('/') != std::string::npos ||
                file->second.find('\\') != std::string::npos || file->second == "." || file->second == "..") {
                return fail("page file \"" + file->second + "\" is not a plain file name");
            }
            pagePictures[size_t(id)] = file->second;
        } else if (tag == "char") {
            if (!common) return fail("char before common");
            int id = 0;
            Glyph g;
            if (!Number(fields, "id", 0, kLargestCodepoint, id) || !Number(fields, "x", 0, kLargestSide, g.x) ||
                !Number(fields, "y", 0, kLargestSide, g.y) || !Number(fields, "width", 0, kLargestSide, g.width) ||
                !Number(fields, "height", 0, kLargestSide, g.height) ||
                !Number(fields, "xoffset", -kLargestSide, kLargestSide, g.xOffset) ||
                !Number(fields, "yoffset", -kLargestSide, kLargestSide, g.yOffset) ||
                !Number(fields, "xadvance", -kLargestSide, kLargestSide, g.xAdvance) ||
                !Number(fields, "page", 0, font.pageCount_ - 1, g.page)) {
                return fail("char needs id, x, y, width, height, xoffset, yoffset, xadvance and page in range");
            }
            // Tested before the insert, so the table never holds more than the limit.
            if (font.glyphs_.size() >= kLargestGlyphs) return fail("more than " + std::to_string(kLargestGlyphs) + " chars");
            font.glyphs_[uint32_t(id)] = g;
        } else if (tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (!Number(fields, "first", 0, kLargestCodepoint, first) ||
                !Number(fields, "second", 0, kLargestCodepoint, second) ||
                !Number(fields, "amount", -kLargestSide, kLargestSide, amount)) {
                return fail("kerning needs first, second and amount in range");
            }
            if (font.kerning_.size() >= kLargestGlyphs) return fail("too many kerning pairs");
            font.kerning_[{uint32_t(first), uint32_t(second)}] = amount;
        }
        // "info", "chars", "kernings" and unknown lines say nothing the layout needs.
    }
    if (!common) return fail("no common line");
    for (size_t i = 0; i < pagePictures.size(); ++i) {
        if (pagePictures[i].empty()) return fail("page " + std::to_string(i) + " has no file");
    }
    return true;
}

std::shared_ptr<BitmapFont> BitmapFont::Shared(const std::string& path) {
    const std::string full = FileSystem::FullPath(path);
    auto cached = Cache().find(full);
    if (cached != Cache().end()) return cached->second;
    auto complain = [&](const std::string& why) {
        std::fprintf(stderr, "bitmap font %s: %s\n", full.c_str(), why.c_str());
        // A bare nullptr converts to the empty shared_ptr that Shared returns, so each failure can
        // be a single return.
        return nullptr;
    };
    std::ifstream in(full, std::ios::binary);
    if (!in) return complain("cannot be read");
    // Sized by the file, not by the limit: a description is a few kilobytes.
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length < 0) return complain("cannot be read");
    if (size_t(length) > kLargestFile) return complain("larger than " + std::to_string(kLargestFile) + " bytes");
    in.seekg(0, std::ios::beg);
    std::string text(size_t(length), '\0');
    in.read(&text[0], std::streamsize(text.size()));
    // Cuts the text to what was really read, in case the read came up short of the measured
    // length.
    text.resize(size_t(in.gcount()));
    auto font = std::make_shared<BitmapFont>();
    std::vector<std::string> pictures;
    std::string error;
    if (!Parse(text, *font, pictures, error)) return complain(error);
    const std::string dir = FileSystem::DirectoryOf(full);
    for (const std::string& picture : pictures) {
        std::shared_ptr<Texture> page = Texture::FromFile(dir.empty() ? picture : dir + "/" + picture);
        if (!page) return complain("page picture " + picture + " cannot be read");
        // Pictures arrive in page order, so the index in pages_ equals the page id that glyphs
        // refer to.
        font->pages_.push_back(page);
    }
    // A glyph must lie inside its picture, or it would draw its neighbours.
    for (const auto& entry : font->glyphs_) {
        const Glyph& g = entry.second;
        const Texture& page = *font->pages_[size_t(g.page)];
        // Touching the edge is allowed: in a picture 256 wide, x=246 with width=10 ends at 256 and
        // passes, while x=250 ends at 260 and is refused.
        if (g.x + g.width > page.PixelWidth() || g.y + g.height > page.PixelHeight()) {
            return complain("char " + std::to_string(entry.first) + " lies outside its page picture");
        }
    }
    Cache()[full] = font;
    return font;
}

void BitmapFont::ReleaseAll() {
    // Labels may still hold a font: its pictures go now, while their GL context still exists.
    for (auto& entry : Cache()) entry.second->pages_.clear();
    Cache().clear();
}

const BitmapFont::Glyph* BitmapFont::Find(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

LabelGlyphs BitmapFont::Layout(const std::string& text, HAlign align) const {
    LabelGlyphs out;
    if (text.empty() || pages_.empty()) return out;
    std::vector<std::vector<GlyphQuad>> lines(1);
    std::vector<int> widths(1, 0);
    // 0 stands for no glyph yet on this line; it is reset at each line break so that kerning does
    // not reach across lines.
    uint32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        // NextCodepoint moves i past the character it reads; the loop has no step of its own.
        const uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            lines.emplace_back();
            widths.push_back(0);
            previous = 0;
            continue;
        }
        const Glyph* g = Find(cp);
        // previous stays as it was, so the glyphs on both sides of a missing character are kerned
        // as neighbours.
        if (!g) continue;  // a character the font does not have is left out
        // The pen is the line's width entry itself, so the final pen position becomes the width.
        // With the pen at 20, a kerning of -2 and an advance of 12, the glyph is placed from 18
        // and the width becomes 30.
        int& pen = widths.back();
        auto kern = kerning_.find({previous, cp});
        if (kern != kerning_.end()) pen += kern->second;
        previous = cp;
        const Texture* page = pages_[size_t(g->page)].get();
        // A glyph without area, such as a space, only moves the pen.
        if (g->width > 0 && g->height > 0) {
            const float w = float(page->PixelWidth());
            const float h = float(page->PixelHeight());
            // Texture coordinates are fractions of the page: x=64 and width=32 in a picture 256
            // wide give 0.25 to 0.375. The quad holds a bare pointer to the page and does not keep
            // it alive.
            lines.back().push_back(GlyphQuad{page, float(pen + g->xOffset), float(g->yOffset), float(g->width),
                                             float(g->height), g->x / w, g->y / h, (g->x + g->width) / w,
                                             (g->y + g->height) / h, false});
        }
        pen += g->xAdvance;
    }
    // Negative offsets and advances can leave the pen below zero, hence the floor of 0.
    const int widest = std::max(0, *std::max_element(widths.begin(), widths.end()));
    if (widest == 0) return out;
    out.contentSize = Size{float(widest), float(lineHeight_ * int(lines.size()))};
    for (size_t line = 0; line < lines.size(); ++line) {
        const int spare = widest - widths[line];
        // Alignment needs the widest line, so it waits until all widths are known. For widths 100
        // and 61 the spare is 39: the short line moves by 39 when right-aligned and by 19 when
        // centred, the integer division keeping it on whole pixels.
        const float dx = align == HAlign::Left ? 0.0f : align == HAlign::Right ? float(spare) : float(spare / 2);
        const float dy = float(lineHeight_ * int(line));
        for (GlyphQuad q : lines[line]) {
            q.x += dx;
            q.y += dy;
            out.quads.push_back(q);
        }
    }
    return out;
}

}  // namespace platform
