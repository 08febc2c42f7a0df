/*
 * Spends and shows the player's gems, which live in the game's Setting and not here, so Pay and
 * Draw both work on the current count. Pay either takes the whole price or leaves the count as it
 * was, and changes it only in memory. GEM_BAG starts null, so users have to check it first.
 */
#include "modes/shared/GemBag.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/WidgetSupport.h"
#include "modes/shared/HudSupport.h"

#include <cstdio>

GemBag* GEM_BAG = nullptr;

namespace {

void Play(char const* sound)
{
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound(sound, 1.0f, false);
}

}  // namespace

GemBag::GemBag() : gemSprite(WidgetSupport::MakeSprite("game_images/gem/gem")) {}

GemBag::~GemBag() { delete gemSprite; }

bool GemBag::Pay(int gems)
{
    // Returning here keeps a negative price from adding gems through the subtraction below.
    if (gems <= 0)
        return true;
    Setting* setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    if (setting != nullptr && setting->gem >= gems) {
        setting->gem -= gems;
        Play("gem");
        return true;
    }
    if (TOAST_MESSAGE != nullptr)
        TOAST_MESSAGE->ShowMessage("Not enough gems", 3.5f, b2Vec2(0.0f, 0.0f), 120.0f, 0.0f, true);
    Play("blink2");
    return false;
}

void GemBag::Draw(GameGraphic* graphic, b2Vec2 position, float size)
{
    if (graphic == nullptr)
        return;
    Setting* setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    hud::FitHeight(gemSprite, size);
    // The count starts at position and the icon's centre lies 0.6 of the size left of it: 1.92 for
    // a size of 3.2, which leaves 0.32 between a square icon and the text.
    gemSprite->position.Set(position.x - size * 0.6f, position.y);
    gemSprite->Draw(graphic);
    char count[16];
    std::snprintf(count, sizeof(count), "%d", setting != nullptr ? setting->gem : 0);
    graphic->text.SetFont("comic_sans.ttf");
    graphic->text.SetFontSize(size);
    graphic->DrawString(count, b2Vec2(position.x, position.y), 0.0f, TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_CENTER,
                        false, false, false);
}
