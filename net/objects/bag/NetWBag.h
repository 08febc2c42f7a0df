#pragma once

#include "app/ui/GameButtonDelegate.h"
#include "fighters/held/RDItemTypeEnum.h"
#include "widgets/WeaponItem.h"

#include <cstdint>
#include <vector>

class GameInput;

class GameGraphic;
class NetRagdoll;

// The mode that carries a joiner's weapon choice to the host.
class NetWBagDelegate {
public:
    virtual ~NetWBagDelegate() = default;
    // The joiner chose a weapon type with the count to hand out, or (0, 0) for none.
    virtual void DidUseBagWeapon(RDItemTypeEnum type, int count) = 0;
};

// The co-op row of the local player's equipped, owned weapons at the bottom left. A pick
// does not arm the fighter itself: it sets the fighter's bag weapon type and count (on the
// host directly, on a joiner through the delegate), and the host's hand-out (NetWBagItem)
// puts the weapon in the fighter's hands. The buttons follow the count the fighter's record
// carries back, write it into the saved "_weapons" and save the settings every fifth change.
class NetWBag : public WeaponItemDelegate {
public:
    static constexpr int kSaveEvery = 5;

    // delegate and fighter are not owned and must outlive the bag. The bag runs as a
    // replica (choices go through the delegate) when the fighter's head body is disabled.
    NetWBag(NetWBagDelegate* delegate, NetRagdoll* fighter);
    // Deletes the buttons.
    ~NetWBag() override;
    NetWBag(NetWBag const&) = delete;
    NetWBag& operator=(NetWBag const&) = delete;

    // One button per equipped type owned at least once, in loadout order from the left.
    void InitListPosition();
    // Rebuilds the buttons after the loadout may have changed and puts the chosen weapon away;
    // the buttons then take no touch until the fighter's choice is back to none.
    void Refresh();
    // Per frame: counts follow the fighter's record, buttons take touches, spent ones go.
    void Update(GameInput* input);
    // The buttons in screen space, the chosen one tinted green.
    void Draw(GameGraphic* graphic);
    // A button was clicked: choose its weapon, or put it away when it is the chosen one.
    void DidSelectWeapon(WeaponItem* item) override;

    NetWBagDelegate* delegate;       // not owned
    NetRagdoll* fighter;             // not owned
    std::vector<WeaponItem*> buttons;  // owned, left to right
    float buttonSize = 7.0f;
    float spacing = 2.0f;
    bool replica = false;
    int changeCounter = 0;  // count changes since the last save
    bool refreshPending = false;
    // The count of the last hand-out asked for, as far as it is not spent yet: the stock, or
    // kMaxCount of a larger one.
    int32_t handedCount = 0;

private:
    // Whether the count the fighter's record now carries spent some of the last hand-out: a
    // host may send anything, and the stock is written into this phone's save, so only a
    // count from 0 to below what was handed out counts (uses only ever spend).
    bool Spent(int32_t count) const;
    void RecordCount(WeaponItem* button, int count);
    void LayOut();
    b2Vec2 Slot(size_t index) const;
};

// The host's hand-out of the chosen bag weapon to one player fighter: it makes the weapon in
// the fighter's free hands when the choice changes and follows its use, lowering the bag
// weapon count that the fighter's record carries to the owner's phone.
class NetWBagItem : public GameButtonDelegate {
public:
    // The most one hand-out carries; larger counts are refused from a joiner, whose own bag
    // asks for at most this many whatever its stock: the count becomes the uses of the item
    // handed out, and a player owns no more than a few hundred of a weapon.
    static constexpr int32_t kMaxCount = 999;

    // fighter is not owned and must outlive the hand-out.
    explicit NetWBagItem(NetRagdoll* fighter);

    // Per frame, before the bag's own Update.
    void Update();
    // Puts the chosen weapon into the fighter's free hands (both for a weapon used in two).
    void SpawWeapon();
    // Follows the use of the handed-out weapon into the bag weapon count.
    void WeaponUpdate();

    // Whether a bag weapon choice may be acted on: (0, 0), or a weapon kind with a count of 1
    // to kMaxCount. Food, potions, bullets and kinds without an item are no choice.
    static bool IsValidChoice(int32_t type, int32_t count);
    // Weapons that stay in hand and spend uses; every other kind is used up by one use.
    static bool IsHeldWeapon(int32_t type);

    NetRagdoll* fighter;  // not owned
    int32_t handledType = 0;
    bool waiting = false;  // a single-use weapon was used; the choice waits to be cleared
    // The last hand-out put a weapon in a hand: a single-use weapon that could not be handed
    // out (no free hand, no item) is not counted as used.
    bool handedOut = false;
};
