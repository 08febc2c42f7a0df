#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "store/WeaponStore.h"
#include "store/WeaponTradeSlot.h"

#include <memory>
#include <vector>

class GameGraphic;
class GameInput;
class ScoreEffect;

// The character screen's side of its loadout.
class WeaponTradeDelegate {
public:
    virtual ~WeaponTradeDelegate() = default;
    virtual void DidBuyWeapon(int price) = 0;
};

// The weapon loadout of the character screen: a row of slots along the bottom left of the menu
// view, one per saved `_equipWeapons` entry (at least three). An empty slot opens the store
// panel and takes the weapon picked there; a filled slot buys a pack with coins; the delete
// button empties a slot. Purchases write the counts into `_weapons` in memory at once; the
// loadout itself (`_equipWeapons`) is written by the character screen when the player is done.
class WeaponTrade : public WeaponTradeSlotDelegate, public ActionItemDelegate, public WeaponStoreDelegate {
public:
    static constexpr float kSlotSize = 8.0f;

    // `owner` (not owned) is kept but not told of purchases: the coin bag pays them.
    explicit WeaponTrade(WeaponTradeDelegate* owner);
    // Deletes the slots (last first), the store, the empty weapon and the cost pop-ups.
    ~WeaponTrade() override;
    WeaponTrade(WeaponTrade const&) = delete;
    WeaponTrade& operator=(WeaponTrade const&) = delete;

    // Rebuilds the slots from the saved loadout; call after the store's ApplySetting.
    void InitListPosition();
    // The store first (while open it takes every touch-down), then the slots, last first,
    // in the menu view round (0, 0).
    void Update(GameInput* input);
    // The slots (last first), the store and the cost pop-ups in the menu view round (0, 0),
    // whatever the caller's camera, faded with the caller's alpha.
    void Draw(GameGraphic* graphic);

    // The slots' requests.
    void DidBuyWeapon(WeaponTradeSlot* slot) override;
    void DidRemoveWeapon(WeaponTradeSlot* slot) override;
    void ShowWeaponList(WeaponTradeSlot* slot) override;
    // The store's pick goes into the slot that opened it, replacing what it held.
    void DidEquipWeapon(WeaponItem* item) override;
    using ActionItemDelegate::ActionStateChange;

    // The types in the slots, in order, 0 for an empty slot (what the character screen saves).
    std::vector<int> EquippedTypes() const { return loadout::SlotTypes(slots); }

    WeaponTradeDelegate* delegate = nullptr;  // not owned
    std::vector<std::unique_ptr<WeaponTradeSlot>> slots;  // left to right
    std::unique_ptr<WeaponStore> store;
    std::unique_ptr<WeaponItem> emptyItem;  // what an empty slot copies
    WeaponTradeSlot* editedSlot = nullptr;    // not owned; the slot that opened the store
    std::unique_ptr<ScoreEffect> scoreEffect;  // the cost pop-ups
    float slotSize = kSlotSize;
};
