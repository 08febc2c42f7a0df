#pragma once

#include "widgets/WeaponItem.h"

#include <memory>
#include <vector>

class GameInput;

class GameGraphic;
class Ragdoll;

// The owner of a weapon bag; the bag asks nothing of it.
class WeaponBagDelegate {
public:
    virtual ~WeaponBagDelegate() = default;
};

// The row of the loadout's owned weapons at the bottom left of a battle. Tapping one puts a
// new weapon of that type in the fighter's hands (both hands for a weapon held in two), a
// second tap empties them. Counts follow use: a held melee weapon or gun spends its uses, a
// thrown weapon, bomb or magic costs one as it leaves the hand. Counts go to the saved
// `_weapons` at once and to the save file every fifth change.
class WeaponBag : public WeaponItemDelegate {
public:
    // Changes of the counts between two saves of the settings.
    static constexpr int kSaveEvery = 5;

    WeaponBag() = default;
    // Deletes every icon.
    ~WeaponBag() override;
    WeaponBag(WeaponBag const&) = delete;
    WeaponBag& operator=(WeaponBag const&) = delete;

    // One icon per loadout type owned at least once, from the bottom left rightwards.
    void InitListPosition();
    // Rebuilds the icons after the loadout may have changed, keeping the weapon in hand.
    void Refresh();
    // A tapped icon arms the fighter, or disarms it when the icon was selected.
    void DidSelectWeapon(WeaponItem* item) override;
    // Per frame while the game runs: the icons take touches, used-up icons go and the rest
    // close up; then WeaponUpdate.
    void Update(GameInput* input);
    // Keeps the selected icon's count in step with the weapon in hand.
    void WeaponUpdate();
    // The icons in screen space, the selected one tinted green.
    void Draw(GameGraphic* graphic);

    // Whether a held weapon of this type spends uses (melee weapons and guns), rather than
    // being used up by leaving the hand.
    static bool SpendsUses(int type);
    // The owned count of `type` in a saved pair list; -1 when the type has no pair. An odd
    // last element belongs to no pair and is ignored.
    static int FindCount(std::vector<int> const& pairs, int type);
    // Whether an attack of the fighter's body runs (taps on weapons wait for its end).
    static bool Striking(Ragdoll* fighter);
    // The fighter lets go of what both hands hold.
    static void EmptyHands(Ragdoll* fighter);
    // A new weapon of `type` with `uses` in a free hand of the fighter; false when no hand is
    // free or the type makes no item.
    static bool GiveWeapon(Ragdoll* fighter, RDItemTypeEnum type, int uses);

    Ragdoll* fighter = nullptr;           // not owned
    std::vector<std::unique_ptr<WeaponItem>> items;
    float itemSize = 7.0f;
    float gap = 2.0f;
    WeaponBagDelegate* bagDelegate = nullptr;  // not owned
    WeaponItem* selected = nullptr;       // the icon whose weapon is in hand
    int changeCounter = 0;
    bool spendsUses = false;

private:
    void PutDown();
    bool Attacking() const;
    // Writes the selected icon's new count into the saved list, saving every fifth time.
    void RecordCount(int count);
    // Gives the fighter's free hand a new weapon of the selected type; false when none is free.
    bool Arm();
    void LayOut();
};
