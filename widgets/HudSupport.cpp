/*
 * Small helpers shared by the on-screen widgets: they fix drawing to the screen for a scope, poll
 * and create buttons, reserve screen areas, fit text and sprites to a given size and start value
 * animations. They keep no state of their own, and most of them tolerate a missing object by doing
 * nothing.
 */
#include "widgets/HudSupport.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/TextFont.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameButtonDelegate.h"
#include "app/ui/WidgetSupport.h"

#include <algorithm>

namespace hud {

// The camera is remembered, so the destructor ends the mode on the same one even if GAME_CONTEXT
// has changed by then.
ScreenSpace::ScreenSpace() : camera(GAME_CONTEXT != nullptr ? GAME_CONTEXT->camera : nullptr)
{
    if (camera != nullptr)
        WidgetSupport::BeginScreenFixed(camera);
}

ScreenSpace::~ScreenSpace()
{
    if (camera != nullptr)
        WidgetSupport::EndScreenFixed(camera);
}

void PollButton(GameButton* button, GameInput* input)
{
    if (button == nullptr || input == nullptr || button->opacity < 0.00001f)
        return;
    // The button is read again after this call, so nothing that the input sets off may delete it.
    button->ProcessInput(input);
    if (button->delegate != nullptr && button->state == GameButton::kStateHeld)
        button->delegate->ButtonEventHandler(button, GameButton::kStateHeld);
}

void ReserveArea(GameSprite const* sprite, float opacity)
{
    if (sprite == nullptr || opacity < 0.00001f || GAME_CONTEXT == nullptr || GAME_CONTEXT->camera == nullptr)
        return;
    // The picture's box (the anchor is the pivot's offset from its middle); HUD pictures are
    // not turned.
    const b2Vec2 middle =
        sprite->position - b2Vec2(sprite->anchor.x * sprite->size.x, sprite->anchor.y * sprite->size.y);
    GAME_CONTEXT->camera->ReserveHudArea(middle, sprite->size);
}

void ReserveArea(GameButton const* button)
{
    if (button != nullptr)
        ReserveArea(button->sprite, button->opacity);
}

void DrawTextWithin(GameGraphic* graphic, char const* text, b2Vec2 at, float size, float right)
{
    if (graphic == nullptr || text == nullptr)
        return;
    graphic->text.SetFontSize(size);
    TextFont const* font = graphic->text.currentFont;
    const float room = right - at.x;
    if (font != nullptr && room > 0.0f) {
        // Measured by a draw nobody sees; a text's width follows its height.
        graphic->PushColor();
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.0f));
        graphic->DrawString(text, at, 0.0f, TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_BOTTOM, false, false, false);
        graphic->PopColor();
        // At size 2, a text 16 wide with room for 10 is drawn at 2 * 10 / 16 = 1.25. The font size
        // stays changed afterwards, so later text has to set its own.
        if (font->lastSize.x > room)
            graphic->text.SetFontSize(size * room / font->lastSize.x);
    }
    graphic->DrawString(text, at, 0.0f, TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_BOTTOM, false, false, false);
}

// The caller owns the button. When the picture is not found the button still comes back with its
// delegate, but nothing is sized or placed unless it has a sprite.
GameButton* MakeButton(char const* name, GameButtonDelegate* delegate, b2Vec2 position, float size)
{
    auto* button = new GameButton();
    GameImage* image = nullptr;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->imageManager != nullptr)
        image = GAME_CONTEXT->imageManager->FindImage(name);
    if (image != nullptr) {
        button->InitWithImage(image, image, delegate);
    } else {
        button->delegate = delegate;
    }
    if (button->sprite != nullptr) {
        button->sprite->size.Set(size, size);
        button->sprite->position = position;
    }
    return button;
}

// `value` must outlive the action. The returned id is what the owner compares in DidFinishAction.
int Tween(GameActionManager* manager, float& value, float from, float to, float duration, float delay,
          ActionItemDelegate* owner, Curve curve, Power power)
{
    ActionItemDef def;
    def.curve = curve;
    def.power = power;
    def.startValue = from;
    def.endValue = to;
    def.duration = duration;
    def.delay = delay;
    return manager->AddAction(value, def, owner);
}

namespace {

// Scales the sprite's natural size so that the side `naturalLength` long becomes `length`.
void ScaleNatural(GameSprite* sprite, float naturalLength, float length)
{
    // A natural size of 8 x 4 fitted to width 20 becomes 20 x 10; without a natural length the
    // sprite becomes a square.
    if (naturalLength > 0.0f)
        sprite->size = (length / naturalLength) * sprite->naturalSize;
    else
        sprite->size.Set(length, length);
}

}  // namespace

void FitWidth(GameSprite* sprite, float width)
{
    if (sprite != nullptr)
        ScaleNatural(sprite, sprite->naturalSize.x, width);
}

void FitHeight(GameSprite* sprite, float height)
{
    if (sprite != nullptr)
        ScaleNatural(sprite, sprite->naturalSize.y, height);
}

float BarFraction(float value, float maximum)
{
    // Written as negations so that NaN also yields 0. A value of 150 out of 100 gives 1.
    if (!(maximum >= 1.0f))
        return 0.0f;
    const float ratio = value / maximum;
    if (!(ratio > 0.0f))
        return 0.0f;
    return std::min(ratio, 1.0f);
}

}  // namespace hud
