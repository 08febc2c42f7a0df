#include "store/ClothesItem.h"

#include "app/graphics/GameSprite.h"
#include "store/Costumes.h"
#include "widgets/PickerSupport.h"

namespace {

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
    return kPreviews[type >= 0 && type < CLOTHES_COUNT ? type : CLOTHES_NONE];
}

void ClothesItem::LoadClothes()
{
    if (GameImage* image = ListedImage(PreviewName(type)))
        sprite = std::make_unique<GameSprite>(image);
}

RDClothes* ClothesItem::GetClothes(ClothesType type)
{
    switch (type) {
    case CLOTHES_TAVREN: return new TavrenClothes();
    case CLOTHES_MORVASK: return new MorvaskClothes();
    case CLOTHES_PLATINUM: return new PlatinumClothes();
    case CLOTHES_QUELLIN: return new QuellinClothes();
    case CLOTHES_BEXOR: return new BexorClothes();
    case CLOTHES_PIRROW: return new PirrowClothes();
    case CLOTHES_HALDRUN: return new HaldrunClothes();
    case CLOTHES_ZELMIK: return new ZelmikClothes();
    case CLOTHES_FLASH: return new FlashClothes();
    case CLOTHES_IRON: return new IronClothes();
    case CLOTHES_SPIDER: return new SpiderClothes();
    case CLOTHES_DROVIN: return new DrovinClothes();
    default: return new RDClothes();
    }
}
