/*
 * Paints one picture from a list of drawing operations with Cairo and hands back its pixels.
 * CheckOp judges the words of a single operation and answers with an empty string or a message;
 * Paint then reads the same words without checking them again, so each operation has to pass
 * CheckOp first. Paint works through the list on one Cairo context, where brush, line style and
 * transform carry over from one operation to the next. Fonts are loaded on first use and kept by
 * the painter until it is destroyed.
 */
#include "convert/OldPainter.h"

#include "src/ManifestParser.h"
#include "src/PictureRenderer.h"
#include "src/RecipeBook.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Channels run from 0 to 1; the default is opaque white, the same brush Paint starts with.
struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
};

// Gives -1 for anything that is not a hex digit, so callers must test for that before combining
// two digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseColour(const std::string& word, Rgba& colour) {
    // Only these two lengths leave complete digit pairs after the '#', so word[i + 1] below stays
    // inside the word.
    if ((word.size() != 7 && word.size() != 9) || word[0] != '#') {
        return false;
    }
    double channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < word.size(); i += 2, ++c) {
        const int hi = HexDigit(word[i]);
        const int lo = HexDigit(word[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        // "#FF8000" gives 1, 128 / 255 = 0.502 and 0; alpha keeps its preset 1 because no fourth
        // pair follows.
        channels[c] = (hi * 16 + lo) / 255.0;
    }
    // Written only once every digit has passed, so a bad word leaves the caller's colour as it
    // was.
    colour = Rgba{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Looks at the words from `from` up to but not including `to`. An empty range passes, which lets a
// recipe come with no numbers.
bool AllNumbers(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    double unused = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (!ManifestParser::ParseNumber(words[i], unused)) {
            return false;
        }
    }
    return true;
}

// Ignores whether the parse worked, so the word must already have passed AllNumbers.
double Number(const std::vector<std::string>& words, std::size_t i) {
    double value = 0;
    ManifestParser::ParseNumber(words[i], value);
    return value;
}

// Arguments of each shape after its name: a fixed count, or a minimum with even count (points).
struct ShapeRule {
    const char* name;
    int count;        // fixed number of numbers, or -1 for point lists
    int minPoints;    // point lists: least number of points
    bool fillable;    // "all" and "line" make no sense for some modes
    bool strokable;
};

// The 3 of "text" leaves out its fourth argument, the words to draw, so CheckShape handles text
// before it looks at the counts.
const ShapeRule kShapes[] = {
    {"rect", 4, 0, true, true},      {"roundrect", 5, 0, true, true}, {"circle", 3, 0, true, true},
    {"ellipse", 4, 0, true, true},   {"polygon", -1, 3, true, true},  {"line", -1, 2, false, true},
    {"arc", 5, 0, false, true},      {"pie", 5, 0, true, true},       {"text", 3, 0, true, true},
    {"all", 0, 0, true, false},
};

const ShapeRule* FindShape(const std::string& name) {
    for (const auto& rule : kShapes) {
        if (name == rule.name) {
            return &rule;
        }
    }
    return nullptr;
}

std::string CheckShape(const PictureOp& op) {
    if (op.words.empty()) {
        return op.name + " needs a shape (rect, roundrect, circle, ellipse, polygon, line, arc, pie, text, all)";
    }
    const ShapeRule* rule = FindShape(op.words[0]);
    if (rule == nullptr) {
        return "unknown shape \"" + op.words[0] + "\"";
    }
    // Erasing falls under the fill rules, since Paint erases by filling the shape with a clearing
    // operator; "erase line" is refused just as "fill line" is.
    const bool stroke = op.name == "stroke";
    if ((stroke && !rule->strokable) || (!stroke && !rule->fillable)) {
        return op.name + " cannot be used with " + rule->name;
    }
    const std::size_t args = op.words.size() - 1;
    if (std::strcmp(rule->name, "text") == 0) {
        // Four arguments, but only the first three have to be numbers; the range 1 to 4 stops
        // before the words.
        if (args != 4 || !AllNumbers(op.words, 1, 4)) {
            return "text needs x y size \"words\"";
        }
        return Number(op.words, 3) > 0 ? "" : "text size must be above 0";
    }
    if (rule->count >= 0) {
        if (args != static_cast<std::size_t>(rule->count) || !AllNumbers(op.words, 1, op.words.size())) {
            return std::string(rule->name) + " needs " + std::to_string(rule->count) + " numbers";
        }
        return "";
    }
    // A polygon takes 6, 8, 10 or more numbers: 4 are too few for its three points, and 7 would
    // leave an x without a y.
    if (args % 2 != 0 || args < static_cast<std::size_t>(2 * rule->minPoints) ||
        !AllNumbers(op.words, 1, op.words.size())) {
        return std::string(rule->name) + " needs at least " + std::to_string(rule->minPoints) + " x y points";
    }
    return "";
}

std::string CheckGradient(const PictureOp& op) {
    // Four numbers and two colours make six words. The second colour is required because Paint
    // divides by the number of colours less one.
    if (op.words.size() < 6 || !AllNumbers(op.words, 0, 4)) {
        return op.name + " needs four numbers and at least two colours";
    }
    Rgba unused;
    for (std::size_t i = 4; i < op.words.size(); ++i) {
        if (!ParseColour(op.words[i], unused)) {
            return "bad colour \"" + op.words[i] + "\" (expected #RRGGBB or #RRGGBBAA)";
        }
    }
    return "";
}

// Only lays the outline, under the current transform; Paint then fills, strokes or clears it. Text
// is not handled here but in AddTextPath.
void AddShapePath(cairo_t* cr, const PictureOp& op, int width, int height) {
    const std::string& shape = op.words[0];
    // Skips the shape's name, so n(0) is the first number after it.
    auto n = [&](std::size_t i) { return Number(op.words, i + 1); };
    cairo_new_path(cr);
    if (shape == "rect") {
        cairo_rectangle(cr, n(0), n(1), n(2), n(3));
    } else if (shape == "roundrect") {
        const double x = n(0), y = n(1), w = n(2), h = n(3);
        // Keeps the radius between 0 and half the shorter side, so opposite corners cannot cross:
        // a 40 x 20 box asked for 30 gets 10.
        const double r = std::fmax(0.0, std::fmin(n(4), std::fmin(w, h) / 2));
        cairo_new_sub_path(cr);
        // The corners run clockwise from the top right; Cairo joins each arc to the one before
        // with a straight side, and closing the path adds the last.
        cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
        cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
        cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
    } else if (shape == "circle") {
        cairo_arc(cr, n(0), n(1), std::fabs(n(2)), 0, 2 * kPi);
        cairo_close_path(cr);
    } else if (shape == "ellipse") {
        cairo_save(cr);
        cairo_translate(cr, n(0), n(1));
        // A unit circle is stretched to the two radii. A zero radius is raised to 1e-6 because
        // Cairo cannot invert a zero scale and would put the whole context into an error state.
        cairo_scale(cr, std::fmax(std::fabs(n(2)), 1e-6), std::fmax(std::fabs(n(3)), 1e-6));
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_close_path(cr);
        // The path survives the restore but the stretch does not, so a later stroke has an even
        // width all round.
        cairo_restore(cr);
    } else if (shape == "polygon" || shape == "line") {
        cairo_move_to(cr, n(0), n(1));
        // The first point is already set, and size() - 1 is the count of numbers. With 6 numbers,
        // i takes 2 and 4, the second and third points.
        for (std::size_t i = 2; i + 1 < op.words.size() - 1; i += 2) {
            cairo_line_to(cr, n(i), n(i + 1));
        }
        if (shape == "polygon") {
            cairo_close_path(cr);
        }
    } else if (shape == "arc") {
        // Angles are given in degrees, growing clockwise on the picture. Cairo raises an end angle
        // below the start by full turns, so 270 to 90 passes through 360.
        cairo_arc(cr, n(0), n(1), std::fabs(n(2)), n(3) * kPi / 180, n(4) * kPi / 180);
    } else if (shape == "pie") {
        // Starting at the centre makes Cairo draw a straight edge out to the arc; closing the path
        // draws the other one back.
        cairo_move_to(cr, n(0), n(1));
        cairo_arc(cr, n(0), n(1), std::fabs(n(2)), n(3) * kPi / 180, n(4) * kPi / 180);
        cairo_close_path(cr);
    } else if (shape == "all") {
        cairo_save(cr);
        // Drops the current transform while the rectangle is laid, so it covers the whole picture
        // even after a translate, rotate or scale.
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_restore(cr);
    }
}

// Started on the first call. A failed start is remembered as null, and every later font load then
// reports an error.
FT_Library FreeTypeLibrary() {
    // Kept for the run: Cairo's font caches may outlive any one painter.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            made = nullptr;
        }
        return made;
    }();
    return library;
}

