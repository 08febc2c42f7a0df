/*
 * Ties a slot to its delegate and records the type before the base slot takes the weapon; null
 * records ITEM_NONE.
 */
#include "store/WeaponTradeSlot.h"

WeaponTradeSlot::WeaponTradeSlot(WeaponTradeSlotDelegate* owner, b2Vec2 const& centre, float side)
    : WeaponSlot(centre, side), delegate(owner)
{
}

void WeaponTradeSlot::SetWeapon(WeaponItem* source)
{
    weaponType = source != nullptr ? source->type : ITEM_NONE;
    WeaponSlot::SetWeapon(source);
}
