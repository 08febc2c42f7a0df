/*
 * Carries the current colour, font, program and render target from one draw call to the next.
 * SetColor feeds the primitive drawer at once, while text takes its colour when a string is drawn.
 * Colours and targets are stacks, so pushes and pops must pair up, and BeginFrame has to come
 * before a frame's draws because it frees the pooled commands and labels. Both DrawString forms
 * just choose a raster size and leave the work to DrawWithFont.
 */
#include "app/graphics/GameGraphic.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "platform/Director.h"
#include "platform/RenderTexture.h"
#include "platform/Renderer.h"

GameGraphic::GameGraphic() = default;

GameGraphic::~GameGraphic() = default;

void GameGraphic::BindCamera(GameCamera* sharedCamera) {
    camera = sharedCamera;
    drawing.camera = sharedCamera;
    text.camera = sharedCamera;
}

void GameGraphic::SetColor(GameColor const& c) {
    color = c;
    // The drawer gets premultiplied values: red 1 at alpha 0.5 is stored as 0.5, while color keeps
    // the straight 1 for text and for the colour stack.
    drawing.drawColor[0] = c.r * c.a;
    drawing.drawColor[1] = c.g * c.a;
    drawing.drawColor[2] = c.b * c.a;
    drawing.drawColor[3] = c.a;
}

void GameGraphic::PushColor() {
    colorStack.push_back(color);
}

void GameGraphic::PopColor() {
    if (colorStack.empty()) {
        return;
    }
    const GameColor saved = colorStack.back();
    colorStack.pop_back();
    // Going through SetColor brings the drawer's premultiplied copy back too.
    SetColor(saved);
}

void GameGraphic::ResetColors() {
    colorStack.clear();
    SetColor(GameColor());
}

void GameGraphic::PushTarget(GameCustomImage* target, GameColor const& clear) {
    if (!targetStack.empty() && targetStack.back()->renderTarget != nullptr) {
        targetStack.back()->renderTarget->End();
    }
    if (target != nullptr && target->renderTarget != nullptr) {
        target->renderTarget->BeginWithClear(clear.r, clear.g, clear.b, clear.a);
    }
    // Kept on the stack even without a render texture, so that its PopTarget stays paired.
    targetStack.push_back(target);
}

void GameGraphic::PopTarget() {
    if (targetStack.empty()) {
        return;
    }
    GameCustomImage* target = targetStack.back();
    if (target != nullptr && target->renderTarget != nullptr) {
        target->renderTarget->End();
    }
    targetStack.pop_back();
    if (!targetStack.empty() && targetStack.back() != nullptr && targetStack.back()->renderTarget != nullptr) {
        // Begin, not BeginWithClear: what was drawn into the outer target before the nested one
        // must survive.
        targetStack.back()->renderTarget->Begin();
    }
}

void GameGraphic::SetProgram(const platform::Program* program) {
    drawing.activeProgram = program;
}

void GameGraphic::ResetProgram() {
    drawing.activeProgram = drawing.defaultProgram;
}

void GameGraphic::BeginCachedLayers() {
    platform::Director::Get().GetRenderer().BeginCachedLayers();
}

void GameGraphic::EndCachedLayers() {
    platform::Director::Get().GetRenderer().EndCachedLayers();
}

void GameGraphic::BeginFrame() {
    drawing.ResetCommands();
    text.ResetPools();
}

void GameGraphic::DrawString(char const* label, b2Vec2 position, float angle, TEXT_HALIGNMENT h, TEXT_VALIGNMENT v,
                             bool bold, bool outline, bool sharp) {
    TextFont* font = text.currentFont;
    float rasterOverride = 0.0f;
    if (sharp && font != nullptr && font->rasterSize * WORLD_RATIO > 0.0f) {
        // Rastering at the display size makes the font's scale 1 in DrawWithFont, so the glyphs
        // are not resampled by it.
        rasterOverride = font->displaySize;
    }
    DrawWithFont(label, position, angle, h, v, bold, outline, rasterOverride);
}

void GameGraphic::DrawString(char const* label, b2Vec2 position, float angle, TEXT_HALIGNMENT h, TEXT_VALIGNMENT v,
                             float rasterSize, bool bold, bool outline) {
    TextFont* font = text.currentFont;
    float rasterOverride = 0.0f;
    if (font != nullptr && font->rasterSize * WORLD_RATIO > 0.0f) {
        // World units become points here; 0 would mean that the font's own raster size stays in
        // use.
        rasterOverride = rasterSize * INVERT_WORLD_RATIO;
    }
    DrawWithFont(label, position, angle, h, v, bold, outline, rasterOverride);
}

void GameGraphic::DrawWithFont(char const* label, b2Vec2 position, float angle, TEXT_HALIGNMENT h,
                               TEXT_VALIGNMENT v, bool bold, bool outline, float rasterOverride) {
    TextFont* font = text.currentFont;
    // Colour bytes are the current colour * 255, truncated, not premultiplied.
    auto toByte = [](float unit) {
        const float clamped = unit < 0.0f ? 0.0f : (unit > 1.0f ? 1.0f : unit);
        // Clamping comes first, since converting an out-of-range float to a byte is undefined. An
        // input of 0.5 gives 127.5, stored as 127.
        return static_cast<uint8_t>(clamped * 255.0f);
    };
    text.textColor = platform::Color4B{toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    if (font == nullptr) {
        return;
    }
    // The font object outlives this call, so its style and raster size are borrowed for one string
    // and put back below.
    const bool savedBold = font->bold;
    const bool savedOutline = font->outline;
    const float savedRaster = font->rasterSize;
    font->bold = bold;
    font->outline = outline;
    if (rasterOverride > 0.0f) {
        font->rasterSize = rasterOverride;
        // The scale makes up for the raster size, so the text keeps its displayed size: display 24
        // rastered at 48 is drawn at scale 0.5.
        font->scale = font->displaySize / font->rasterSize;
    }
    font->DrawString(label, position, 0.0f, 0.0f, angle, h, v, text.textColor, camera);
    font->bold = savedBold;
    font->outline = savedOutline;
    // The scale is not saved but derived again from the restored raster size, by the same formula
    // as above.
    if (font->rasterSize != savedRaster) {
        font->rasterSize = savedRaster;
        font->scale = font->displaySize / font->rasterSize;
    }
}
