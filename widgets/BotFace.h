#pragma once

#include "app/data/CustomBot.h"
#include "widgets/SkinItem.h"

#include <memory>
#include <string>

class GameSprite;
class RDSkin;

// The faces of the custom bots: the bot picker shows them, the modes put them on the bots of a
// fight.
class BotFace {
public:
    // The listed picture name of the photo face `number`: "CustomSkin<number>".
    static std::string PhotoName(int number);
    // A new face sprite for a custom bot at its picture's world size: "CustomSkin<number>"
    // for type 25, the built-in cat for type 0 (the default picture when that name is not
    // loaded); null for any other type.
    static std::unique_ptr<GameSprite> GetSkin(SkinType type, int number);
    // Puts the custom bot's face on `skin` as a custom head tinted in the body colour. A bot
    // whose face cannot be made, or whose photo is not loaded, keeps the factory's face. True
    // when the face was put on.
    static bool ApplyFace(RDSkin* skin, CustomBot const& bot);
};
