// Converts the pictures of one manifest file from the former drawing language (indented
// operations under a picture line: colour, linear, radial, width, cap, join, fill/stroke/erase
// of rect, roundrect, circle, ellipse, polygon, line, arc, pie, text and all, translate, rotate,
// scale, save, restore, font, recipe) to SVG files, and rewrites the file without them.
//
//     manifest_to_svg [--check] tools/manifest/<area>.txt [more manifest files]
//
// - Writes tools/art/<picture name>.svg for every picture with drawing operations (or none: a
//   blank picture), sized by its viewBox to the picture's pixels. A picture without operations
//   whose SVG file exists already is left alone, so the command can be run again on a file.
// - Text becomes paths drawn from the font file the manifests copy, so the SVG needs no font.
// - Erase becomes a mask over everything drawn before it; gradients are pinned to the space
//   they were set in, as Cairo did.
// - A picture drawn by one "recipe" line only keeps that line; a recipe mixed with operations is
//   refused (split the picture, or draw the recipe's part in SVG).
// - Comments inside a picture go into its SVG file; every other line stays as it was.
// - --check draws each converted picture the former way and from its SVG file and prints the
//   difference per picture (premultiplied channels, 0..255); "look at it" marks a large one.
//   Curves differ a little (Cairo's own arcs against librsvg's), so edges may show a few steps.
//
// Built with the rest as build/<kind>/tools/manifest_to_svg; it runs from any folder. Once no
// manifest holds drawing operations any more, delete tools/convert/ and its lines at the end of
// tools/CMakeLists.txt.

#include "convert/OldPainter.h"
#include "src/ManifestParser.h"
#include "src/PictureRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string Num(double value, int decimals = 4) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

double Number(const std::string& word) {
    double value = 0;
    ManifestParser::ParseNumber(word, value);
    return value;
}

bool IsIdentity(const cairo_matrix_t& m) {
    return m.xx == 1 && m.yx == 0 && m.xy == 0 && m.yy == 1 && m.x0 == 0 && m.y0 == 0;
}

std::string TransformText(const cairo_matrix_t& m) {
    if (IsIdentity(m)) {
        return "";
    }
    if (m.xx == 1 && m.yx == 0 && m.xy == 0 && m.yy == 1) {
        return "translate(" + Num(m.x0) + " " + Num(m.y0) + ")";
    }
    return "matrix(" + Num(m.xx, 6) + " " + Num(m.yx, 6) + " " + Num(m.xy, 6) + " " + Num(m.yy, 6) + " " +
           Num(m.x0) + " " + Num(m.y0) + ")";
}

// "#RRGGBB" or "#RRGGBBAA" as an SVG colour and opacity.
struct Colour {
    std::string hex;     // "#RRGGBB"
    double opacity = 1;
};

Colour ParseColour(const std::string& word) {
    Colour colour{word.substr(0, 7), 1};
    if (word.size() == 9) {
        colour.opacity = std::stoi(word.substr(7, 2), nullptr, 16) / 255.0;
    }
    return colour;
}

std::string PaintAttrs(const std::string& property, const std::string& paint, double opacity) {
    std::string text = " " + property + "=\"" + paint + "\"";
    if (opacity != 1) {
        text += " " + property + "-opacity=\"" + Num(opacity) + "\"";
    }
    return text;
}

struct Gradient {
    bool radial = false;
    double a[4] = {0, 0, 0, 0};  // x0 y0 x1 y1, or cx cy r0 r1
    std::vector<Colour> stops;
    cairo_matrix_t set;          // the user space it was set in, as Cairo pins it
};

struct State {
    int gradient = -1;          // index into gradients, or -1 for the solid colour
    Colour colour{"#FFFFFF", 1};
    std::string width = "2";
    std::string cap = "butt";
    std::string join = "miter";
    cairo_matrix_t ctm;
};

std::string XmlComment(std::string text) {
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--")) {
        text.replace(at, 2, "- -");
    }
    return "<!-- " + text + " -->";
}

