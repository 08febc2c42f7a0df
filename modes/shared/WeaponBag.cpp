/*
 * Turns the saved loadout into a row of icons and ties the selected icon to what the fighter
 * holds. A tap reaches DidSelectWeapon through the button poll in Update, which empties the hands
 * and arms them again through Arm and GiveWeapon. WeaponUpdate then compares the hands with the
 * icon's count each frame and passes changes to RecordCount. The selected pointer refers into
 * items, so code that removes icons has to clear it too.
 */
#include "modes/shared/WeaponBag.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItem.h"
#include "widgets/HudSupport.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

Setting* Saved() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

}  // namespace

WeaponBag::~WeaponBag() = default;

bool WeaponBag::SpendsUses(int type)
{
    static constexpr int kHeldTypes[] = {2, 3, 14, 15, 17, 18, 19, 20, 23, 25, 28, 29, 30, 31, 32, 34, 36, 37};
    return std::find(std::begin(kHeldTypes), std::end(kHeldTypes), type) != std::end(kHeldTypes);
}

int WeaponBag::FindCount(std::vector<int> const& pairs, int type)
{
    // The list is flat: type, count, type, count. For {3, 7, 14} a search for 3 gives 7 and one
    // for 14 gives -1. The first pair wins if a type occurs twice.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs[i] == type)
            return pairs[i + 1];
    }
    return -1;
}

// Appends to items without clearing them, so a rebuild goes through Refresh. Loadout types with no
// units are skipped and leave no gap in the row.
void WeaponBag::InitListPosition()
{
    Setting* setting = Saved();
    if (setting == nullptr)
        return;
    float x = gap + itemSize - WORLD_WIDTH / 2.0f;
    const float y = gap + itemSize / 2.0f - WORLD_HEIGHT / 2.0f;
    for (int type : setting->equipWeapons) {
        const int count = FindCount(setting->weapons, type);
        if (count == -1 || count == 0)
            continue;
        auto item = std::make_unique<WeaponItem>(static_cast<RDItemTypeEnum>(type), count, b2Vec2(x, y), itemSize);
        item->delegate = this;
        item->button->margin = gap / 2.0f;
        items.push_back(std::move(item));
        x += itemSize + gap;
    }
}

void WeaponBag::LayOut()
{
    // Same start and step as in InitListPosition; change both together, or the icons jump when one
    // is used up. With the default sizes the centres lie 9, 18, 27 from the left edge.
    float x = gap + itemSize - WORLD_WIDTH / 2.0f;
    const float y = gap + itemSize / 2.0f - WORLD_HEIGHT / 2.0f;
    for (const std::unique_ptr<WeaponItem>& item : items) {
        if (item->button->sprite != nullptr)
            item->button->sprite->position.Set(x, y);
        x += itemSize + gap;
    }
}

bool WeaponBag::Striking(Ragdoll* fighter) { return fighter->bone != nullptr && fighter->bone->Striker() != nullptr; }

void WeaponBag::EmptyHands(Ragdoll* fighter)
{
    fighter->TakeItem(nullptr, BODY_LEFT_HAND_BLOCK);
    fighter->TakeItem(nullptr, BODY_RIGHT_HAND_BLOCK);
}

bool WeaponBag::GiveWeapon(Ragdoll* fighter, RDItemTypeEnum type, int uses)
{
    // Picking up is switched on just for the question about a free hand. Afterwards all three
    // abilities are off, whatever they were before, even when no weapon is given.
    fighter->SetPickupItemAbility(true, true, false);
    const BodyTypeEnum hand = fighter->GetFreeHandToPickUpItem();
    fighter->SetPickupItemAbility(false, false, false);
    if (hand == BODY_NONE || RD_FACTORY == nullptr)
        return false;
    std::unique_ptr<RDItem> item = RD_FACTORY->CreateRDItem(type, b2Vec2(0.0f, 0.0f));
    if (item == nullptr)
        return false;
    // Set before the item is moved into the hand, since the pointer is empty after that.
    item->usesLeft = uses;
    item->SetGameSoundText(fighter->soundText);
    fighter->TakeItem(std::move(item), hand);
    return true;
}

bool WeaponBag::Attacking() const { return Striking(fighter); }

void WeaponBag::PutDown() { EmptyHands(fighter); }

// Needs a selected icon. spendsUses changes when a weapon was really given, and decides how
// WeaponUpdate counts.
bool WeaponBag::Arm()
{
    if (!GiveWeapon(fighter, selected->type, selected->count))
        return false;
    spendsUses = SpendsUses(selected->type);
    return true;
}

