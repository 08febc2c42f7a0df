/*
 * Turns one manifest picture into straight-alpha RGBA bytes. Paint picks the source: a picture
 * with a recipe name is drawn by RecipeBook, any other by RenderSvg from the file SvgPath names.
 * Both draw inside PaintCanvas, which owns the Cairo surface and passes a finished drawing to
 * StraightRgba. Faults travel up as text, and Paint puts the manifest place in front. `rgba` is
 * written only after a drawing succeeded, so a failed call leaves the caller's buffer as it was.
 */
#include "tools/src/PictureRenderer.h"

#include "tools/src/RecipeBook.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

namespace {

// Divides the alpha back out; adding half the divisor first rounds to the nearest value. Channel
// 64 at alpha 128 gives (16320 + 64) / 128 = 128.
unsigned char Unpremultiply(unsigned channel, unsigned alpha) {
    // A fully transparent pixel holds no colour to recover, and the division below would be by
    // zero.
    if (alpha == 0) {
        return 0;
    }
    const unsigned value = (channel * 255 + alpha / 2) / alpha;
    // A channel larger than its alpha goes past 255: 200 at alpha 100 gives 510, which the cast
    // alone would wrap to 254.
    return static_cast<unsigned char>(value > 255 ? 255 : value);
}

// Width and height may be left out (100%) or say the picture's size in pixels.
bool SizeFits(const RsvgLength& length, int pixels) {
    // librsvg gives percentages as fractions, so 100% is 1.0. Units other than percent and px are
    // refused, even where they would come to the same size.
    return (length.unit == RSVG_UNIT_PERCENT && length.length == 1.0) ||
           (length.unit == RSVG_UNIT_PX && length.length == pixels);
}

// GLib's message without the line end some parsers leave on it; frees the error.
std::string TakeMessage(GError*& error) {
    std::string message = error != nullptr ? error->message : "unknown fault";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    // Also sets the caller's pointer back to null, as GLib wants before the variable is used for
    // another call. The text was copied above because this frees it.
    g_clear_error(&error);
    return message;
}

std::string Size(double width, double height) {
    auto text = [](double v) {
        // Whole numbers print without a fraction (64, but 63.5 as 63.500000). The 1e9 bound keeps
        // the cast to long long in range.
        return v == std::floor(v) && std::fabs(v) < 1e9 ? std::to_string(static_cast<long long>(v)) : std::to_string(v);
    };
    return text(width) + "x" + text(height);
}

// Creates and draws on a transparent canvas of the given size; the drawing reports its fault in `error`.
template <typename Draw>
bool PaintCanvas(int width, int height, std::vector<unsigned char>& rgba, std::string& error, Draw draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    bool ok = draw(cr);
    // Cairo's drawing calls return no result; the first fault sticks to the context. This one
    // check therefore also covers a surface that could not be created.
    if (ok && cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        error = std::string("drawing failed: ") + cairo_status_to_string(cairo_status(cr));
        ok = false;
    }
    cairo_destroy(cr);
    if (ok) {
        // The surface outlives the context because it has its own reference, dropped only after
        // the pixels are copied.
        PictureRenderer::StraightRgba(surface, rgba);
    }
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

PictureRenderer::PictureRenderer(std::string artDir) : artDir_(std::move(artDir)) {}

std::string PictureRenderer::SvgPath(const PictureEntry& picture) const {
    return artDir_ + "/" + picture.name + ".svg";
}

bool PictureRenderer::Paint(const PictureEntry& picture, std::vector<unsigned char>& rgba, std::string& error) const {
    std::string failure;
    bool ok = false;
    if (!picture.recipe.name.empty()) {
        ok = PaintCanvas(picture.width, picture.height, rgba, failure, [&](cairo_t* cr) {
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            RecipeBook::Draw(picture.recipe.name, cr, picture.width, picture.height, picture.recipe.args);
            // RecipeBook::Draw reports nothing, so the outcome rests on the context status that
            // PaintCanvas checks.
            return true;
        });
    } else {
        ok = RenderSvg(SvgPath(picture), picture.width, picture.height, rgba, failure);
    }
    if (!ok) {
        error = picture.place.file + ":" + std::to_string(picture.place.line) + ": " + failure;
    }
    return ok;
}

// Checks run from cheap to costly: file, parsing, viewBox, width and height, then drawing. Once
// the handle exists, no branch returns early, so the release at the end is reached on each path.
bool PictureRenderer::RenderSvg(const std::string& path, int width, int height, std::vector<unsigned char>& rgba,
                                std::string& error) {
    std::error_code fileError;
    // The overload with an error code returns false instead of throwing; a folder of that name is
    // refused too.
    if (!std::filesystem::is_regular_file(path, fileError)) {
        error = path + ": missing (every picture without a recipe is drawn from its SVG file)";
        return false;
    }
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &gerror);
    if (handle == nullptr) {
        error = path + ": cannot be read as SVG: " + TakeMessage(gerror);
        return false;
    }
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength svgWidth{}, svgHeight{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &svgWidth, &hasHeight, &svgHeight, &hasViewBox, &viewBox);
    const std::string wanted = Size(width, height);
    bool ok = false;
    if (!hasViewBox) {
        error = path + ": has no viewBox (it must be \"0 0 " + std::to_string(width) + " " + std::to_string(height) + "\")";
    } else if (viewBox.x != 0 || viewBox.y != 0 || viewBox.width != width || viewBox.height != height) {
        error = path + ": its viewBox is " + Size(viewBox.width, viewBox.height) + " at " + Size(viewBox.x, viewBox.y) +
                ", the picture is " + wanted + " at 0x0";
    } else if ((hasWidth && !SizeFits(svgWidth, width)) || (hasHeight && !SizeFits(svgHeight, height))) {
        error = path + ": its width and height must be left out or be the picture's " + wanted + " pixels";
    } else {
        ok = PaintCanvas(width, height, rgba, error, [&](cairo_t* cr) {
            // The viewport equals both the canvas and the checked viewBox, so one SVG unit is one
            // pixel and nothing is scaled.
            const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
            if (!rsvg_handle_render_document(handle, cr, &viewport, &gerror)) {
                error = path + ": cannot be drawn: " + TakeMessage(gerror);
                return false;
            }
            return true;
        });
        // The drawing's own fault already starts with the path, while PaintCanvas's "drawing
        // failed: ..." does not. Searching at position 0 only tells them apart and avoids a
        // doubled path.
        if (!ok && error.rfind(path, 0) != 0) {
            error = path + ": " + error;
        }
    }
    g_object_unref(handle);
    return ok;
}

void PictureRenderer::StraightRgba(cairo_surface_t* surface, std::vector<unsigned char>& rgba) {
    // Pending drawing must reach the memory before it is read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // Rows may be padded, so the source advances by stride while the output is packed at width *
    // 4.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        unsigned char* out = rgba.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            // Cairo keeps premultiplied ARGB in native 32-bit words.
            const std::uint32_t p = row[x];
            // Shifting the word's value works for either byte order. 0x80400000 has alpha 128 and
            // red 64, and comes out as the bytes 128, 0, 0, 128.
            const unsigned a = p >> 24;
            out[4 * x + 0] = Unpremultiply((p >> 16) & 0xFF, a);
            out[4 * x + 1] = Unpremultiply((p >> 8) & 0xFF, a);
            out[4 * x + 2] = Unpremultiply(p & 0xFF, a);
            out[4 * x + 3] = static_cast<unsigned char>(a);
        }
    }
}