// Builds the SVG body of one picture by walking its operations as the painter did.
class SvgBuilder {
public:
    SvgBuilder(const PictureEntry& picture, OldPainter& fonts) : picture_(picture), fonts_(fonts) {
        cairo_matrix_init_identity(&state_.ctm);
        canvas_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
        cr_ = cairo_create(canvas_);
    }
    ~SvgBuilder() {
        cairo_destroy(cr_);
        cairo_surface_destroy(canvas_);
    }
    SvgBuilder(const SvgBuilder&) = delete;
    SvgBuilder& operator=(const SvgBuilder&) = delete;

    void Comment(const std::string& text) { body_.push_back(XmlComment(text)); }

    // False with `error` when the operation cannot be carried over.
    bool Add(const PictureOp& op, std::string& error) {
        const auto& w = op.words;
        if (op.name == "fill" || op.name == "stroke" || op.name == "erase") {
            return Shape(op, error);
        }
        if (op.name == "colour") {
            state_.gradient = -1;
            state_.colour = ParseColour(w[0]);
        } else if (op.name == "linear" || op.name == "radial") {
            Gradient gradient;
            gradient.radial = op.name == "radial";
            for (int i = 0; i < 4; ++i) gradient.a[i] = Number(w[i]);
            for (std::size_t i = 4; i < w.size(); ++i) gradient.stops.push_back(ParseColour(w[i]));
            gradient.set = state_.ctm;
            gradients_.push_back(gradient);
            state_.gradient = static_cast<int>(gradients_.size()) - 1;
        } else if (op.name == "width") {
            state_.width = Num(Number(w[0]));
        } else if (op.name == "cap") {
            state_.cap = w[0];
        } else if (op.name == "join") {
            state_.join = w[0];
        } else if (op.name == "translate") {
            cairo_matrix_translate(&state_.ctm, Number(w[0]), Number(w[1]));
        } else if (op.name == "rotate") {
            cairo_matrix_rotate(&state_.ctm, Number(w[0]) * kPi / 180);
        } else if (op.name == "scale") {
            cairo_matrix_scale(&state_.ctm, Number(w[0]), Number(w[w.size() - 1]));
        } else if (op.name == "save") {
            saved_.push_back(state_);
        } else if (op.name == "restore") {
            if (saved_.empty()) {
                error = "restore without save";
                return false;
            }
            state_ = saved_.back();
            saved_.pop_back();
        } else if (op.name == "font") {
            font_ = w[0];
        } else {
            error = "\"" + op.name + "\" mixed with drawing operations cannot be converted";
            return false;
        }
        return true;
    }

