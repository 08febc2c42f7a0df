#pragma once

#include "store/WeaponSlot.h"

class WeaponTradeSlot;

// The owner of the character screen's loadout slots.
class WeaponTradeSlotDelegate {
public:
    virtual ~WeaponTradeSlotDelegate() = default;
    virtual void DidBuyWeapon(WeaponTradeSlot* slot) = 0;
    virtual void DidRemoveWeapon(WeaponTradeSlot* slot) = 0;
    virtual void ShowWeaponList(WeaponTradeSlot* slot) = 0;
};

// A slot of the character screen's loadout: it remembers the type it shows and offers a pack
// of any weapon it holds.
class WeaponTradeSlot : public WeaponSlot {
public:
    // `owner` is not owned.
    WeaponTradeSlot(WeaponTradeSlotDelegate* owner, b2Vec2 const& centre, float side);

    void SetWeapon(WeaponItem* source) override;

    WeaponTradeSlotDelegate* delegate = nullptr;
    RDItemTypeEnum weaponType = ITEM_NONE;  // 0 when empty

protected:
    bool ShowsAddFrame() const override { return weaponType != ITEM_NONE; }
    void AskToBuy() override { delegate->DidBuyWeapon(this); }
    void AskToRemove() override { delegate->DidRemoveWeapon(this); }
    void AskForList() override { delegate->ShowWeaponList(this); }
};