// Cairo tells user data apart by the key's address, so its content does not matter.
const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

}  // namespace

// Text is centred on (x, y) by its inked extent, so words sit where the manifest puts them
// whatever the font's bearings.
void OldPainter::AddTextPath(cairo_t* cr, const PictureOp& op, cairo_font_face_t* font) {
    cairo_set_font_face(cr, font);
    cairo_set_font_size(cr, Number(op.words, 3));
    const char* text = op.words[4].c_str();
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_new_path(cr);
    // Example: at x = 100, a bearing of 2 and a width of 20 start the pen at 100 - 12 = 88, and
    // the ink runs from 90 to 110. The extents depend on the font and size, so both are set before
    // measuring.
    cairo_move_to(cr, Number(op.words, 1) - (extents.x_bearing + extents.width / 2),
                  Number(op.words, 2) - (extents.y_bearing + extents.height / 2));
    cairo_text_path(cr, text);
}

// Maps a font's name, as the "font" operation writes it, to the file to load in its place.
OldPainter::OldPainter(std::map<std::string, std::string> fonts) : fontFiles_(std::move(fonts)) {}

OldPainter::~OldPainter() {
    for (auto& entry : fonts_) {
        // Gives up only the painter's own reference; if Cairo still holds the font, DoneFace runs
        // later, when Cairo lets go.
        cairo_font_face_destroy(entry.second);
    }
}

