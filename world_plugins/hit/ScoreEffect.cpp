/*
 * Shows numbers that float upward while a tween fades them. AddScore creates the item and starts
 * its tween, and the action manager then reports back by action id: ActionStateChange lifts the
 * number and DidFinishAction removes it. An item therefore lives exactly as long as its tween, and
 * Draw only reads the list.
 */
#include "world_plugins/hit/ScoreEffect.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameActionManager.h"

#include <cstdio>

ScoreEffect::ScoreEffect() : actionManager(std::make_unique<GameActionManager>())
{
    actionManager->runWhilePaused = true;
}

ScoreEffect::~ScoreEffect()
{
    // The fades go before the numbers whose opacity they drive.
    actionManager.reset();
}

void ScoreEffect::AddScore(b2Vec2 const& position, int value, GameColor colour, float size)
{
    // Allocated on its own because the tween works on the item's alpha, whose address must stay
    // put when the list grows or shrinks.
    auto item = std::make_unique<ScoreItem>();
    item->position = position;
    item->value = value;
    item->size = size;
    item->red = colour.r;
    item->green = colour.g;
    item->blue = colour.b;
    ActionItemDef fade;
    fade.curve = 0;
    // A colour with alpha 0.5 starts at 0.5 and takes the same time to vanish.
    fade.startValue = colour.a;
    fade.endValue = 0.0f;
    fade.duration = kLife;
    item->actionId = actionManager->AddAction(item->alpha, fade, this);
    items.push_back(std::move(item));
}

void ScoreEffect::ActionStateChange(int actionId, float /*value*/)
{
    const float ff = GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
    for (std::unique_ptr<ScoreItem> const& item : items) {
        if (item->actionId == actionId) {
            // The rise is scaled by the frame factor: a factor of 2 lifts by 0.1 in one call.
            item->position.y += ff * kRise;
            return;
        }
    }
}

void ScoreEffect::DidFinishAction(int actionId)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->actionId == actionId) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

const char* ScoreEffect::Text(int value, char (&buffer)[16])
{
    // The longest 32-bit value, -2147483648, needs 12 characters with its terminator, so 16 are
    // enough. The result points into the caller's buffer and lasts only until that is reused.
    std::snprintf(buffer, sizeof(buffer), value > 0 ? "+%d" : "%d", value);
    return buffer;
}

void ScoreEffect::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr || items.empty())
        return;
    graphic->PushColor();
    graphic->text.SetFont("comic_sans.ttf");
    char buffer[16];
    for (std::unique_ptr<ScoreItem> const& item : items) {
        graphic->text.SetFontSize(item->size);
        graphic->SetColor(GameColor(item->red, item->green, item->blue, item->alpha));
        graphic->DrawString(Text(item->value, buffer), item->position, 0.0f, TEXT_HALIGNMENT_CENTER,
                            TEXT_VALIGNMENT_CENTER, false, false, false);
    }
    graphic->PopColor();
}
