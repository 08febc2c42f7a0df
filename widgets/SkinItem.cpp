/*
 * Turns a skin type and number into picture names and sprites, one set for the picking strip and
 * another for the fighter's face. Custom skins use the same picture for both.
 */
#include "widgets/SkinItem.h"

#include "app/graphics/GameSprite.h"
#include "widgets/PickerSupport.h"

namespace {

const GameColor kGrey(0.35f, 0.35f, 0.35f, 1.0f);

std::string CustomName(int number) { return "CustomSkin" + std::to_string(number); }

}  // namespace

SkinItem::SkinItem(int skinType, int skinNumber) : StripItem(skinType, kGrey), number(skinNumber) {}

std::string SkinItem::StripPictureName(int type, int number)
{
    // Strip pictures count from 1: type 0 is stick1 and type 24 is stick25.
    if (type >= 0 && type < SKIN_TYPE_BUILT_IN_COUNT)
        return "game_images/skin_trade/stick" + std::to_string(type + 1);
    if (type == SKIN_TYPE_CUSTOM)
        return CustomName(number);
    return "framework_images/blank";
}

void SkinItem::LoadSkin()
{
    GameImage* image = ListedImage(StripPictureName(type, number).c_str());
    if (image != nullptr)
        sprite = std::make_unique<GameSprite>(image);
    if (type == SKIN_TYPE_CUSTOM)
        color = GameColor(1.0f, 1.0f, 1.0f, 1.0f);
}

std::unique_ptr<GameSprite> SkinItem::GetSkin(SkinType type, int number)
{
    if (type < 0 || type > SKIN_TYPE_CUSTOM)
        return nullptr;
    // Head pictures count from 0, unlike the strip's: type 0 is head0, type 24 is head24.
    const std::string name =
        type == SKIN_TYPE_CUSTOM ? CustomName(number) : "game_images/skin/stick/head/head" + std::to_string(type);
    GameImage* image = ListedImage(name.c_str());
    return image != nullptr ? std::make_unique<GameSprite>(image) : nullptr;
}