std::string OldPainter::CheckOp(const PictureOp& op) {
    const auto& w = op.words;
    Rgba unused;
    if (op.name == "fill" || op.name == "stroke" || op.name == "erase") {
        return CheckShape(op);
    }
    if (op.name == "colour") {
        // The count is tested first, so w[0] is read only when there is a word; the checks below
        // rely on the same order.
        return w.size() == 1 && ParseColour(w[0], unused) ? "" : "colour needs one #RRGGBB or #RRGGBBAA";
    }
    if (op.name == "linear" || op.name == "radial") {
        return CheckGradient(op);
    }
    if (op.name == "width") {
        return w.size() == 1 && AllNumbers(w, 0, 1) && Number(w, 0) > 0 ? "" : "width needs one number above 0";
    }
    if (op.name == "cap") {
        return w.size() == 1 && (w[0] == "butt" || w[0] == "round" || w[0] == "square")
                   ? "" : "cap needs butt, round or square";
    }
    if (op.name == "join") {
        return w.size() == 1 && (w[0] == "miter" || w[0] == "round" || w[0] == "bevel")
                   ? "" : "join needs miter, round or bevel";
    }
    if (op.name == "translate") {
        return w.size() == 2 && AllNumbers(w, 0, 2) ? "" : "translate needs dx dy";
    }
    if (op.name == "rotate") {
        return w.size() == 1 && AllNumbers(w, 0, 1) ? "" : "rotate needs degrees";
    }
    if (op.name == "scale") {
        if ((w.size() != 1 && w.size() != 2) || !AllNumbers(w, 0, w.size())) {
            return "scale needs sx [sy]";
        }
        // With one number both reads hit the same word, so "scale 2" means 2 by 2. Zero is refused
        // because Cairo cannot invert such a transform.
        return Number(w, 0) != 0 && Number(w, w.size() - 1) != 0 ? "" : "scale must not be 0";
    }
    if (op.name == "save" || op.name == "restore") {
        return w.empty() ? "" : op.name + " takes nothing";
    }
    if (op.name == "font") {
        // Judges only the form of the path: ".." is refused wherever it stands, even inside a file
        // name. Whether the file can be loaded shows when Font opens it during painting.
        return w.size() == 1 && w[0].find("..") == std::string::npos && !w[0].empty() && w[0][0] != '/'
                   ? "" : "font needs a path below GameData/";
    }
    if (op.name == "recipe") {
        if (w.empty() || !AllNumbers(w, 1, w.size())) {
            return "recipe needs a name and numbers";
        }
        std::vector<double> args;
        for (std::size_t i = 1; i < w.size(); ++i) {
            args.push_back(Number(w, i));
        }
        // The number and range of a recipe's arguments are for RecipeBook to judge; its message is
        // passed on unchanged.
        return RecipeBook::Check(w[0], args);
    }
    return "unknown picture operation \"" + op.name + "\"";
}

