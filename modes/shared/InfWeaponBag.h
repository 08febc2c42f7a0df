#pragma once

#include "widgets/WeaponItem.h"

#include <memory>
#include <vector>

class GameInput;

class GameGraphic;
class Ragdoll;

// The owner of an unlimited weapon bar; the bar asks nothing of it.
class InfWeaponBagDelegate {
public:
    virtual ~InfWeaponBagDelegate() = default;
};

// The practice mode's row of the loadout's weapons at the bottom left, none of them ever used
// up: a tap puts a fresh weapon of that kind in the fighter's free hand (both hands for a pair),
// a second tap empties the hands. Once a thrown or cast weapon has left the hand its icon is
// deselected.
class InfWeaponBag : public WeaponItemDelegate {
public:
    // The fighter (not owned) and the owner (not owned).
    InfWeaponBag(Ragdoll* fighter, InfWeaponBagDelegate* delegate, float iconSize, float gap);
    // Deletes every icon.
    ~InfWeaponBag() override;
    InfWeaponBag(InfWeaponBag const&) = delete;
    InfWeaponBag& operator=(InfWeaponBag const&) = delete;

    // One icon per non-empty slot of the saved loadout, from the bottom left rightwards.
    void InitListPosition();
    // Rebuilds the icons after the loadout may have changed, keeping the selection by type.
    void Refresh();
    void DidSelectWeapon(WeaponItem* icon) override;
    // Per frame while the game runs: the icons take touches; a used-up selection is cleared.
    void Update(GameInput* input);
    void Draw(GameGraphic* graphic);

    // Whether a weapon of this type goes with throwing or casting (it does not stay in hand).
    static bool IsConsumable(int type);

    Ragdoll* fighter = nullptr;
    std::vector<std::unique_ptr<WeaponItem>> icons;
    float iconSize = 7.0f;
    float gap = 2.0f;
    InfWeaponBagDelegate* delegate = nullptr;
    WeaponItem* selected = nullptr;
    bool consumable = false;

private:
    // A fresh weapon of the selected type in a free hand; false when none is free.
    bool Arm();
    bool HoldsNothing() const;
};
