#include "app/graphics/TextFontDrawing.h"

#include "platform/Label.h"

namespace {

// Labels of outlined pools are made with a black outline this thick (points).
constexpr int kOutlineSize = 2;

}  // namespace

TextFontDrawing::TextFontDrawing(float size, bool bold, bool outline) : size(size), bold(bold), outline(outline) {}

TextFontDrawing::~TextFontDrawing() = default;

platform::Label* TextFontDrawing::GetFontDrawing(std::string const& path, FONT_TYPE type) {
    if (next >= static_cast<int>(labels.size())) {
        // The engine offers TrueType labels only; a bitmap-font file is handed to the same
        // maker, which gives no label unless it can read the file.
        (void)type;
        std::unique_ptr<platform::Label> label =
            platform::Label::CreateTrueType("", path, size, platform::HAlign::Left, platform::VAlign::Top);
        if (label == nullptr) {
            return nullptr;
        }
        if (bold) {
            label->EnableBold();
        }
        if (outline) {
            label->EnableOutline(platform::Color4B{0, 0, 0, 255}, kOutlineSize);
        }
        labels.push_back(std::move(label));
    }
    return labels[next++].get();
}
