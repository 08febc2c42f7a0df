/*
 * Draws text with engine labels taken from pools keyed by raster size, bold and outline.
 * DrawString sets colour, text, place, alignment and scale afresh on each label, since it may
 * still hold those of an earlier frame, then draws it and records lastLabel and lastSize.
 * ResetPools must run between frames, or the pools keep growing.
 */
#include "app/graphics/TextFont.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "platform/Director.h"
#include "platform/Label.h"

TextFont::TextFont(char const* fontName) : name(fontName != nullptr ? fontName : "") {
    path = "GameData/Font/" + name;
    type = name.find(".ttf") != std::string::npos ? FONT_TYPE_TRUETYPE : FONT_TYPE_BITMAP;
}

TextFont::~TextFont() = default;

platform::Label* TextFont::GetFontDrawing() {
    TextFontDrawing* pool = nullptr;
    for (auto& candidate : pools) {
        // The size is compared exactly, so even a tiny change of rasterSize starts a new pool.
        if (candidate->size == rasterSize && candidate->bold == bold && candidate->outline == outline) {
            pool = candidate.get();
            break;
        }
    }
    if (pool == nullptr) {
        pools.push_back(std::make_unique<TextFontDrawing>(rasterSize, bold, outline));
        pool = pools.back().get();
    }
    return pool->GetFontDrawing(path, type);
}

void TextFont::ResetPools() {
    for (auto& pool : pools) {
        pool->Reset();
    }
}

void TextFont::DrawString(char const* text, b2Vec2 position, float, float, float angle, TEXT_HALIGNMENT h,
                          TEXT_VALIGNMENT v, platform::Color4B const& color, GameCamera* camera) {
    platform::Label* label = GetFontDrawing();
    lastLabel = label;
    if (label == nullptr) {
        lastSize.SetZero();
        return;
    }
    if (type == FONT_TYPE_TRUETYPE) {
        label->SetTextColor(color);
    } else {
        // For a bitmap font the alpha goes in as opacity, while the text colour itself stays
        // opaque.
        label->SetTextColor(platform::Color4B{color.r, color.g, color.b, 255});
        label->SetOpacity(color.a);
    }
    if (outline) {
        // Replaces the black outline the pool gave the label and keeps its thickness.
        label->EnableOutline(outlineColor, label->OutlineSize());
    }
    label->SetString(text);

    const float cameraScale = camera != nullptr ? camera->scale : 1.0f;
    const b2Vec2 origin = camera != nullptr ? camera->origin : b2Vec2(0.0f, 0.0f);
    // The origin is in scaled units, as it is subtracted after scaling: x 5 at scale 10 with
    // origin 20 gives 30.
    label->SetPosition(platform::Vec2{position.x * cameraScale - origin.x, position.y * cameraScale - origin.y});

    // The point of the label that lands on the position, starting at its middle; y grows upwards,
    // so top is 1 and bottom 0.
    platform::Vec2 anchor{0.5f, 0.5f};
    switch (h) {
    case TEXT_HALIGNMENT_LEFT:
        label->SetHorizontalAlignment(platform::HAlign::Left);
        anchor.x = 0.0f;
        break;
    case TEXT_HALIGNMENT_RIGHT:
        label->SetHorizontalAlignment(platform::HAlign::Right);
        anchor.x = 1.0f;
        break;
    default:
        label->SetHorizontalAlignment(platform::HAlign::Center);
        break;
    }
    switch (v) {
    case TEXT_VALIGNMENT_TOP:
        label->SetVerticalAlignment(platform::VAlign::Top);
        anchor.y = 1.0f;
        break;
    case TEXT_VALIGNMENT_BOTTOM:
        label->SetVerticalAlignment(platform::VAlign::Bottom);
        anchor.y = 0.0f;
        break;
    default:
        label->SetVerticalAlignment(platform::VAlign::Center);
        break;
    }
    label->SetAnchorPoint(anchor);
    label->SetRotation(-ANGLE_RATIO * angle);
    label->SetScale(scale * cameraScale * WORLD_RATIO);
    label->Draw(platform::Director::Get().GetRenderer());

    // Leaves out cameraScale, so lastSize does not change with the zoom.
    const platform::Size content = label->ContentSize();
    lastSize.Set(content.width * scale * WORLD_RATIO, content.height * scale * WORLD_RATIO);
}