    std::string Document() const {
        const std::string w = std::to_string(picture_.width), h = std::to_string(picture_.height);
        std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
                           "\" viewBox=\"0 0 " + w + " " + h + "\" stroke-miterlimit=\"10\">\n";
        for (const std::string& line : body_) {
            text += "  " + line + "\n";
        }
        return text + "</svg>\n";
    }

private:
    // The element of `op`'s shape with its geometry (and transform), without paint; empty when
    // the shape draws nothing.
    bool Element(const PictureOp& op, std::string& element, cairo_matrix_t& ctm, std::string& error) {
        const auto& w = op.words;
        auto n = [&](std::size_t i) { return Number(w[i + 1]); };
        const std::string& shape = w[0];
        ctm = state_.ctm;
        if (shape == "all") {
            cairo_matrix_init_identity(&ctm);
            element = "<rect width=\"" + std::to_string(picture_.width) + "\" height=\"" +
                      std::to_string(picture_.height) + "\"";
        } else if (shape == "rect" || shape == "roundrect") {
            double x = n(0), y = n(1), width = n(2), height = n(3);
            const double r = shape == "rect" ? 0 : std::fmax(0.0, std::fmin(n(4), std::fmin(width, height) / 2));
            if (width == 0 || height == 0) {
                // SVG draws no empty rect, Cairo strokes it as a line.
                element = "<path d=\"M" + Num(x) + " " + Num(y) + "h" + Num(width) + "v" + Num(height) + "h" +
                          Num(-width) + "Z\"";
            } else {
                if (width < 0) { x += width; width = -width; }
                if (height < 0) { y += height; height = -height; }
                element = "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(width) + "\" height=\"" +
                          Num(height) + "\"" + (r > 0 ? " rx=\"" + Num(r) + "\"" : "");
            }
        } else if (shape == "circle") {
            if (n(2) == 0) return true;
            element = "<circle cx=\"" + Num(n(0)) + "\" cy=\"" + Num(n(1)) + "\" r=\"" + Num(std::fabs(n(2))) + "\"";
        } else if (shape == "ellipse") {
            element = "<ellipse cx=\"" + Num(n(0)) + "\" cy=\"" + Num(n(1)) + "\" rx=\"" + Num(std::fabs(n(2))) +
                      "\" ry=\"" + Num(std::fabs(n(3))) + "\"";
        } else if (shape == "polygon" || shape == "line") {
            std::string points;
            for (std::size_t i = 1; i + 1 < w.size(); i += 2) {
                points += (points.empty() ? "" : " ") + Num(Number(w[i])) + "," + Num(Number(w[i + 1]));
            }
            element = (shape == "polygon" ? "<polygon points=\"" : "<polyline points=\"") + points + "\"";
        } else if (shape == "arc" || shape == "pie") {
            element = "<path d=\"" + ArcPath(n(0), n(1), std::fabs(n(2)), n(3), n(4), shape == "pie") + "\"";
        } else if (shape == "text") {
            cairo_font_face_t* font = fonts_.Font(font_, error);
            if (font == nullptr) {
                return false;
            }
            cairo_set_matrix(cr_, &ctm);
            OldPainter::AddTextPath(cr_, op, font);
            element = "<path d=\"" + CurrentPath() + "\"";
            cairo_new_path(cr_);
            body_.push_back(XmlComment("text \"" + w[4] + "\" size " + w[3] + " centred on " + w[1] + " " + w[2]));
        }
        const std::string transform = TransformText(ctm);
        if (!transform.empty()) {
            element += " transform=\"" + transform + "\"";
        }
        return true;
    }

    // Cairo's arc: clockwise (y down) from a0 to a1 degrees, a1 raised by whole turns up to a0.
    static std::string ArcPath(double cx, double cy, double r, double a0, double a1, bool pie) {
        double from = a0 * kPi / 180, to = a1 * kPi / 180;
        while (to < from) to += 2 * kPi;
        auto at = [&](double a) { return Num(cx + r * std::cos(a)) + " " + Num(cy + r * std::sin(a)); };
        std::string d = pie ? "M" + Num(cx) + " " + Num(cy) + "L" + at(from) : "M" + at(from);
        // SVG arcs turn at most half a circle each here, so a full turn or more needs pieces.
        const int pieces = to > from ? static_cast<int>(std::ceil((to - from) / kPi - 1e-9)) : 0;
        for (int i = 1; i <= pieces; ++i) {
            const double end = from + (to - from) * i / pieces;
            d += "A" + Num(r) + " " + Num(r) + " 0 0 1 " + at(end);
        }
        return pie ? d + "Z" : d;
    }

