#include "platform/Label.h"

#include "platform/DrawRecord.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Renderer.h"
#include "platform/backend/Backend.h"

#if __has_include("platform/text/LabelRasterizer.h")
#include "platform/text/LabelRasterizer.h"
#define PLATFORM_HAS_RASTERIZER 1
#else
#define PLATFORM_HAS_RASTERIZER 0
#endif

#include <cmath>

namespace platform {

namespace {

bool SameRgb(Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

bool SameColour(Color4B a, Color4B b) { return SameRgb(a, b) && a.a == b.a; }

// Local box (0..w, 0..h) to points: move the anchor to the origin, scale, turn clockwise by
// `degrees`, move to the position.
Mat4 NodeTransform(Vec2 position, Vec2 anchor, Size size, float degrees, float sx, float sy) {
    const float radians = -degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float ox = -anchor.x * size.width;
    const float oy = -anchor.y * size.height;
    Mat4 m;
    m.m[0] = c * sx;
    m.m[1] = s * sx;
    m.m[4] = -s * sy;
    m.m[5] = c * sy;
    m.m[12] = position.x + c * sx * ox - s * sy * oy;
    m.m[13] = position.y + s * sx * ox + c * sy * oy;
    return m;
}

}  // namespace

std::unique_ptr<Label> Label::CreateTrueType(const std::string& text, const std::string& fontPath,
                                             float fontSize, HAlign hAlign, VAlign vAlign) {
    if (!FileSystem::Exists(fontPath)) return nullptr;
    std::unique_ptr<Label> label(new Label());
    label->text_ = text;
    label->fontPath_ = FileSystem::FullPath(fontPath);
    label->fontSize_ = fontSize;
    label->hAlign_ = hAlign;
    label->vAlign_ = vAlign;
    return label;
}

Label::~Label() = default;

void Label::SetString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    dirty_ = true;
}

void Label::SetTextColor(Color4B colour) {
    // Only the hue is in the pixels; alpha is applied when drawing, so fades cost no rasterising.
    if (!SameRgb(colour, colour_)) dirty_ = true;
    colour_ = colour;
}

void Label::EnableOutline(Color4B colour, int size) {
    if (size < 0) size = 0;
    if (size != outlineSize_ || (size > 0 && !SameColour(colour, outlineColour_))) dirty_ = true;
    outlineColour_ = colour;
    outlineSize_ = size;
}

void Label::EnableBold() {
    if (!bold_) dirty_ = true;
    bold_ = true;
}

void Label::SetHorizontalAlignment(HAlign h) {
    if (h != hAlign_) dirty_ = true;
    hAlign_ = h;
}

void Label::SetMaxLineWidth(float width) {
    if (width < 0.0f) width = 0.0f;
    if (width != maxLineWidth_) dirty_ = true;
    maxLineWidth_ = width;
}

Size Label::ContentSize() {
    if (dirty_) Rasterise();
    return contentSize_;
}

void Label::Rasterise() {
    dirty_ = false;
    texture_.reset();
    contentSize_ = Size{};
    bitmapWidth_ = bitmapHeight_ = 0;
    quad_ = false;
#if PLATFORM_HAS_RASTERIZER
    LabelStyle style;
    style.fontPath = fontPath_;
    style.fontSize = fontSize_;
    style.bold = bold_;
    style.outlineSize = outlineSize_;
    style.textColour = Color4B{colour_.r, colour_.g, colour_.b, 255};
    style.outlineColour = outlineColour_;
    style.align = hAlign_;
    style.maxLineWidth = maxLineWidth_;
    Engine* engine = Engine::Current();
    if (!engine || engine->GetBackend().Kind() == BackendKind::Null) {
        // Nothing is shown without GL: measuring is cheaper, and an untextured quad of the same
        // size still shows tests where the label stands.
        contentSize_ = LabelRasterizer::Measure(text_, style);
        bitmapWidth_ = int(contentSize_.width);
        bitmapHeight_ = int(contentSize_.height);
        quad_ = bitmapWidth_ > 0 && bitmapHeight_ > 0;
        return;
    }
    const LabelBitmap bitmap = LabelRasterizer::Render(text_, style);
    contentSize_ = bitmap.ContentSize();
    bitmapWidth_ = bitmap.width;
    bitmapHeight_ = bitmap.height;
    if (bitmap.width > 0 && bitmap.height > 0 &&
        bitmap.pixels.size() >= size_t(bitmap.width) * size_t(bitmap.height) * 4) {
        texture_ = Texture::FromRGBA(bitmap.width, bitmap.height, bitmap.pixels.data());
    }
    quad_ = texture_ != nullptr;
#endif
}

void Label::Draw(Renderer& renderer) {
    if (dirty_) Rasterise();
    const float alpha = (colour_.a / 255.0f) * (opacity_ / 255.0f);
    if (renderer.IsRecording()) {
        DrawRecord record;
        record.kind = DrawRecord::Kind::Label;
        record.text = text_;
        record.position = position_;
        record.anchor = anchor_;
        record.rotation = rotation_;
        record.scaleX = scaleX_;
        record.scaleY = scaleY_;
        record.colour = Color4B{colour_.r, colour_.g, colour_.b, uint8_t(std::lround(alpha * 255.0f))};
        record.contentSize = contentSize_;
        renderer.Record(std::move(record));
    }
    if (!quad_ || alpha <= 0.0f) return;
    const float w = float(bitmapWidth_);
    const float h = float(bitmapHeight_);
    // Bitmap row 0 is the top, at v = 0.
    const float positions[] = {0, 0, 0, w, 0, 0, 0, h, 0, w, h, 0};
    const float texCoords[] = {0, 1, 1, 1, 0, 0, 1, 0};
    float colours[16];
    for (float& c : colours) c = alpha;  // the texture holds the colour, premultiplied
    StripDraw draw;
    draw.texture = texture_.get();
    draw.transform = NodeTransform(position_, anchor_, Size{w, h}, rotation_, scaleX_, scaleY_);
    draw.positions = positions;
    draw.colours = colours;
    draw.texCoords = texCoords;
    draw.count = 4;
    renderer.DrawTriangleStrip(draw);
}

}  // namespace platform
