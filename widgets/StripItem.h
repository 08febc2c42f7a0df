#pragma once

#include "app/graphics/GameColor.h"

#include <memory>

class GameGraphic;
class GameSprite;

// One picture of a picking strip: a catalogue number, its strip picture and the tint it is
// drawn with. The strip places, sizes and fades the picture itself.
struct StripItem {
    StripItem(int itemType, GameColor tint);
    ~StripItem();
    StripItem(const StripItem&) = delete;
    StripItem& operator=(const StripItem&) = delete;

    // Draws the picture in the item's red, green and blue at the current alpha x the item's
    // alpha x the picture's opacity; the current colour is back as it was afterwards.
    void Draw(GameGraphic* graphic);

    int type = 0;
    // Owned; null until the catalogue loads the picture.
    std::unique_ptr<GameSprite> sprite;
    GameColor color;
};
