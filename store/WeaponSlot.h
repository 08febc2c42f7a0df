#pragma once

#include "app/ui/GameButtonDelegate.h"
#include "widgets/WeaponItem.h"

#include <box2d/b2_math.h>

#include <memory>
#include <utility>
#include <vector>

class GameButton;
class GameGraphic;
class GameInput;
class ScoreEffect;
class WeaponStore;

// One square slot of a weapon loadout: a private copy of the weapon it shows, with a red delete
// button at its top-right corner while it holds a weapon. A tap on a filled slot asks to buy a
// pack (not for an unlimited supply), a tap on an empty one asks for the weapon list, the
// delete button asks to empty it. The character screen's slots and the quick menu's slots
// differ only in whom they ask and when they show the add frame.
class WeaponSlot : public GameButtonDelegate, public WeaponItemDelegate {
public:
    static constexpr float kDeleteSize = 3.0f;

    // A slot without a weapon copy until SetWeapon; `centre` and `side` in the menu view.
    WeaponSlot(b2Vec2 const& centre, float side);
    // Deletes the copy and the delete button.
    ~WeaponSlot() override;
    WeaponSlot(WeaponSlot const&) = delete;
    WeaponSlot& operator=(WeaponSlot const&) = delete;

    // Replaces the copy by a new one of `source` (type, count, price, damage, equipped), sized
    // to the slot; the source stays the caller's.
    virtual void SetWeapon(WeaponItem* source);
    // Polls the delete button (only while filled), then the copy.
    void Update(GameInput* input);
    // The copy, and the delete button in dark red while filled, in the current alpha.
    void Draw(GameGraphic* graphic);

    // The type of the weapon shown; 0 when empty.
    RDItemTypeEnum WeaponType() const { return item != nullptr ? item->type : ITEM_NONE; }

    void ButtonClickEventHandler(void* button) override;
    void DidSelectWeapon(WeaponItem* tapped) override;

    std::unique_ptr<WeaponItem> item;  // the slot's own copy
    b2Vec2 position{0.0f, 0.0f};
    float size = 0.0f;
    std::unique_ptr<GameButton> deleteButton;

protected:
    // Whether the copy of a weapon shows the add frame.
    virtual bool ShowsAddFrame() const = 0;
    virtual void AskToBuy() = 0;
    virtual void AskToRemove() = 0;
    virtual void AskForList() = 0;
};

// What the character screen's loadout and the quick weapon menu do alike with their slots.
namespace loadout {

// The saved loadout as slots, at least three: entry j centred at (s/2 - WORLD_WIDTH/2 + 1.5 +
// j(s + 1.5), s/2 - WORLD_HEIGHT/2 + 1.5), showing the store's weapon of its type or `empty`.
// `make` builds one slot at a centre; the old slots are deleted, last first.
template <class Slot, class Make>
void RebuildSlots(std::vector<Slot*>& slots, WeaponStore const& store, WeaponItem* empty, float s, Make make);

// The saved `_equipWeapons` padded with empty slots to three entries.
std::vector<int> SavedLoadout();
// The slot's centre for entry j of a loadout of slots `s` wide.
b2Vec2 SlotCentre(int j, float s);
// The first store item of `type`, or `empty`.
WeaponItem* WeaponOrEmpty(WeaponStore const& store, int type, WeaponItem* empty);

// Buys a pack of the slot's weapon through COIN_BAG (the price shown in its refusal): on
// success the store item and the slot's copy gain a pack, the store's counts go to `_weapons`
// in memory at once (so that any save keeps coins and units together) and the cost floats up
// over the slot. False when refused or without a coin bag.
bool BuyPack(WeaponSlot& slot, WeaponStore& store, ScoreEffect& costs);
// The slot's weapon leaves the loadout (its units stay owned) and the slot shows `empty`.
void RemoveWeapon(WeaponSlot& slot, WeaponStore& store, WeaponItem* empty);
// The types of the slots' weapons in order, 0 for an empty slot.
template <class Slot>
std::vector<int> SlotTypes(std::vector<std::unique_ptr<Slot>> const& slots);

// Deletes the slots (last first) and makes one per saved loadout entry with `make`, which
// returns a new slot for a centre and a side.
template <class Slot, class Make>
void RebuildSlots(std::vector<std::unique_ptr<Slot>>& slots, WeaponStore const& store, WeaponItem* empty, float s,
                  Make make)
{
    while (!slots.empty())
        slots.pop_back();
    const std::vector<int> types = SavedLoadout();
    for (std::size_t j = 0; j < types.size(); ++j) {
        std::unique_ptr<Slot> slot = make(SlotCentre(static_cast<int>(j), s), s);
        slot->SetWeapon(WeaponOrEmpty(store, types[j], empty));
        slots.push_back(std::move(slot));
    }
}

template <class Slot>
std::vector<int> SlotTypes(std::vector<std::unique_ptr<Slot>> const& slots)
{
    std::vector<int> types;
    for (std::unique_ptr<Slot> const& slot : slots)
        types.push_back(slot->WeaponType());
    return types;
}

}  // namespace loadout
