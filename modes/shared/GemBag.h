#pragma once

#include <box2d/b2_math.h>

class GameGraphic;
class GameSprite;

// The player's gem wallet as the modes' HUD uses it: paying from the saved gem count and
// drawing the gem icon with the count. The main screen's gem menu will own the full wallet
// (its blink and its free-gem video button) and set GEM_BAG; until then the wallet that
// exists is this one.
class GemBag {
public:
    GemBag();
    ~GemBag();
    GemBag(GemBag const&) = delete;
    GemBag& operator=(GemBag const&) = delete;

    // Takes `gems` from the saved count when it holds enough (sound "gem" for a positive
    // price) and answers true; otherwise false, with the toast "Not enough gems" and the sound
    // "blink2". A price of 0 or less always succeeds. The caller saves the settings.
    bool Pay(int gems);
    // The gem icon and the saved count at a screen-space `position`, `size` world units tall.
    void Draw(GameGraphic* graphic, b2Vec2 position, float size);

    GameSprite* gemSprite = nullptr;  // owned; "game_images/gem/gem"
};

// The wallet of the run; null until the main screen makes one.
extern GemBag* GEM_BAG;