    std::string CurrentPath() {
        cairo_path_t* path = cairo_copy_path(cr_);
        std::string d;
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t* p = &path->data[i];
            auto pt = [&](int k) { return Num(p[k].point.x, 3) + " " + Num(p[k].point.y, 3); };
            switch (p->header.type) {
                case CAIRO_PATH_MOVE_TO: d += "M" + pt(1); break;
                case CAIRO_PATH_LINE_TO: d += "L" + pt(1); break;
                case CAIRO_PATH_CURVE_TO: d += "C" + pt(1) + " " + pt(2) + " " + pt(3); break;
                case CAIRO_PATH_CLOSE_PATH: d += "Z"; break;
            }
        }
        cairo_path_destroy(path);
        return d;
    }

    // The paint of the current source for an element drawn in `ctm`.
    std::string Paint(const std::string& property, const cairo_matrix_t& ctm) {
        if (state_.gradient < 0) {
            return PaintAttrs(property, state_.colour.hex, state_.colour.opacity);
        }
        const Gradient& g = gradients_[state_.gradient];
        // The gradient's space in the element's: first into the device the way it was set, then
        // back through the element's transform.
        cairo_matrix_t inverse = ctm, into;
        cairo_matrix_invert(&inverse);
        cairo_matrix_multiply(&into, &g.set, &inverse);
        const std::string transform = TransformText(into);
        const std::string key = std::to_string(state_.gradient) + " " + transform;
        auto found = gradientIds_.find(key);
        if (found == gradientIds_.end()) {
            const std::string id = "paint" + std::to_string(gradientIds_.size() + 1);
            found = gradientIds_.emplace(key, id).first;
            body_.push_back(GradientDef(g, id, transform));
        }
        return PaintAttrs(property, "url(#" + found->second + ")", 1);
    }

    static std::string GradientDef(const Gradient& g, const std::string& id, const std::string& transform) {
        std::string text;
        std::vector<double> offsets;
        const std::size_t count = g.stops.size();
        for (std::size_t i = 0; i < count; ++i) offsets.push_back(static_cast<double>(i) / (count - 1));
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < count; ++i) order.push_back(i);
        if (g.radial) {
            // Cairo spreads the stops from the inner circle r0 to the outer r1; SVG from the
            // centre to r, padding below the first stop the same way.
            const double r0 = std::fabs(g.a[2]), r1 = std::fabs(g.a[3]);
            const double r = std::fmax(std::fmax(r0, r1), 1e-6);
            for (std::size_t i = 0; i < count; ++i) offsets[i] = (r0 + (r1 - r0) * offsets[i]) / r;
            if (r1 < r0) std::reverse(order.begin(), order.end());
            text = "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + Num(g.a[0]) +
                   "\" cy=\"" + Num(g.a[1]) + "\" r=\"" + Num(r) + "\"";
        } else {
            text = "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + Num(g.a[0]) +
                   "\" y1=\"" + Num(g.a[1]) + "\" x2=\"" + Num(g.a[2]) + "\" y2=\"" + Num(g.a[3]) + "\"";
        }
        if (!transform.empty()) {
            text += " gradientTransform=\"" + transform + "\"";
        }
        text += ">";
        for (std::size_t i : order) {
            text += "<stop offset=\"" + Num(offsets[i]) + "\" stop-color=\"" + g.stops[i].hex + "\"";
            if (g.stops[i].opacity != 1) {
                text += " stop-opacity=\"" + Num(g.stops[i].opacity) + "\"";
            }
            text += "/>";
        }
        return text + (g.radial ? "</radialGradient>" : "</linearGradient>");
    }

    bool Shape(const PictureOp& op, std::string& error) {
        std::string element;
        cairo_matrix_t ctm;
        if (!Element(op, element, ctm, error)) {
            return false;
        }
        if (element.empty()) {
            return true;
        }
        if (op.name == "fill") {
            body_.push_back(element + Paint("fill", ctm) + "/>");
        } else if (op.name == "stroke") {
            std::string stroke = " fill=\"none\"" + Paint("stroke", ctm) + " stroke-width=\"" + state_.width + "\"";
            if (state_.cap != "butt") stroke += " stroke-linecap=\"" + state_.cap + "\"";
            if (state_.join != "miter") stroke += " stroke-linejoin=\"" + state_.join + "\"";
            body_.push_back(element + stroke + "/>");
        } else if (op.words[0] == "all") {
            body_.clear();
            gradientIds_.clear();
        } else {
            // Cut out of everything drawn so far: a mask, white but for the shape.
            const std::string id = "erase" + std::to_string(++erases_);
            const std::string w = std::to_string(picture_.width), h = std::to_string(picture_.height);
            std::vector<std::string> wrapped;
            wrapped.push_back("<mask id=\"" + id + "\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"" + w +
                              "\" height=\"" + h + "\"><rect width=\"" + w + "\" height=\"" + h +
                              "\" fill=\"#FFFFFF\"/>" + element + " fill=\"#000000\"/></mask>");
            wrapped.push_back("<g mask=\"url(#" + id + ")\">");
            for (const std::string& line : body_) wrapped.push_back("  " + line);
            wrapped.push_back("</g>");
            body_ = wrapped;
        }
        return true;
    }

    const PictureEntry& picture_;
    OldPainter& fonts_;
    cairo_surface_t* canvas_;
    cairo_t* cr_;
    State state_;
    std::vector<State> saved_;
    std::string font_ = OldPainter::kDefaultFont;
    std::vector<Gradient> gradients_;
    std::map<std::string, std::string> gradientIds_;
    std::vector<std::string> body_;
    int erases_ = 0;
};

