/*
 * Maps a costume number to the two things made from it: the preview picture on its strip tile and
 * the costume object a fighter wears. Both lookups accept any number and fall back to the bare
 * stickman, so a damaged value still gives a usable result.
 */
#include "store/ClothesItem.h"

#include "app/graphics/GameSprite.h"
#include "store/Costumes.h"
#include "widgets/PickerSupport.h"

namespace {

// Indexed by ClothesType, so the order must follow the enum: entry 9 is the flash folder because
// CLOTHES_FLASH is 9.
char const* const kPreviews[CLOTHES_COUNT] = {
    "game_images/skin/clothes/none",     "game_images/skin/clothes/tavren",  "game_images/skin/clothes/morvask",
    "game_images/skin/clothes/platinum", "game_images/skin/clothes/quellin", "game_images/skin/clothes/bexor",
    "game_images/skin/clothes/pirrow",   "game_images/skin/clothes/haldrun", "game_images/skin/clothes/zelmik",
    "game_images/skin/clothes/flash",    "game_images/skin/clothes/iron",    "game_images/skin/clothes/spider",
    "game_images/skin/clothes/drovin",
};

}  // namespace

ClothesItem::ClothesItem(int clothesType) : StripItem(clothesType, GameColor(1.0f, 1.0f, 1.0f, 1.0f)) {}

char const* ClothesItem::PreviewName(int type)
{
    // The range test comes before the indexing: 12 reads the last entry, while -1 and 13 both read
    // entry 0.
    return kPreviews[type >= 0 && type < CLOTHES_COUNT ? type : CLOTHES_NONE];
}

void ClothesItem::LoadClothes()
{
    // When no image comes back, the sprite is left as it was.
    if (GameImage* image = ListedImage(PreviewName(type)))
        sprite = std::make_unique<GameSprite>(image);
}

std::unique_ptr<RDClothes> ClothesItem::GetClothes(ClothesType type)
{
    // CLOTHES_NONE has no case and shares the default. A new enum value without a case here would
    // also give a plain RDClothes.
    switch (type) {
    case CLOTHES_TAVREN: return std::make_unique<TavrenClothes>();
    case CLOTHES_MORVASK: return std::make_unique<MorvaskClothes>();
    case CLOTHES_PLATINUM: return std::make_unique<PlatinumClothes>();
    case CLOTHES_QUELLIN: return std::make_unique<QuellinClothes>();
    case CLOTHES_BEXOR: return std::make_unique<BexorClothes>();
    case CLOTHES_PIRROW: return std::make_unique<PirrowClothes>();
    case CLOTHES_HALDRUN: return std::make_unique<HaldrunClothes>();
    case CLOTHES_ZELMIK: return std::make_unique<ZelmikClothes>();
    case CLOTHES_FLASH: return std::make_unique<FlashClothes>();
    case CLOTHES_IRON: return std::make_unique<IronClothes>();
    case CLOTHES_SPIDER: return std::make_unique<SpiderClothes>();
    case CLOTHES_DROVIN: return std::make_unique<DrovinClothes>();
    default: return std::make_unique<RDClothes>();
    }
}
