#pragma once

#include "screens/title/GamePlayMode.h"

class GameGraphic;
class GameSprite;

// One picture of the title menu's strip of play modes.
class GameModeItem {
public:
    // The mode's picture at its natural size ("framework_images/blank" for a mode the strip
    // has no picture for).
    explicit GameModeItem(GamePlayMode mode);
    // Deletes the picture.
    ~GameModeItem();
    GameModeItem(GameModeItem const&) = delete;
    GameModeItem& operator=(GameModeItem const&) = delete;

    // The picture in white at its opacity times the current alpha; the colour is kept.
    void Draw(GameGraphic* graphic);

    // The picture named for `mode`.
    static char const* PictureName(GamePlayMode mode);

    GamePlayMode mode;
    GameSprite* picture;  // owned
};
