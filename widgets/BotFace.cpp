/*
 * Makes face sprites for custom bots and puts them on fighters. ApplyFace checks that a photo is
 * loaded, gets a sprite from GetSkin and hands it to the skin. The skin is changed only after all
 * checks have passed, so a false result leaves it untouched.
 */
#include "widgets/BotFace.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDSkin.h"
#include "widgets/MenuView.h"

#include <utility>

namespace {

constexpr char kCatFace[] = "game_images/skin/stick/meme/mycat";

}  // namespace

std::string BotFace::PhotoName(int number) { return "CustomSkin" + std::to_string(number); }

std::unique_ptr<GameSprite> BotFace::GetSkin(SkinType type, int number)
{
    std::string name;
    if (type == SKIN_TYPE_CUSTOM)
        name = PhotoName(number);
    else if (type == SKIN_TYPE_DEFAULT)
        name = kCatFace;
    else
        return nullptr;
    // An unknown name gives the default picture; only without any picture is there none.
    GameImage* image = menu::Picture(name.c_str());
    if (image == nullptr)
        return nullptr;
    auto sprite = std::make_unique<GameSprite>(image);
    sprite->size = image->worldSize;
    return sprite;
}

bool BotFace::ApplyFace(RDSkin* skin, CustomBot const& bot)
{
    if (skin == nullptr)
        return false;
    // A photo that was never loaded (its file gone) would put the default picture on the bot.
    if (bot.skinType == SKIN_TYPE_CUSTOM) {
        // Without a game context or image manager the photo cannot be looked up, which counts as
        // not loaded.
        GameImageManager* images = GAME_CONTEXT != nullptr ? GAME_CONTEXT->imageManager : nullptr;
        if (images == nullptr || images->FindLastImage(PhotoName(bot.skinNumber).c_str()) == nullptr)
            return false;
    }
    std::unique_ptr<GameSprite> face = GetSkin(static_cast<SkinType>(bot.skinType), bot.skinNumber);
    if (face == nullptr)
        return false;
    // The new face takes the size of the sprite already there, whatever the photo's own size.
    // Without one it keeps the world size set by GetSkin.
    if (skin->skinSprite != nullptr)
        face->size = skin->skinSprite->size;
    // Hands the sprite over, so `face` must not be used after this line.
    skin->SetFace(std::move(face), true);
    skin->faceColor = skin->bodyColor;
    return true;
}
