/*
 * Keeps a two-picture button in the top right corner of the screen and turns each click on it into
 * a flip of isFastSpawning. Update polls the button, the click comes back through
 * ButtonClickEventHandler, and the owner hears of it after the flag has changed, so it can read
 * the new pace at once. The button's toggled state runs opposite to isFastSpawning: one starts
 * true, the other false.
 */
#include "modes/shared/BotSpawningSetting.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "widgets/HudSupport.h"

BotSpawningSetting::BotSpawningSetting(BotSpawningSettingDelegate* owner) : delegate(owner)
{
    toggleButton = std::make_unique<GameButton>();
    GameImageManager* images = GAME_CONTEXT != nullptr ? GAME_CONTEXT->imageManager : nullptr;
    GameImage* normal = images != nullptr ? images->FindImage("game_images/menu/btn_fast_spaw2") : nullptr;
    GameImage* second = images != nullptr ? images->FindImage("game_images/menu/btn_fast_spaw1") : nullptr;
    if (normal != nullptr && second != nullptr)
        toggleButton->InitWithImage(normal, second, this);
    // Set apart from InitWithImage, so that the button is still wired to this object when a
    // picture is missing.
    toggleButton->delegate = this;
    // It starts switched to its second picture, the normal pace; a click flips both.
    toggleButton->toggled = true;
    toggleButton->margin = 3.0f;
    if (GameSprite* sprite = toggleButton->sprite) {
        sprite->frameIndex = sprite->frameCount > 1 ? 1 : 0;
        sprite->size.Set(6.0f, 6.0f);
        // The centre sits 3.7 in from both edges; with a 6-unit sprite, 3 to each side, that
        // leaves 0.7 free.
        sprite->position.Set(WORLD_WIDTH / 2.0f - 3.7f, WORLD_HEIGHT / 2.0f - 3.7f);
    }
}

BotSpawningSetting::~BotSpawningSetting() = default;

void BotSpawningSetting::Update(GameInput* input)
{
    if (isLocked)
        return;
    hud::ScreenSpace screen;
    hud::PollButton(toggleButton.get(), input);
}

void BotSpawningSetting::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    hud::ScreenSpace screen;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    toggleButton->Draw(graphic);
    hud::ReserveArea(toggleButton.get());
    graphic->PopColor();
}

void BotSpawningSetting::ButtonClickEventHandler(void* button)
{
    if (button != toggleButton.get())
        return;
    isFastSpawning = !isFastSpawning;
    if (delegate != nullptr)
        delegate->DidSpawningSpeedChange();
}