// The fonts below GameData/ the manifests of `manifestDir` copy, by destination.
std::map<std::string, std::string> CopiedFiles(const fs::path& manifestDir, const fs::path& tools) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(manifestDir)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::string line;
        std::vector<std::string> words;
        std::string error;
        while (std::getline(in, line)) {
            if (line.rfind("copy ", 0) == 0 && ManifestParser::SplitWords(line, words, error) && words.size() >= 3) {
                fs::path source(words[1]);
                files[words[2]] = (source.is_relative() ? tools / source : source).string();
            }
        }
    }
    return files;
}

struct Difference {
    int max = 0;        // largest premultiplied channel difference
    long pixels = 0;    // pixels with a channel differing by more than 2
    long worstAt = 0;   // pixel index of the largest difference
};

Difference Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    Difference d;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            const int pa = c == 3 ? a[i + 3] : (a[i + c] * a[i + 3] + 127) / 255;
            const int pb = c == 3 ? b[i + 3] : (b[i + c] * b[i + 3] + 127) / 255;
            worst = std::max(worst, std::abs(pa - pb));
        }
        if (worst > d.max) {
            d.max = worst;
            d.worstAt = static_cast<long>(i / 4);
        }
        d.pixels += worst > 2 ? 1 : 0;
    }
    return d;
}

struct OpenPicture {
    PictureEntry entry;
    std::vector<PictureOp> ops;
    std::vector<std::pair<std::size_t, std::string>> comments;  // before op index, text
    std::vector<std::string> lines;                             // the indented lines as written
};

class Converter {
public:
    Converter(const fs::path& tools, std::map<std::string, std::string> fonts, bool check)
        : tools_(tools), painter_(std::move(fonts)), check_(check) {}

    bool Run(const fs::path& manifest) {
        std::ifstream in(manifest, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", manifest.string().c_str());
            return false;
        }
        std::string line, output;
        // Blank lines and comments at the start of a line do not end a picture in the manifest's
        // format: held until the next line shows whether the picture goes on.
        std::vector<std::string> held;
        int number = 0;
        bool ok = true;
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto first = line.find_first_not_of(" \t");
            const SourcePlace place{manifest.string(), number};
            if (open_ && (first == std::string::npos || (first == 0 && line[0] == '#'))) {
                held.push_back(line);
                continue;
            }
            if (open_ && first != std::string::npos && first > 0) {
                for (const std::string& h : held) {
                    if (!h.empty() && h[0] == '#') ok = AddInner(h, 0, place) && ok;
                }
                held.clear();
                ok = AddInner(line, first, place) && ok;
                continue;
            }
            if (open_) {
                ok = Close(output) && ok;
                for (const std::string& h : held) output += h + "\n";
                held.clear();
            }
            if (first == 0 && line.rfind("picture", 0) == 0) {
                ok = Open(line, place) && ok;
            }
            if (!open_) {
                output += line + "\n";
            }
        }
        if (open_) {
            ok = Close(output) && ok;
        }
        for (const std::string& h : held) output += h + "\n";
        if (!ok) {
            std::fprintf(stderr, "%s: not rewritten\n", manifest.string().c_str());
            return false;
        }
        std::ofstream out(manifest, std::ios::binary | std::ios::trunc);
        out << output;
        std::printf("%s: %d SVG files written, %d pictures kept as they were\n", manifest.string().c_str(), written_,
                    kept_);
        return static_cast<bool>(out);
    }

