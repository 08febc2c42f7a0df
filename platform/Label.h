#pragma once

#include "platform/Texture.h"
#include "platform/Types.h"
#include "platform/backend/DrawBatch.h"
#include "platform/text/LabelGlyphs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Renderer;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// A line or lines of text in a TrueType or bitmap font, drawn in the ordered stream. Sizes come from the
// font on the CPU, so ContentSize is the same with and without GL; with GL the text is drawn as
// quads from a glyph atlas shared by every label of the same font, size and style, so changing a
// text costs about what drawing a fixed one does.
class Label {
public:
    // A label in the font file `fontPath` (absolute or under the asset root) at `fontSize` points.
    // Null when the font file does not exist.
    static std::unique_ptr<Label> CreateTrueType(const std::string& text, const std::string& fontPath,
                                                 float fontSize, HAlign hAlign = HAlign::Left,
                                                 VAlign vAlign = VAlign::Top);
    // A label in the bitmap font described by `fontPath` (a .fnt file, absolute or under the asset
    // root, with its page pictures beside it). Null when the font cannot be read. Outline and bold
    // do not apply to bitmap fonts; colour and opacity tint the font's pictures.
    static std::unique_ptr<Label> CreateWithBMFont(const std::string& text, const std::string& fontPath,
                                                   HAlign hAlign = HAlign::Left);
    ~Label();

    // The text; "\n" breaks lines.
    void SetString(const std::string& text);
    // The same from a C string (null: none), without making a string when it is the text already.
    void SetString(const char* text);
    const std::string& String() const { return text_; }
    // The text colour (alpha multiplies with the opacity).
    void SetTextColor(Color4B colour);
    void SetOpacity(uint8_t opacity) { opacity_ = opacity; }
    // Draws an outline of `size` points round the glyphs in `colour`; size <= 0 removes it.
    void EnableOutline(Color4B colour, int size);
    void DisableOutline() { EnableOutline(outlineColour_, 0); }
    int OutlineSize() const { return outlineSize_; }
    // Makes the glyphs heavier (synthetic bold).
    void EnableBold();
    bool IsBold() const { return bold_; }
    // How lines stand inside the label box.
    void SetHorizontalAlignment(HAlign h);
    void SetVerticalAlignment(VAlign v) { vAlign_ = v; }
    HAlign HorizontalAlignment() const { return hAlign_; }
    VAlign VerticalAlignment() const { return vAlign_; }
    // Lines longer than `width` points wrap; 0 (the default) never wraps.
    void SetMaxLineWidth(float width);

    // Where the anchor point stands, in points.
    void SetPosition(Vec2 position) { position_ = position; }
    // The anchor, 0..1 of the content size from the bottom-left corner (default 0.5, 0.5).
    void SetAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
    // Rotation in degrees, clockwise.
    void SetRotation(float degrees) { rotation_ = degrees; }
    void SetScale(float scale) { scaleX_ = scaleY_ = scale; }
    void SetScale(float scaleX, float scaleY) {
        scaleX_ = scaleX;
        scaleY_ = scaleY;
    }
    Vec2 Position() const { return position_; }
    Vec2 AnchorPoint() const { return anchor_; }

    // Size of the text in points at the raster size, outline included, before scaling.
    Size ContentSize();
    // Draws the label now with the current settings.
    void Draw(Renderer& renderer);

private:
    // What the placed quads were made from besides the layout, compared as bytes (every field
    // 4 bytes).
    struct PlacedKey {
        float position[2];
        float anchor[2];
        float rotation;
        float scale[2];
        uint32_t colour;
        uint32_t outlineColour;
        uint32_t opacity;
    };
    // Quads of one texture, in draw order.
    struct PlacedRun {
        const Texture* texture = nullptr;
        size_t count = 0;
    };

    Label() = default;
    void Rasterise();
    PlacedKey KeyNow() const;
    // Hands `visit` the strip of every quad the label draws with `transform` in colour `alpha`: its
    // glyphs, or without GL a box of its content size.
    template <typename Visit>
    void VisitStrips(const Mat4& transform, float alpha, Visit&& visit) const;

    std::string text_;
    std::string fontPath_;
    bool bitmapFont_ = false;  // fontPath_ names a .fnt description
    float fontSize_ = 12.0f;
    Color4B colour_;
    uint8_t opacity_ = 255;
    Color4B outlineColour_{0, 0, 0, 255};
    int outlineSize_ = 0;
    bool bold_ = false;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    float maxLineWidth_ = 0.0f;
    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    float rotation_ = 0.0f;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;

    bool dirty_ = true;
    Size contentSize_;
    int bitmapWidth_ = 0;
    int bitmapHeight_ = 0;
    bool quad_ = false;        // without GL: an untextured box of the content size
    LabelGlyphs glyphs_;       // with GL: quads from the glyph atlas
    int atlasGeneration_ = 0;  // the atlas generation glyphs_ was laid out from
    // The quads of the last draw, moved by its transform, and their runs of one texture: drawn
    // again as they are while the layout, the place, turn, scale and colours stay.
    bool placedValid_ = false;
    PlacedKey placedKey_{};
    std::vector<PlacedQuad> placed_;
    std::vector<PlacedRun> placedRuns_;
};

}  // namespace platform
