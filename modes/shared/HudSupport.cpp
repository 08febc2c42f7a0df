/*
 * Gives the battle HUD its common tools: a scoped switch to the screen-fixed camera, access to the
 * action bar, button polling and making, tweens, and sprite and bar sizing. ScreenSpace works by
 * lifetime, so drawing and touch handling belong inside the scope that holds one. The action bar
 * is reached through the screen's GetExtendVariable, and its lookups fall back to a default when
 * the screen or the bar is absent.
 */
#include "modes/shared/HudSupport.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameButtonDelegate.h"
#include "app/ui/WidgetSupport.h"
#include "modes/GameProcessDelegate.h"
#include "screens/MainActionMenu.h"

#include <algorithm>

namespace hud {

// The camera is kept from the start, so the destructor ends the fixed view on the same one even if
// the context has changed since.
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

GameInput* Input() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->input : nullptr; }

namespace {

MainActionMenu* ActionBar(GameProcessDelegate* screen)
{
    // The cast is unchecked: whatever the screen returns for EXTEND_ACTION_MENU has to be a
    // MainActionMenu.
    return screen != nullptr ? static_cast<MainActionMenu*>(screen->GetExtendVariable(EXTEND_ACTION_MENU)) : nullptr;
}

}  // namespace

float ActionBarOpacity(GameProcessDelegate* screen)
{
    MainActionMenu* bar = ActionBar(screen);
    return bar != nullptr && bar->pauseButton != nullptr ? bar->pauseButton->opacity : 1.0f;
}

bool WeaponMenuShown(GameProcessDelegate* screen)
{
    return screen != nullptr && screen->GetExtendVariable(EXTEND_SHOWN_WEAPON_MENU) != nullptr;
}

void SetGemButtonEnabled(GameProcessDelegate* screen, bool enabled)
{
    MainActionMenu* bar = ActionBar(screen);
    GameButton* gem = bar != nullptr ? bar->gemButton : nullptr;
    if (gem == nullptr)
        return;
    gem->enabled = enabled;
    if (!enabled) {
        gem->pressed = false;
        gem->state = GameButton::kStateNormal;
    }
}

void PollButton(GameButton* button)
{
    GameInput* input = Input();
    if (button == nullptr || input == nullptr || button->opacity < 0.00001f)
        return;
    button->ProcessInput(input);
    // Sent on each poll while the button is held. The delegate is read after ProcessInput, which
    // may have run a handler that changed it.
    if (button->delegate != nullptr && button->state == GameButton::kStateHeld)
        button->delegate->ButtonEventHandler(button, GameButton::kStateHeld);
}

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
    // The manager is used unchecked, so it must not be null.
    return manager->AddAction(value, def, owner);
}

namespace {

// Scales the sprite's natural size so that the side `naturalLength` long becomes `length`.
void ScaleNatural(GameSprite* sprite, float naturalLength, float length)
{
    // A picture of 200 by 100 fitted to width 8 is scaled by 0.04 and becomes 8 by 4; with no
    // natural length the sprite becomes a square.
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
    // Written as a negation so that a NaN maximum also ends here; a maximum of 0.5 gives an empty
    // bar.
    if (!(maximum >= 1.0f))
        return 0.0f;
    const float ratio = value / maximum;
    // Catches a negative, zero or NaN ratio; past it, 150 out of 100 is cut to 1.
    if (!(ratio > 0.0f))
        return 0.0f;
    return std::min(ratio, 1.0f);
}

}  // namespace hud