private:
    bool Open(const std::string& line, const SourcePlace& place) {
        // The generator's parser reads the picture line itself.
        Manifest probe;
        std::vector<std::string> errors;
        if (!ManifestParser::ParseText(line + "\n", place.file, probe, errors) || probe.pictures.empty()) {
            for (const auto& e : errors) std::fprintf(stderr, "%s:%d: %s\n", place.file.c_str(), place.line, e.c_str());
            return false;
        }
        picture_ = OpenPicture{};
        picture_.entry = probe.pictures[0];
        picture_.entry.place = place;
        picture_.lines.push_back(line);
        open_ = true;
        return true;
    }

    bool AddInner(const std::string& line, std::size_t first, const SourcePlace& place) {
        picture_.lines.push_back(line);
        if (line[first] == '#') {
            picture_.comments.emplace_back(picture_.ops.size(), line.substr(first));
            return true;
        }
        std::vector<std::string> words;
        std::string error;
        if (!ManifestParser::SplitWords(line, words, error)) {
            std::fprintf(stderr, "%s:%d: %s\n", place.file.c_str(), place.line, error.c_str());
            return false;
        }
        PictureOp op{place, words[0], std::vector<std::string>(words.begin() + 1, words.end())};
        error = OldPainter::CheckOp(op);
        if (!error.empty()) {
            std::fprintf(stderr, "%s:%d: %s\n", place.file.c_str(), place.line, error.c_str());
            return false;
        }
        picture_.ops.push_back(op);
        return true;
    }

    bool Close(std::string& output) {
        open_ = false;
        const PictureEntry& entry = picture_.entry;
        const fs::path svg = tools_ / "art" / (entry.name + ".svg");
        const bool recipeOnly = picture_.ops.size() == 1 && picture_.ops[0].name == "recipe";
        std::error_code unused;
        if (recipeOnly || (picture_.ops.empty() && fs::exists(svg, unused))) {
            for (const std::string& line : picture_.lines) output += line + "\n";
            ++kept_;
            return true;
        }
        SvgBuilder builder(entry, painter_);
        std::size_t comment = 0;
        for (std::size_t i = 0; i <= picture_.ops.size(); ++i) {
            for (; comment < picture_.comments.size() && picture_.comments[comment].first == i; ++comment) {
                builder.Comment(picture_.comments[comment].second);
            }
            std::string error;
            if (i < picture_.ops.size() && !builder.Add(picture_.ops[i], error)) {
                std::fprintf(stderr, "%s:%d: %s\n", picture_.ops[i].place.file.c_str(), picture_.ops[i].place.line,
                             error.c_str());
                return false;
            }
        }
        fs::create_directories(svg.parent_path(), unused);
        {
            std::ofstream out(svg, std::ios::binary | std::ios::trunc);
            out << builder.Document();
            if (!out) {
                std::fprintf(stderr, "%s: cannot be written\n", svg.string().c_str());
                return false;
            }
        }
        ++written_;
        output += picture_.lines[0] + "\n";
        return !check_ || Check(entry, svg.string());
    }

    bool Check(const PictureEntry& entry, const std::string& svg) {
        std::vector<unsigned char> before, after;
        std::string error;
        if (!painter_.Paint(entry, picture_.ops, before, error) ||
            !PictureRenderer::RenderSvg(svg, entry.width, entry.height, after, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        const Difference d = Compare(before, after);
        std::printf("%-56s %4dx%-4d max %3d at %4ld %4ld, %6ld of %7d pixels differ by more than 2%s\n",
                    entry.name.c_str(), entry.width, entry.height, d.max, d.worstAt % entry.width,
                    d.worstAt / entry.width, d.pixels, entry.width * entry.height,
                    d.max > 48 || d.pixels * 100 > static_cast<long>(entry.width) * entry.height ? "  <- look at it" : "");
        return true;
    }

    fs::path tools_;
    OldPainter painter_;
    bool check_;
    bool open_ = false;
    OpenPicture picture_;
    int written_ = 0;
    int kept_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: manifest_to_svg [--check] tools/manifest/<area>.txt ...\n");
        return 2;
    }
    bool ok = true;
    for (const fs::path& file : files) {
        const fs::path manifestDir = fs::absolute(file).parent_path();
        const fs::path tools = manifestDir.parent_path();
        Converter converter(tools, CopiedFiles(manifestDir, tools), check);
        ok = converter.Run(file) && ok;
    }
    cairo_debug_reset_static_data();
    return ok ? 0 : 1;
}
