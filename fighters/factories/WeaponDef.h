#pragma once

#include <cstdint>

// One row of the fighter factory's weapon table: what a weapon costs in the store and the
// base damage of the item built for it.
struct WeaponDef {
    int32_t type = 0;    // RDItemTypeEnum
    int32_t price = 0;   // coins per weapon
    int32_t damage = 0;  // the item's base damage (its power)
    int32_t extra = 0;   // 0 in every row; carried along by the store
};
