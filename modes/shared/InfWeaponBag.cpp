/*
 * Turns the saved loadout into a row of weapon icons and arms the fighter with the one tapped.
 * Update polls the icons, a tap arrives in DidSelectWeapon, and Arm has WeaponBag put the weapon
 * in a hand. The member selected points into icons, so whatever rebuilds the row has to reset it,
 * as Refresh does. The constructor leaves the row empty until InitListPosition or Refresh fills
 * it.
 */
#include "modes/shared/InfWeaponBag.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameButton.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/held/RDItem.h"
#include "widgets/HudSupport.h"
#include "modes/shared/WeaponBag.h"

#include <memory>
#include <utility>

InfWeaponBag::InfWeaponBag(Ragdoll* owner, InfWeaponBagDelegate* bagDelegate, float size, float space)
    : fighter(owner), iconSize(size), gap(space), delegate(bagDelegate)
{
}

InfWeaponBag::~InfWeaponBag() = default;

bool InfWeaponBag::IsConsumable(int type) { return !WeaponBag::SpendsUses(type); }

void InfWeaponBag::InitListPosition()
{
    Setting* setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    if (setting == nullptr)
        return;
    const std::vector<int> loadout = setting->equipWeapons;
    // With a size of 7 and a gap of 2 the first centre lies 9 from the left edge and 5.5 above the
    // bottom, and each next one 9 further right. Empty slots take no room. Icons are appended, so
    // a second call without clearing would double the row.
    float x = gap + iconSize - WORLD_WIDTH / 2.0f;
    const float y = gap + iconSize / 2.0f - WORLD_HEIGHT / 2.0f;
    for (int type : loadout) {
        if (type == 0)
            continue;
        auto icon = std::make_unique<WeaponItem>(static_cast<RDItemTypeEnum>(type), WeaponItem::kUnlimited,
                                                 b2Vec2(x, y), iconSize);
        icon->delegate = this;
        icon->button->margin = gap / 2.0f;
        icons.push_back(std::move(icon));
        x += iconSize + gap;
    }
}

bool InfWeaponBag::HoldsNothing() const
{
    return fighter->GetUsingItem(BODY_LEFT_HAND_BLOCK) == nullptr && fighter->GetUsingItem(BODY_RIGHT_HAND_BLOCK) == nullptr;
}

bool InfWeaponBag::Arm()
{
    if (!WeaponBag::GiveWeapon(fighter, selected->type, selected->count))
        return false;
    consumable = IsConsumable(selected->type);
    return true;
}

void InfWeaponBag::DidSelectWeapon(WeaponItem* icon)
{
    if (fighter == nullptr || WeaponBag::Striking(fighter))
        return;
    // The hands are emptied before the choice changes, so a second tap on the chosen icon ends
    // with nothing held, and a tap on another swaps weapons.
    WeaponBag::EmptyHands(fighter);
    selected = selected == icon ? nullptr : icon;
    if (selected == nullptr || selected->count == 0 || WeaponBag::Striking(fighter))
        return;
    if (!Arm())
        return;
    RDItem* held = fighter->GetUsingItem(BODY_NONE);
    // The first Arm filled one hand; a weapon used in pairs needs a second for the other.
    if (held != nullptr && held->Is2HandWeaponize())
        Arm();
}

void InfWeaponBag::Update(GameInput* input)
{
    if (fighter == nullptr)
        return;
    {
        hud::ScreenSpace screen;
        // A tap runs DidSelectWeapon inside this loop, so it must not rebuild icons: the button
        // being polled would be deleted.
        for (size_t i = icons.size(); i-- > 0;)
            hud::PollButton(icons[i]->button.get(), input);
    }
    if (selected == nullptr || !consumable)
        return;
    fighter->SetPickupItemAbility(false, false, false);
    if (!WeaponBag::Striking(fighter) && HoldsNothing())
        selected = nullptr;
}

void InfWeaponBag::Refresh()
{
    // Taken before the icons are destroyed, as selected points to one of them.
    const int kept = selected != nullptr ? selected->type : ITEM_NONE;
    selected = nullptr;
    icons.clear();
    InitListPosition();
    if (fighter == nullptr)
        return;
    // Searched from the right, so of two icons of the same type the rightmost is chosen.
    for (size_t i = icons.size(); i-- > 0;) {
        if (kept == ITEM_NONE || icons[i]->type != kept)
            continue;
        selected = icons[i].get();
        for (BodyTypeEnum hand : {BODY_LEFT_HAND_BLOCK, BODY_RIGHT_HAND_BLOCK}) {
            if (RDItem* held = fighter->GetUsingItem(hand))
                held->usesLeft = selected->count;
        }
        return;
    }
    // The chosen weapon is no longer in the loadout, so it leaves the hands too.
    if (kept != ITEM_NONE)
        WeaponBag::EmptyHands(fighter);
}

void InfWeaponBag::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    hud::ScreenSpace screen;
    graphic->PushColor();
    for (const std::unique_ptr<WeaponItem>& icon : icons) {
        const bool chosen = icon.get() == selected;
        graphic->SetColor(chosen ? GameColor(0.5f, 1.0f, 0.5f, 0.8f) : GameColor(1.0f, 1.0f, 1.0f, 1.0f));
        icon->Draw(graphic);
        hud::ReserveArea(icon->button.get());
    }
    graphic->PopColor();
}