void WeaponBag::DidSelectWeapon(WeaponItem* item)
{
    if (fighter == nullptr || Attacking())
        return;
    // The hands are emptied before the choice is made, so a second tap on the same icon has
    // nothing left to do but clear the selection.
    PutDown();
    selected = selected == item ? nullptr : item;
    if (selected == nullptr || selected->count == 0 || Attacking())
        return;
    if (!Arm())
        return;
    // Pairs such as the sais go into both hands.
    RDItem* held = fighter->LeftItem() != nullptr ? fighter->LeftItem() : fighter->RightItem();
    // The second weapon starts with the same uses as the first; WeaponUpdate relies on that to see
    // which strike made them differ.
    if (held != nullptr && held->Is2HandWeaponize())
        Arm();
}

void WeaponBag::Update(GameInput* input)
{
    if (fighter == nullptr)
        return;
    bool removed = false;
    {
        // The block ends the screen space before WeaponUpdate runs.
        hud::ScreenSpace screen;
        // Backwards, so an erase does not shift the icons still to be polled. A tap can run
        // DidSelectWeapon from inside this loop, so that method must leave items alone.
        for (size_t i = items.size(); i-- > 0;) {
            WeaponItem* item = items[i].get();
            hud::PollButton(item->button.get(), input);
            if (item->count < 1) {
                if (selected == item)
                    selected = nullptr;
                items.erase(items.begin() + static_cast<long>(i));
                removed = true;
            }
        }
    }
    // The removal of an icon clears the selection and the hands, even if another icon was
    // selected.
    if (removed) {
        selected = nullptr;
        PutDown();
        LayOut();
    }
    // Runs after the loop, so an icon whose count drops to 0 here goes in the next Update.
    WeaponUpdate();
}

void WeaponBag::RecordCount(int count)
{
    // The icon and the saved list change together. Without settings the icon's count still
    // changes, but nothing is stored.
    selected->count = count;
    Setting* setting = Saved();
    if (setting == nullptr)
        return;
    for (size_t i = 0; i + 1 < setting->weapons.size(); i += 2) {
        if (setting->weapons[i] == selected->type) {
            setting->weapons[i + 1] = count;
            break;
        }
    }
    if (++changeCounter >= kSaveEvery) {
        changeCounter = 0;
        setting->Save("setting.dat");
    }
}

void WeaponBag::WeaponUpdate()
{
    if (selected == nullptr || fighter == nullptr)
        return;
    const int c = selected->count;
    if (spendsUses) {
        RDItem* left = fighter->GetUsingItem(BODY_LEFT_HAND_BLOCK);
        RDItem* right = fighter->GetUsingItem(BODY_RIGHT_HAND_BLOCK);
        int count = c;
        // With 10 in the bag and the right weapon down to 9, the count becomes 9 and both weapons
        // are set to 9. If both struck in one frame they are equal at 9, and the next branch
        // records the same single use. One item held in both hands also goes there.
        if (left != nullptr && right != nullptr && left != right && left->usesLeft != right->usesLeft) {
            // A pair spends one use of the bag whichever hand struck.
            count = c - 1;
            left->usesLeft = right->usesLeft = count;
        } else if (left != nullptr) {
            count = left->usesLeft;
        } else if (right != nullptr) {
            count = right->usesLeft;
        }
        if (count != c)
            RecordCount(count);
        return;
    }
    fighter->SetPickupItemAbility(false, false, false);
    // The unit is charged once the attack is over and both hands are empty. Clearing the selection
    // keeps the next frame from charging again; another tap takes the next unit.
    if (!Attacking() && fighter->GetUsingItem(BODY_LEFT_HAND_BLOCK) == nullptr &&
        fighter->GetUsingItem(BODY_RIGHT_HAND_BLOCK) == nullptr) {
        RecordCount(c - 1);
        selected = nullptr;
    }
}

void WeaponBag::Refresh()
{
    // The icons are about to be deleted, so the type is remembered in place of the pointer. If the
    // new row has that type, its icon is selected and the held weapons take its count as their
    // uses; otherwise the hands are emptied.
    const int kept = selected != nullptr ? selected->type : ITEM_NONE;
    selected = nullptr;
    items.clear();
    InitListPosition();
    if (kept == ITEM_NONE || fighter == nullptr)
        return;
    for (const std::unique_ptr<WeaponItem>& item : items) {
        if (item->type != kept)
            continue;
        selected = item.get();
        for (BodyTypeEnum hand : {BODY_LEFT_HAND_BLOCK, BODY_RIGHT_HAND_BLOCK}) {
            if (RDItem* held = fighter->GetUsingItem(hand))
                held->usesLeft = item->count;
        }
        return;
    }
    PutDown();
}

void WeaponBag::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    hud::ScreenSpace screen;
    graphic->PushColor();
    for (const std::unique_ptr<WeaponItem>& item : items) {
        const bool chosen = item.get() == selected;
        graphic->SetColor(chosen ? GameColor(0.5f, 1.0f, 0.5f, 0.8f) : GameColor(1.0f, 1.0f, 1.0f, 1.0f));
        item->Draw(graphic);
        hud::ReserveArea(item->button.get());
    }
    graphic->PopColor();
}
