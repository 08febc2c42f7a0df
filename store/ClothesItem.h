#pragma once

#include "widgets/StripItem.h"

#include <cstdint>
#include <memory>

class RDClothes;

// The costumes a fighter can wear: 0 none, 1-12 the costume classes (Costumes.h).
enum ClothesType : int32_t {
    CLOTHES_NONE = 0,
    CLOTHES_TAVREN = 1,
    CLOTHES_MORVASK = 2,
    CLOTHES_PLATINUM = 3,
    CLOTHES_QUELLIN = 4,
    CLOTHES_BEXOR = 5,
    CLOTHES_PIRROW = 6,
    CLOTHES_HALDRUN = 7,
    CLOTHES_ZELMIK = 8,
    CLOTHES_FLASH = 9,
    CLOTHES_IRON = 10,
    CLOTHES_SPIDER = 11,
    CLOTHES_DROVIN = 12,
    CLOTHES_COUNT = 13,
};

// One costume of the clothes strip, shown by its preview picture in opaque white.
struct ClothesItem : StripItem {
    explicit ClothesItem(int clothesType);

    // Makes the preview sprite (the default picture when it is not listed).
    void LoadClothes();

    // "game_images/skin/clothes/" + the costume's folder ("none" for type 0 and any type
    // outside 1-12).
    static char const* PreviewName(int type);
    // A new costume of `type` for a fighter's look: the bare stickman (a plain RDClothes)
    // for 0 and for any value outside 1-12, as may come from another phone.
    static std::unique_ptr<RDClothes> GetClothes(ClothesType type);
};
