/*
 * Hands out labels in the order they were made and adds one when next reaches the end of the list.
 * A failed creation leaves both the list and next unchanged, so the following call tries again.
 */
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
        std::unique_ptr<platform::Label> label;
        if (type == FONT_TYPE_TRUETYPE) {
            label = platform::Label::CreateTrueType("", path, size, platform::HAlign::Left, platform::VAlign::Top);
            if (label != nullptr && bold) {
                label->EnableBold();
            }
            if (label != nullptr && outline) {
                label->EnableOutline(platform::Color4B{0, 0, 0, 255}, kOutlineSize);
            }
        } else {
            // Size, bold and outline have no effect on a bitmap label.
            label = platform::Label::CreateWithBMFont("a", path, platform::HAlign::Left);
        }
        if (label == nullptr) {
            return nullptr;
        }
        labels.push_back(std::move(label));
    }
    // With three labels made, the calls after a Reset return 0, 1 and 2, and a fourth makes
    // another.
    return labels[next++].get();
}
