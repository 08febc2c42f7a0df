/*
 * Gives each slot its own copy of a weapon and turns touches on it into requests. Update polls the
 * buttons, whose clicks arrive in ButtonClickEventHandler or DidSelectWeapon; these call the Ask
 * methods that a subclass supplies. The loadout functions build the slots' data and carry out
 * buying and removing, changing the store's item and the slot's copy together. The copy is a
 * snapshot, so a change made to the store's item alone does not show in the slot.
 */
#include "store/WeaponSlot.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "store/WeaponStore.h"
#include "widgets/CoinBag.h"
#include "widgets/HudSupport.h"
#include "world_plugins/hit/ScoreEffect.h"

namespace {

constexpr float kSlotGap = 1.5f;  // between slots, and from the view's left and bottom edges
constexpr int kLeastSlots = 3;

}  // namespace

WeaponSlot::WeaponSlot(b2Vec2 const& centre, float side)
    : position(centre),
      size(side),
      deleteButton(hud::MakeButton("game_images/weapon_trade/delete", this,
                                   centre + b2Vec2(side / 2.0f, side / 2.0f), kDeleteSize))
{
    // The small button is easy to miss: its touch area reaches further up and to the sides.
    deleteButton->extendTop = 3.0f;
    deleteButton->extendRight = 1.5f;
    deleteButton->extendLeft = 1.5f;
}

WeaponSlot::~WeaponSlot() = default;

// Builds the new copy from the source's values and then lays it out for this slot. The old copy is
// deleted first, so `source` must not be the slot's own item. A null source, or one whose button
// has no sprite, leaves the slot without a copy, and WeaponType then gives ITEM_NONE.
void WeaponSlot::SetWeapon(WeaponItem* source)
{
    item.reset();
    if (source == nullptr || source->button->sprite == nullptr)
        return;
    GameSprite const* from = source->button->sprite;
    item = std::make_unique<WeaponItem>(source->type, source->count, from->position, from->size.x);
    item->unitPrice = source->unitPrice;
    item->damage = source->damage;
    item->equipped = source->equipped;
    // Taps on the copy come to this slot, not to the store that owns the source.
    item->delegate = this;
    if (item->button->sprite != nullptr) {
        item->button->sprite->size.Set(size, size);
        item->button->sprite->position = position;
    }
    item->iconSprite->size.Set(0.8f * size, 0.8f * size);
    item->EnableAddAction(ShowsAddFrame());
}

void WeaponSlot::Update(GameInput* input)
{
    if (WeaponType() != ITEM_NONE)
        hud::PollButton(deleteButton.get(), input);
    // A copy of the empty item is polled too, since a tap on it asks for the weapon list. `item`
    // is tested only now because a click on the delete button can have replaced it.
    if (item != nullptr)
        hud::PollButton(item->button.get(), input);
}

void WeaponSlot::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    // Read before anything is drawn, so that the red button keeps the caller's alpha even if
    // drawing the item changes the colour.
    const float a = graphic->color.a;
    graphic->PushColor();
    if (item != nullptr)
        item->Draw(graphic);
    if (WeaponType() != ITEM_NONE) {
        graphic->SetColor(GameColor(0.7f, 0.0f, 0.0f, a));
        deleteButton->Draw(graphic);
    }
    graphic->PopColor();
}

void WeaponSlot::ButtonClickEventHandler(void* button)
{
    if (button == deleteButton.get())
        AskToRemove();
}

void WeaponSlot::DidSelectWeapon(WeaponItem* tapped)
{
    if (tapped == nullptr || tapped != item.get())
        return;
    if (item->type == ITEM_NONE)
        AskForList();
    else if (!item->IsUnlimited())
        AskToBuy();
}

namespace loadout {

// Pads a list of its own, so the padding does not reach the save data: one saved weapon gives its
// type and two ITEM_NONE, while five saved weapons stay five.
std::vector<int> SavedLoadout()
{
    std::vector<int> types;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->setting != nullptr)
        types = GAME_CONTEXT->setting->equipWeapons;
    while (types.size() < static_cast<std::size_t>(kLeastSlots))
        types.push_back(ITEM_NONE);
    return types;
}

b2Vec2 SlotCentre(int j, float s)
{
    // With s = 8, entry 0 has its centre 5.5 units from the view's left edge and entry 1 has it at
    // 15, which leaves 1.5 units between their sides.
    return b2Vec2(s / 2.0f - WORLD_WIDTH / 2.0f + kSlotGap + j * (s + kSlotGap), s / 2.0f - WORLD_HEIGHT / 2.0f + kSlotGap);
}

WeaponItem* WeaponOrEmpty(WeaponStore const& store, int type, WeaponItem* empty)
{
    WeaponItem* found = store.FindItem(type);
    return found != nullptr ? found : empty;
}

bool BuyPack(WeaponSlot& slot, WeaponStore& store, ScoreEffect& costs)
{
    if (slot.item == nullptr || COIN_BAG == nullptr)
        return false;
    const int pack = WeaponStore::PackSize();
    const int cost = slot.item->unitPrice * pack;
    // Payment comes before the counts: a refusal leaves them untouched, and after it no step
    // returns early.
    if (!COIN_BAG->Pay(cost, true))
        return false;
    // The store's count must grow before WriteWeapons, which reads the store's items and not the
    // slot's copy.
    if (WeaponItem* owned = store.FindItem(slot.item->type))
        owned->count += pack;
    slot.item->count += pack;
    store.WriteWeapons();
    costs.AddScore(b2Vec2(slot.position.x, slot.position.y + slot.size / 2.0f + 2.0f), -cost,
                   GameColor(0.7f, 0.5f, 0.0f, 1.0f), 2.8f);
    return true;
}

void RemoveWeapon(WeaponSlot& slot, WeaponStore& store, WeaponItem* empty)
{
    // The type has to be read before SetWeapon replaces the copy. With the flag cleared, a tap in
    // the store offers the weapon to the delegate again.
    if (WeaponItem* owned = store.FindItem(slot.WeaponType()))
        owned->equipped = false;
    slot.SetWeapon(empty);
}

}  // namespace loadout
