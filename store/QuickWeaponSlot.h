#pragma once

#include "store/WeaponSlot.h"

class QuickWeaponSlot;

// The owner of the quick weapon menu's slots.
class QuickWeaponSlotDelegate {
public:
    virtual ~QuickWeaponSlotDelegate() = default;
    virtual void DidBuyWeapon(QuickWeaponSlot* slot) = 0;
    virtual void DidRemoveWeapon(QuickWeaponSlot* slot) = 0;
    virtual void ShowWeaponList(QuickWeaponSlot* slot) = 0;
};

// A slot of the quick weapon menu: as the character screen's, but an unlimited supply (the
// practice mode) shows no add frame.
class QuickWeaponSlot : public WeaponSlot {
public:
    // `owner` is not owned.
    QuickWeaponSlot(QuickWeaponSlotDelegate* owner, b2Vec2 const& centre, float side)
        : WeaponSlot(centre, side), delegate(owner)
    {
    }

    QuickWeaponSlotDelegate* delegate = nullptr;

protected:
    bool ShowsAddFrame() const override { return WeaponType() != ITEM_NONE && item->count != WeaponItem::kUnlimited; }
    void AskToBuy() override { delegate->DidBuyWeapon(this); }
    void AskToRemove() override { delegate->DidRemoveWeapon(this); }
    void AskForList() override { delegate->ShowWeaponList(this); }
};
