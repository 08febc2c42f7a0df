/*
 * Draws a tinted strip picture; a current alpha of 0.5, tint alpha 1 and opacity 0.5 give 0.25.
 */
#include "widgets/StripItem.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"

StripItem::StripItem(int itemType, GameColor tint) : type(itemType), color(tint) {}

// Defined where GameSprite is complete, as unique_ptr's deleter requires.
StripItem::~StripItem() = default;

void StripItem::Draw(GameGraphic* graphic)
{
    if (sprite == nullptr)
        return;
    graphic->PushColor();
    const float alpha = graphic->color.a * color.a * sprite->opacity;
    graphic->SetColor(GameColor(color.r, color.g, color.b, alpha));
    sprite->Draw(graphic);
    graphic->PopColor();
}
