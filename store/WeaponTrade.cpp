/*
 * Connects the row of loadout slots with the weapon store. ShowWeaponList remembers a slot and
 * opens the store; the store answers a pick through DidEquipWeapon, which fills that slot. There
 * are no slots until InitListPosition has built them from the saved loadout.
 */
#include "store/WeaponTrade.h"

#include "app/graphics/GameGraphic.h"
#include "app/ui/WidgetSupport.h"
#include "widgets/HudSupport.h"
#include "world_plugins/hit/ScoreEffect.h"

#include <memory>

WeaponTrade::WeaponTrade(WeaponTradeDelegate* owner)
    : delegate(owner),
      store(std::make_unique<WeaponStore>(this)),
      emptyItem(std::make_unique<WeaponItem>(ITEM_NONE, 0, b2Vec2(0.0f, 0.0f), kSlotSize)),
      scoreEffect(std::make_unique<ScoreEffect>())
{
}

WeaponTrade::~WeaponTrade()
{
    while (!slots.empty())
        slots.pop_back();
}

void WeaponTrade::InitListPosition()
{
    // The slots are about to be deleted, so a pointer to one of them must not survive.
    editedSlot = nullptr;
    loadout::RebuildSlots(slots, *store, emptyItem.get(), slotSize, [this](b2Vec2 centre, float side) {
        return std::make_unique<WeaponTradeSlot>(this, centre, side);
    });
}

void WeaponTrade::Update(GameInput* input)
{
    hud::ScreenSpace view;
    // The store goes first: while shown it resets the touch-down, so the slots beneath it get
    // none.
    store->Update(input);
    for (std::size_t i = slots.size(); i-- > 0;)
        slots[i]->Update(input);
}

void WeaponTrade::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    WidgetSupport::BeginScreenFixed(graphic->camera);
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, graphic->color.a));
    for (std::size_t i = slots.size(); i-- > 0;)
        slots[i]->Draw(graphic);
    store->Draw(graphic);
    scoreEffect->Draw(graphic);
    graphic->PopColor();
    WidgetSupport::EndScreenFixed(graphic->camera);
}

void WeaponTrade::DidBuyWeapon(WeaponTradeSlot* slot)
{
    if (slot != nullptr)
        loadout::BuyPack(*slot, *store, *scoreEffect);
}

void WeaponTrade::DidRemoveWeapon(WeaponTradeSlot* slot)
{
    if (slot != nullptr)
        loadout::RemoveWeapon(*slot, *store, emptyItem.get());
}

void WeaponTrade::ShowWeaponList(WeaponTradeSlot* slot)
{
    // The slot stays remembered after a pick, so a second pick in the open store replaces the
    // first.
    editedSlot = slot;
    store->Show();
}

void WeaponTrade::DidEquipWeapon(WeaponItem* item)
{
    if (editedSlot == nullptr || item == nullptr)
        return;
    if (WeaponItem* former = store->FindItem(editedSlot->weaponType))
        former->equipped = false;
    item->equipped = true;
    // Comes last because SetWeapon copies the `equipped` flag just set.
    editedSlot->SetWeapon(item);
}
