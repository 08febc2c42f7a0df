/*
 * Edits the saved weapon loadout in a row of slots and writes it back on closing. Show reads the
 * save, builds the slots and fades in. A slot asks for a purchase, a removal or the list through
 * the delegate calls, and the list's pick returns through DidEquipWeapon to the slot kept in
 * editedSlot. ApplyChange stores the result; the closing touch in Update calls it, or else Hide
 * does, with changesSaved telling whether it has run since Show.
 */
#include "store/QuickWeaponMenu.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "store/MenuFade.h"
#include "store/WeaponStore.h"
#include "widgets/CoinBag.h"
#include "widgets/HudSupport.h"
#include "world_plugins/hit/ScoreEffect.h"

#include <memory>

QuickWeaponMenu::QuickWeaponMenu(QuickWeaponMenuDelegate* owner)
    : delegate(owner),
      actionManager(std::make_unique<GameActionManager>()),
      list(std::make_unique<QuickWeaponList>(this)),
      emptyItem(std::make_unique<WeaponItem>(ITEM_NONE, 0, b2Vec2(0.0f, 0.0f), kSlotSize)),
      scoreEffect(std::make_unique<ScoreEffect>())
{
    actionManager->runWhilePaused = true;
}

QuickWeaponMenu::~QuickWeaponMenu()
{
    // Members are destroyed in reverse order of declaration, which would free emptyItem and the
    // list's weapons before the slots. Emptying the slots here makes them go first.
    while (!slots.empty())
        slots.pop_back();
}

void QuickWeaponMenu::Show()
{
    actionManager->StopAction(openTweenId);
    actionManager->StopAction(closeTweenId);
    openTweenId = 0;
    closeTweenId = 0;
    // The saved counts are read first, since reading them later would undo the unlimited ones. The
    // slots are built last, from the finished counts.
    list->store->ApplySetting();
    if (unlimited) {
        for (WeaponItem* item : list->items)
            item->count = WeaponItem::kUnlimited;
    }
    InitListPosition();
    shown = true;
    changesSaved = false;
    openTweenId = hud::Tween(actionManager.get(), opacity, 0.0f, 1.0f, kFadeTime, 0.0f, this);
}

void QuickWeaponMenu::Hide()
{
    // After a closing touch Update has already saved, so the flag keeps this from writing a second
    // time.
    if (shown && !changesSaved)
        ApplyChange();
    actionManager->StopAction(closeTweenId);
    actionManager->StopAction(openTweenId);
    openTweenId = 0;
    closeTweenId = hud::Tween(actionManager.get(), opacity, 1.0f, 0.0f, kFadeTime, 0.0f, this);
}

void QuickWeaponMenu::InitListPosition()
{
    // The rebuild replaces the slots, so a pointer kept from before would dangle.
    editedSlot = nullptr;
    loadout::RebuildSlots(slots, *list->store, emptyItem.get(), slotSize, [this](b2Vec2 centre, float side) {
        return std::make_unique<QuickWeaponSlot>(this, centre, side);
    });
}

void QuickWeaponMenu::ApplyChange()
{
    // Set even when there is no Setting to write to, so Hide does not try again.
    changesSaved = true;
    Setting* setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    if (setting == nullptr)
        return;
    setting->equipWeapons = loadout::SlotTypes(slots);
    // Unlimited counts are only markers and would overwrite the player's real ones.
    if (!unlimited)
        list->store->WriteWeapons();
    setting->Save("setting.dat");
}

void QuickWeaponMenu::SetUnlimited(bool on)
{
    unlimited = on;
    if (!on)
        return;
    for (WeaponItem* item : list->items)
        item->count = WeaponItem::kUnlimited;
}

void QuickWeaponMenu::Update(GameInput* input)
{
    if (!shown || openTweenId != 0 || closeTweenId != 0)
        return;
    hud::ScreenSpace view;
    if (!unlimited && COIN_BAG != nullptr)
        hud::PollButton(COIN_BAG->freeButton.get(), input);
    list->Update(input);
    // Counting down this way visits 2, 1, 0 for three slots and nothing for none, so the unsigned
    // index never goes below zero inside the loop.
    for (std::size_t i = slots.size(); i-- > 0;)
        slots[i]->Update(input);
    if (input != nullptr && input->fingers[0].state == 1) {
        input->fingers[0].state = 0;
        // The loadout is saved before the delegate hears of the closing. With a delegate the
        // fade-out is left to it.
        ApplyChange();
        if (delegate != nullptr)
            delegate->ResumeWeaponAction();
        else
            Hide();
    }
}

void QuickWeaponMenu::Draw(GameGraphic* graphic)
{
    if (!shown || graphic == nullptr)
        return;
    hud::ScreenSpace view;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity));
    for (std::size_t i = slots.size(); i-- > 0;)
        slots[i]->Draw(graphic);
    list->Draw(graphic);
    scoreEffect->Draw(graphic);
    if (!unlimited && COIN_BAG != nullptr) {
        // Set again so that the coins do not depend on the colour the pop-ups leave behind.
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity));
        COIN_BAG->Draw(graphic, b2Vec2(0.0f, WORLD_HEIGHT / 2.0f - 10.0f), 3.2f);
    }
    graphic->PopColor();
}

void QuickWeaponMenu::DidBuyWeapon(QuickWeaponSlot* slot)
{
    // The practice mode's weapons are free and endless.
    if (slot != nullptr && !unlimited)
        loadout::BuyPack(*slot, *list->store, *scoreEffect);
}

void QuickWeaponMenu::DidRemoveWeapon(QuickWeaponSlot* slot)
{
    if (slot != nullptr)
        loadout::RemoveWeapon(*slot, *list->store, emptyItem.get());
}

void QuickWeaponMenu::ShowWeaponList(QuickWeaponSlot* slot)
{
    // The pick comes in a later frame, so the slot is remembered for DidEquipWeapon.
    editedSlot = slot;
    list->Show();
}

void QuickWeaponMenu::DidEquipWeapon(WeaponItem* item)
{
    if (editedSlot != nullptr)
        editedSlot->SetWeapon(item);
}

void QuickWeaponMenu::DidFinishAction(int actionId) { FinishOpenOrClose(actionId, openTweenId, closeTweenId, shown); }
