#pragma once

#include "widgets/StripItem.h"

#include <cstdint>
#include <memory>
#include <string>

class GameSprite;

// A fighter's head look: 0-24 the built-in heads, 25 a custom head made from a photo and
// known by its custom skin number.
enum SkinType : int32_t {
    SKIN_TYPE_DEFAULT = 0,
    SKIN_TYPE_BUILT_IN_COUNT = 25,
    SKIN_TYPE_CUSTOM = 25,
};

// One head of the skin strip. Built-in heads are drawn grey, custom ones in their own colours.
struct SkinItem : StripItem {
    // A head without picture, tinted grey.
    SkinItem(int skinType, int skinNumber);

    // Makes the strip picture of the head (the default picture when it is not listed); a
    // custom head turns white.
    void LoadSkin();

    // The strip picture's name: "game_images/skin_trade/stick" + (type + 1) for a built-in
    // head, "CustomSkin" + number for a custom one, the blank picture for any other type.
    static std::string StripPictureName(int type, int number);
    // The face a fighter wears for (type, number), a new sprite; null for a type outside 0-25
    // (the caller then keeps the former face).
    static std::unique_ptr<GameSprite> GetSkin(SkinType type, int number);

    int number = 0;  // the custom skin number for type 25, else 0
};
