#pragma once

#include "app/data/CustomBot.h"

class GameSprite;
class RDSkin;

// The faces the player picked for the bots of a fight: a custom bot's head picture.
class BotPicker {
public:
    // The head look of custom bots: the built-in cat, and the player's own pictures.
    static constexpr int kSkinCat = 0;
    static constexpr int kSkinCustom = 25;

    // A new face sprite for a custom bot (owned by the caller): look 25 the saved custom
    // picture "CustomSkin" + number, look 0 the cat; null for any other look, and for a
    // custom picture that was never loaded.
    static GameSprite* GetSkin(int skinType, int number);
    // Puts the custom bot's face on `skin` as a custom head tinted in the body colour; a bot
    // whose face cannot be made keeps the factory's face. True when the face was put on.
    static bool ApplyFace(RDSkin* skin, CustomBot const& bot);
};
