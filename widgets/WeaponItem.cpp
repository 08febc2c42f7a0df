/*
 * Shows one weapon as a framed button with its icon and, for a limited stock, the count below it.
 * The item is its button's delegate and passes a click on to its own delegate with itself as the
 * argument. Draw places the icon afresh from the button's sprite on each call, whereas the extra
 * add frame keeps the place it got when it was enabled.
 */
#include "widgets/WeaponItem.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/WidgetSupport.h"
#include "widgets/HudSupport.h"

#include <cstdio>
#include <string>

char const* WeaponItem::IconName(RDItemTypeEnum type)
{
    switch (type) {
    case ITEM_SHURIKEN: return "shuriken";
    case ITEM_SWORD: return "sword";
    case ITEM_SABRE: return "sabre";
    case ITEM_FIRE: return "fire";
    case ITEM_AIR: return "air_spear";
    case ITEM_LIGHTNING: return "lightning";
    case ITEM_BOMB: return "bomb";
    case ITEM_BOMB_FROZEN: return "bomb_frozen";
    case ITEM_BOMB_BLASH: return "bomb_blash";
    case ITEM_LAZER: return "lazer";
    case ITEM_CLAW: return "claw";
    case ITEM_GLOVE: return "glove";
    case ITEM_KI_BALL: return "ki_ball";
    case ITEM_HAMMER: return "hammer";
    case ITEM_GUN: return "gun";
    case ITEM_SNIPER: return "sniper";
    case ITEM_SPEAR: return "spear";
    case ITEM_AXE: return "axe";
    case ITEM_KUNAI: return "kunai";
    case ITEM_LIGHTSABER: return "lightsaber";
    case ITEM_SAIS: return "sais";
    case ITEM_CSWORD: return "csword";
    case ITEM_SMALL_AXE: return "smallaxe";
    case ITEM_KATANA: return "katana";
    case ITEM_ICE: return "ice";
    case ITEM_NAVY_SWORD: return "navysword";
    // Also taken by ITEM_NONE, so an empty slot still has a picture to draw.
    default: return "unknown";
    }
}

WeaponItem::WeaponItem(RDItemTypeEnum weapon, int owned, b2Vec2 position, float size) : type(weapon), count(owned)
{
    button.reset(hud::MakeButton("game_images/weapon_trade/frame", this, position, size));
    iconSprite.reset(WidgetSupport::MakeSprite(("game_images/weapon_trade/" + std::string(IconName(type))).c_str()));
    iconSprite->size.Set(0.6f * size, 0.6f * size);
}

WeaponItem::~WeaponItem() = default;

void WeaponItem::EnableAddAction(bool on)
{
    if (!on) {
        addFrameSprite.reset();
        return;
    }
    // Enabling twice keeps the existing frame. To follow a button that has since moved or changed
    // size, the frame must be turned off and on again.
    if (addFrameSprite != nullptr || button->sprite == nullptr)
        return;
    addFrameSprite.reset(WidgetSupport::MakeSprite("game_images/weapon_trade/frame_add"));
    const float side = button->sprite->size.x;
    addFrameSprite->size.Set(side, side);
    addFrameSprite->position = button->sprite->position;
}

void WeaponItem::ButtonClickEventHandler(void* /*tapped*/)
{
    if (delegate != nullptr)
        delegate->DidSelectWeapon(this);
}

void WeaponItem::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr || button->sprite == nullptr)
        return;
    // Copied before any SetColor, because the tints below are all worked out from the caller's
    // colour.
    const GameColor c = graphic->color;
    const GameColor faded(c.r, c.g, c.b, 0.7f * c.a);
    const b2Vec2 at = button->sprite->position;
    const float h = button->sprite->size.y;
    graphic->PushColor();
    graphic->SetColor(faded);
    button->Draw(graphic);
    // An empty slot shows neither a count nor the add frame, even when that is enabled.
    if (type == ITEM_NONE) {
        iconSprite->position = at;
        iconSprite->Draw(graphic);
    } else if (count == kUnlimited) {
        iconSprite->position = at;
        iconSprite->Draw(graphic);
        if (addFrameSprite != nullptr)
            addFrameSprite->Draw(graphic);
    } else {
        // For a button 9 high d is 1: the icon's centre rises by 1, and text of size 2 hangs from
        // 1.5 below the middle to about 3.5, inside the edge at 4.5.
        const float d = h / 9.0f;
        iconSprite->position.Set(at.x, at.y + d);
        iconSprite->Draw(graphic);
        // Room enough for any 32-bit int: at most 11 characters and the terminator.
        char text[16];
        if (count == 0)
            std::snprintf(text, sizeof(text), "--");
        else
            std::snprintf(text, sizeof(text), "%d", count);
        graphic->text.SetFont("comic_sans.ttf");
        graphic->text.SetFontSize(2.0f * d);
        graphic->SetColor(GameColor(0.3f * c.r, 0.3f * c.g, 0.3f * c.b, 0.7f * c.a));
        graphic->DrawString(text, b2Vec2(at.x, at.y - 1.5f * d), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_TOP,
                            false, false, false);
        // The count was drawn in a darkened colour, so the tint is set back before the add frame.
        graphic->SetColor(faded);
        if (addFrameSprite != nullptr)
            addFrameSprite->Draw(graphic);
    }
    graphic->PopColor();
}
