#include "platform/Label.h"

#include "platform/DrawRecord.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Renderer.h"
#include "platform/backend/Backend.h"

#if __has_include("platform/text/LabelRasterizer.h")
#include "platform/text/BitmapFont.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/LabelRasterizer.h"
#define PLATFORM_HAS_RASTERIZER 1
#else
#define PLATFORM_HAS_RASTERIZER 0
#endif

#include <cmath>
#include <cstring>

namespace platform {

namespace {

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

std::unique_ptr<Label> Label::CreateWithBMFont(const std::string& text, const std::string& fontPath, HAlign hAlign) {
#if PLATFORM_HAS_RASTERIZER
    if (!BitmapFont::Shared(fontPath)) return nullptr;
    std::unique_ptr<Label> label(new Label());
    label->text_ = text;
    label->fontPath_ = FileSystem::FullPath(fontPath);
    label->bitmapFont_ = true;
    label->hAlign_ = hAlign;
    return label;
#else
    (void)text;
    (void)fontPath;
    (void)hAlign;
    return nullptr;
#endif
}

Label::~Label() = default;

void Label::SetString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    dirty_ = true;
}

void Label::SetString(const char* text) {
    if (text == nullptr) text = "";
    if (text_ == text) return;
    text_ = text;
    dirty_ = true;
}

void Label::SetTextColor(Color4B colour) {
    // Colours are applied when drawing (the atlas holds coverage), so they cost no layout.
    colour_ = colour;
}

void Label::EnableOutline(Color4B colour, int size) {
    if (size < 0) size = 0;
    if (size != outlineSize_) dirty_ = true;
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
    placedValid_ = false;
    // The quads' array is kept: a counter's new text fills it again without allocating.
    glyphs_.contentSize = Size{};
    glyphs_.quads.clear();
    contentSize_ = Size{};
    bitmapWidth_ = bitmapHeight_ = 0;
    quad_ = false;
#if PLATFORM_HAS_RASTERIZER
    Engine* engine = Engine::Current();
    const bool withGl = engine && engine->GetBackend().Kind() != BackendKind::Null;
    if (bitmapFont_) {
        std::shared_ptr<BitmapFont> font = BitmapFont::Shared(fontPath_);
        if (font) glyphs_ = font->Layout(text_, hAlign_);
        atlasGeneration_ = GlyphAtlas::Generation();
        contentSize_ = glyphs_.contentSize;
        bitmapWidth_ = int(contentSize_.width);
        bitmapHeight_ = int(contentSize_.height);
        if (!withGl) {
            // As for TrueType labels: a box of the content size without GL.
            glyphs_.quads.clear();
            quad_ = bitmapWidth_ > 0 && bitmapHeight_ > 0;
        }
        return;
    }
    LabelStyle style;
    style.fontPath = fontPath_;
    style.fontSize = fontSize_;
    style.bold = bold_;
    style.outlineSize = outlineSize_;
    style.align = hAlign_;
    style.maxLineWidth = maxLineWidth_;
    if (!withGl) {
        // Nothing is shown without GL: measuring is cheaper, and an untextured quad of the same
        // size still shows tests where the label stands.
        contentSize_ = LabelRasterizer::Measure(text_, style);
        bitmapWidth_ = int(contentSize_.width);
        bitmapHeight_ = int(contentSize_.height);
        quad_ = bitmapWidth_ > 0 && bitmapHeight_ > 0;
        return;
    }
    // Glyphs come from the atlas of the font, size and style: a new text only looks them up. A
    // page that grew while the text was laid out moved the glyphs taken before it: laid out again
    // (a page grows a few times in a run; past the tries the next draw lays it out once more).
    for (int tries = 0; tries < 4; ++tries) {
        atlasGeneration_ = GlyphAtlas::Generation();
        LabelRasterizer::Glyphs(text_, style, glyphs_);
        if (atlasGeneration_ == GlyphAtlas::Generation()) break;
    }
    contentSize_ = glyphs_.contentSize;
    bitmapWidth_ = int(contentSize_.width);
    bitmapHeight_ = int(contentSize_.height);
#endif
}

void Label::Draw(Renderer& renderer) {
#if PLATFORM_HAS_RASTERIZER
    // The atlas textures went with the last GL context: lay out again from the new atlas.
    if (!glyphs_.quads.empty() && atlasGeneration_ != GlyphAtlas::Generation()) dirty_ = true;
#endif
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
    if (alpha <= 0.0f) return;
    const PlacedKey key = KeyNow();
    if (!placedValid_ || std::memcmp(&key, &placedKey_, sizeof key) != 0) {
        placedKey_ = key;
        placed_.clear();
        placedRuns_.clear();
        placedValid_ = true;
        const Mat4 transform =
            NodeTransform(position_, anchor_, Size{float(bitmapWidth_), float(bitmapHeight_)}, rotation_, scaleX_, scaleY_);
        VisitStrips(transform, alpha, [this](const StripDraw& draw) {
            PlacedQuad quad;
            if (!placedValid_ || !Renderer::PlaceQuad(draw, quad)) {
                placedValid_ = false;
                return;
            }
            if (placedRuns_.empty() || placedRuns_.back().texture != draw.texture) {
                placedRuns_.push_back(PlacedRun{draw.texture, 0});
            }
            ++placedRuns_.back().count;
            placed_.push_back(quad);
        });
        if (!placedValid_) {
            // A quad that cannot be kept (none the label makes today): every strip as it is.
            VisitStrips(transform, alpha, [&renderer](const StripDraw& draw) { renderer.DrawTriangleStrip(draw); });
            return;
        }
    }
    const PlacedQuad* quads = placed_.data();
    for (const PlacedRun& run : placedRuns_) {
        renderer.DrawQuads(quads, run.count, nullptr, run.texture);
        quads += run.count;
    }
}

Label::PlacedKey Label::KeyNow() const {
    auto packed = [](Color4B c) {
        return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
    };
    PlacedKey key;
    key.position[0] = position_.x;
    key.position[1] = position_.y;
    key.anchor[0] = anchor_.x;
    key.anchor[1] = anchor_.y;
    key.rotation = rotation_;
    key.scale[0] = scaleX_;
    key.scale[1] = scaleY_;
    key.colour = packed(colour_);
    key.outlineColour = packed(outlineColour_);
    key.opacity = opacity_;
    return key;
}

template <typename Visit>
void Label::VisitStrips(const Mat4& transform, float alpha, Visit&& visit) const {
    const float w = float(bitmapWidth_);
    const float h = float(bitmapHeight_);
#if PLATFORM_HAS_RASTERIZER
    if (!glyphs_.quads.empty()) {
        // Colours premultiplied: the atlas holds white coverage.
        const float fill[4] = {colour_.r / 255.0f * alpha, colour_.g / 255.0f * alpha, colour_.b / 255.0f * alpha, alpha};
        const float ringAlpha = outlineColour_.a / 255.0f * alpha;
        const float ring[4] = {outlineColour_.r / 255.0f * ringAlpha, outlineColour_.g / 255.0f * ringAlpha,
                               outlineColour_.b / 255.0f * ringAlpha, ringAlpha};
        for (const GlyphQuad& q : glyphs_.quads) {
            const float x0 = q.x;
            const float x1 = q.x + q.width;
            const float y0 = h - q.y - q.height;  // the box's y runs up, the layout's down
            const float y1 = h - q.y;
            const float positions[] = {x0, y0, 0, x1, y0, 0, x0, y1, 0, x1, y1, 0};
            const float texCoords[] = {q.u0, q.v1, q.u1, q.v1, q.u0, q.v0, q.u1, q.v0};
            const float* c = q.outline ? ring : fill;
            float colours[16];
            for (int i = 0; i < 16; ++i) colours[i] = c[i % 4];
            StripDraw draw;
            draw.texture = q.texture;
            draw.transform = transform;
            draw.positions = positions;
            draw.colours = colours;
            draw.texCoords = texCoords;
            draw.count = 4;
            visit(draw);
        }
        return;
    }
#endif
    if (!quad_) return;
    // Bitmap row 0 is the top, at v = 0.
    const float positions[] = {0, 0, 0, w, 0, 0, 0, h, 0, w, h, 0};
    const float texCoords[] = {0, 1, 1, 1, 0, 0, 1, 0};
    float colours[16];
    for (float& c : colours) c = alpha;
    StripDraw draw;
    draw.transform = transform;
    draw.positions = positions;
    draw.colours = colours;
    draw.texCoords = texCoords;
    draw.count = 4;
    visit(draw);
}

}  // namespace platform