// Returns a font the painter keeps, so callers must not destroy it. On failure it returns null and
// sets `error`; nothing is stored then, so the next request tries the file again.
cairo_font_face_t* OldPainter::Font(const std::string& relativePath, std::string& error) {
    auto found = fonts_.find(relativePath);
    if (found != fonts_.end()) {
        return found->second;
    }
    const auto file = fontFiles_.find(relativePath);
    // A name without an entry in the map is looked up below GameData/ in the current directory.
    const std::string path = file != fontFiles_.end() ? file->second : "GameData/" + relativePath;
    FT_Library library = FreeTypeLibrary();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        error = "cannot load the font " + path;
        return nullptr;
    }
    cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Cairo may keep the face in its caches after we drop it: it closes the FreeType face itself.
    if (cairo_font_face_set_user_data(font, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS) {
        // DoneFace was not attached, so the face has to be closed by hand, after the font that
        // uses it.
        cairo_font_face_destroy(font);
        FT_Done_Face(face);
        error = "cannot use the font " + path;
        return nullptr;
    }
    fonts_[relativePath] = font;
    return font;
}

// Stops at the first operation that fails, with its place in the error text; `rgba` is filled only
// when all of them succeed.
bool OldPainter::Paint(const PictureEntry& picture, const std::vector<PictureOp>& ops,
                       std::vector<unsigned char>& rgba, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, 2);
    std::string fontPath = kDefaultFont;
    bool ok = true;
    for (const PictureOp& op : ops) {
        const auto& w = op.words;
        std::string failure;
        if (op.name == "fill" || op.name == "stroke" || op.name == "erase") {
            if (w[0] == "text") {
                cairo_font_face_t* font = Font(fontPath, failure);
                if (font != nullptr) {
                    AddTextPath(cr, op, font);
                }
            } else {
                AddShapePath(cr, op, picture.width, picture.height);
            }
            // A font that failed to load left no path, so the drawing is skipped and the error is
            // reported below.
            if (failure.empty()) {
                if (op.name == "erase") {
                    // The clearing operator is confined to this one fill; without the restore,
                    // later shapes would erase too.
                    cairo_save(cr);
                    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
                    cairo_fill(cr);
                    cairo_restore(cr);
                } else if (op.name == "fill") {
                    cairo_fill(cr);
                } else {
                    cairo_stroke(cr);
                }
            }
        } else if (op.name == "colour") {
            Rgba c;
            ParseColour(w[0], c);
            cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        } else if (op.name == "linear" || op.name == "radial") {
            // A linear gradient reads its numbers as two end points. A radial one reads a centre
            // and two radii, and both circles share that centre.
            cairo_pattern_t* pattern =
                op.name == "linear"
                    ? cairo_pattern_create_linear(Number(w, 0), Number(w, 1), Number(w, 2), Number(w, 3))
                    : cairo_pattern_create_radial(Number(w, 0), Number(w, 1), Number(w, 2), Number(w, 0),
                                                  Number(w, 1), Number(w, 3));
            const std::size_t stops = w.size() - 4;
            for (std::size_t i = 0; i < stops; ++i) {
                Rgba c;
                ParseColour(w[4 + i], c);
                // Spaces the colours evenly: three of them land at 0, 0.5 and 1.
                cairo_pattern_add_color_stop_rgba(pattern, static_cast<double>(i) / (stops - 1), c.r, c.g, c.b, c.a);
            }
            // Cairo fixes the gradient to the transform in force now, so later moves shift the
            // shapes but not the gradient.
            cairo_set_source(cr, pattern);
            // The context holds its own reference, so this releases only ours.
            cairo_pattern_destroy(pattern);
        } else if (op.name == "width") {
            cairo_set_line_width(cr, Number(w, 0));
        } else if (op.name == "cap") {
            cairo_set_line_cap(cr, w[0] == "round" ? CAIRO_LINE_CAP_ROUND
                                   : w[0] == "square" ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
        } else if (op.name == "join") {
            cairo_set_line_join(cr, w[0] == "round" ? CAIRO_LINE_JOIN_ROUND
                                    : w[0] == "bevel" ? CAIRO_LINE_JOIN_BEVEL : CAIRO_LINE_JOIN_MITER);
        } else if (op.name == "translate") {
            // Transforms add up and affect only what is drawn later, so the order of translate,
            // rotate and scale matters.
            cairo_translate(cr, Number(w, 0), Number(w, 1));
        } else if (op.name == "rotate") {
            cairo_rotate(cr, Number(w, 0) * kPi / 180);
        } else if (op.name == "scale") {
            cairo_scale(cr, Number(w, 0), Number(w, w.size() - 1));
        } else if (op.name == "save") {
            cairo_save(cr);
        } else if (op.name == "restore") {
            // A restore without a matching save cannot be seen by CheckOp, which looks at one
            // operation at a time; Cairo flags it, and the status check below reports it.
            cairo_restore(cr);
        } else if (op.name == "font") {
            // Held outside Cairo's state, so save and restore leave the chosen font alone. The
            // file is not opened until text is drawn.
            fontPath = w[0];
        } else if (op.name == "recipe") {
            std::vector<double> args;
            for (std::size_t i = 1; i < w.size(); ++i) {
                args.push_back(Number(w, i));
            }
            // Keeps the brush, line style and transform a recipe sets from reaching the next
            // operation.
            cairo_save(cr);
            RecipeBook::Draw(w[0], cr, picture.width, picture.height, args);
            cairo_restore(cr);
        }
        // A Cairo error sticks to the context and turns later calls into no-ops, so testing after
        // each operation ties the message to the line that caused it. A surface that could not be
        // created also shows here, at the first operation.
        if (failure.empty() && cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
            failure = std::string("drawing failed: ") + cairo_status_to_string(cairo_status(cr));
        }
        if (!failure.empty()) {
            error = op.place.file + ":" + std::to_string(op.place.line) + ": " + failure;
            ok = false;
            break;
        }
    }
    // The context is finished before the pixels are read, while the surface has to live until they
    // are copied out.
    cairo_destroy(cr);
    if (ok) {
        PictureRenderer::StraightRgba(surface, rgba);
    }
    cairo_surface_destroy(surface);
    return ok;
}
