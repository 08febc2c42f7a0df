/*
 * Builds a face sprite from a custom bot's look and number and hands it to a skin, which stays
 * untouched when no sprite can be made.
 */
#include "modes/shared/BotPicker.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/RDSkin.h"

#include <string>

GameSprite* BotPicker::GetSkin(int skinType, int number)
{
    if (skinType == kSkinCat)
        return WidgetSupport::MakeSprite("game_images/skin/stick/meme/mycat");
    // The cat is handled above because it needs no lookup in the image manager.
    if (skinType != kSkinCustom || GAME_CONTEXT == nullptr || GAME_CONTEXT->imageManager == nullptr)
        return nullptr;
    // Only a picture loaded from the writable folder: an unknown name would give the default
    // image rather than the player's face.
    GameImage* image = GAME_CONTEXT->imageManager->FindLastImage(("CustomSkin" + std::to_string(number)).c_str());
    return image != nullptr ? new GameSprite(image) : nullptr;
}

bool BotPicker::ApplyFace(RDSkin* skin, CustomBot const& bot)
{
    if (skin == nullptr)
        return false;
    GameSprite* face = GetSkin(bot.skinType, bot.skinNumber);
    if (face == nullptr)
        return false;
    // Copied before SetFace puts the new face in, so a picture of any dimensions keeps the size of
    // the one it replaces.
    if (skin->skinSprite != nullptr)
        face->size = skin->skinSprite->size;
    skin->SetFace(face, true);
    skin->faceColor = skin->bodyColor;
    return true;
}
