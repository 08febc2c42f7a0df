/*
 * Turns the equipped weapons saved on this phone into a row of buttons, and carries a pick from
 * the button to the fighter's hand and the spent uses back to the stock. NetWBag writes the pick
 * into the fighter's bag type and count, or passes it to the delegate when the fighter is a
 * replica. NetWBagItem notices the changed type, arms the fighter and lowers the count as the
 * weapon is used. NetWBag then sees the lower count and takes the difference off the button and
 * the saved stock.
 */
#include "net/objects/bag/NetWBag.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "fighters/body/RDBone.h"
#include "fighters/held/RDItem.h"
#include "modes/shared/WeaponBag.h"
#include "net/objects/NetRagdoll.h"
#include "widgets/HudSupport.h"

#include <algorithm>
#include <iterator>

namespace {

Setting* Saved() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

// An attack of the fighter runs: on the host its body strikes, on a joiner the record names
// a striking body.
bool AttackRunning(NetRagdoll* fighter)
{
    return WeaponBag::Striking(fighter) || fighter->strikingBody != nullptr;
}

// A head body that is not enabled marks a replica. The constructor asks this once, so the fighter
// needs its body, in its final enabled state, before the bag is made; without one it counts as run
// on this phone.
bool IsReplica(NetRagdoll* fighter)
{
    return fighter != nullptr && fighter->bone != nullptr && fighter->bone->Head() != nullptr &&
           !fighter->bone->Head()->IsEnabled();
}

}  // namespace

// --- NetWBag ---

NetWBag::NetWBag(NetWBagDelegate* delegate, NetRagdoll* fighter)
    : delegate(delegate), fighter(fighter), replica(IsReplica(fighter))
{
}

NetWBag::~NetWBag()
{
    for (size_t i = buttons.size(); i-- > 0;)
        delete buttons[i];
}

b2Vec2 NetWBag::Slot(size_t index) const
{
    // World coordinates have their origin mid-screen, hence the halves taken off. With spacing 2
    // and buttonSize 10 the centres lie 12, 24 and 36 from the edge.
    float const x = spacing + buttonSize - WORLD_WIDTH / 2.0f + static_cast<float>(index) * (buttonSize + spacing);
    return b2Vec2(x, spacing + buttonSize / 2.0f - WORLD_HEIGHT / 2.0f);
}

void NetWBag::InitListPosition()
{
    Setting* setting = Saved();
    if (setting == nullptr)
        return;
    std::vector<int> const equipped = setting->equipWeapons;
    std::vector<int> const owned = setting->weapons;
    for (int type : equipped) {
        int const count = WeaponBag::FindCount(owned, type);
        if (count <= 0)
            continue;
        // The slot comes from the buttons made so far, not from the place in the equipped list, so
        // a weapon that is out of stock leaves no gap.
        auto* button = new WeaponItem(static_cast<RDItemTypeEnum>(type), count, Slot(buttons.size()), buttonSize);
        button->delegate = this;
        button->button->margin = spacing / 2.0f;
        buttons.push_back(button);
    }
}

void NetWBag::LayOut()
{
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->button->sprite != nullptr)
            buttons[i]->button->sprite->position = Slot(i);
    }
}

void NetWBag::Refresh()
{
    // Holds Update back until the fighter's bag type reads 0, so that a hand-out from before the
    // refresh is not charged to the new buttons.
    refreshPending = true;
    for (size_t i = buttons.size(); i-- > 0;)
        delete buttons[i];
    buttons.clear();
    InitListPosition();
    if (fighter == nullptr)
        return;
    if (replica) {
        if (delegate != nullptr)
            delegate->DidUseBagWeapon(ITEM_NONE, 0);
    } else {
        fighter->bagWeaponType = 0;
        fighter->bagWeaponCount = 0;
        WeaponBag::EmptyHands(fighter);
    }
}

void NetWBag::DidSelectWeapon(WeaponItem* item)
{
    if (fighter == nullptr || item == nullptr || AttackRunning(fighter))
        return;
    WeaponBag::EmptyHands(fighter);
    // Picking the weapon already chosen puts it away, which goes out as ITEM_NONE with a count of
    // 0, the one pairing IsValidChoice takes for no weapon.
    RDItemTypeEnum const type = item->type == fighter->bagWeaponType ? ITEM_NONE : item->type;
    // A hand-out holds at most what a host takes; a larger stock stays on this phone and pays
    // for what the hand-out spends.
    int const count = type != ITEM_NONE ? std::min(item->count, NetWBagItem::kMaxCount) : 0;
    handedCount = count;
    if (replica) {
        if (delegate != nullptr)
            delegate->DidUseBagWeapon(type, count);
    } else {
        fighter->bagWeaponType = type;
        fighter->bagWeaponCount = count;
    }
}

bool NetWBag::Spent(int32_t count) const { return count >= 0 && count < handedCount; }

void NetWBag::RecordCount(WeaponItem* button, int count)
{
    button->count = count;
    Setting* setting = Saved();
    if (setting == nullptr)
        return;
    // The list holds type and count in turn. A count of 0 stays in it, and InitListPosition passes
    // over it when the buttons are next built.
    for (size_t i = 0; i + 1 < setting->weapons.size(); i += 2) {
        if (setting->weapons[i] == button->type) {
            setting->weapons[i + 1] = count;
            break;
        }
    }
    if (++changeCounter >= kSaveEvery) {
        changeCounter = 0;
        setting->Save("setting.dat");
    }
}

void NetWBag::Update(GameInput* input)
{
    if (fighter == nullptr)
        return;
    if (refreshPending) {
        if (fighter->bagWeaponType != 0)
            return;
        refreshPending = false;
    }
    bool removed = false;
    {
        hud::ScreenSpace screen;
        // Runs from the back so that erasing a used-up button does not shift those still to be
        // visited.
        for (size_t i = buttons.size(); i-- > 0;) {
            WeaponItem* button = buttons[i];
            if (button->type == fighter->bagWeaponType && Spent(fighter->bagWeaponCount)) {
                // Only the difference is taken off, since the stock may exceed the hand-out. With
                // 8 in stock and 5 handed out, a fighter's count of 3 leaves 8 - (5 - 3) = 6.
                RecordCount(button, std::max(0, button->count - (handedCount - fighter->bagWeaponCount)));
                // The new count becomes the mark for the next comparison; without this the same
                // use would be charged again on every update.
                handedCount = fighter->bagWeaponCount;
                // A single-use weapon is put away after each use; the next pick makes a new one.
                if (replica && !NetWBagItem::IsHeldWeapon(button->type) && delegate != nullptr)
                    delegate->DidUseBagWeapon(ITEM_NONE, 0);
            }
            hud::PollButton(button->button.get(), input);
            if (button->count <= 0) {
                delete button;
                buttons.erase(buttons.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    if (removed) {
        WeaponBag::EmptyHands(fighter);
        LayOut();
    }
}

void NetWBag::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    hud::ScreenSpace screen;
    graphic->PushColor();
    for (WeaponItem* button : buttons) {
        // The highlight follows the fighter's own bag type, not the last tap, so a pick handed to
        // the delegate lights up only once that type has changed.
        bool const chosen = fighter != nullptr && button->type == fighter->bagWeaponType;
        graphic->SetColor(chosen ? GameColor(0.5f, 1.0f, 0.5f, 0.8f) : GameColor(1.0f, 1.0f, 1.0f, 1.0f));
        button->Draw(graphic);
        hud::ReserveArea(button->button.get());
    }
    graphic->PopColor();
}

// --- NetWBagItem ---

NetWBagItem::NetWBagItem(NetRagdoll* fighter) : fighter(fighter) {}

bool NetWBagItem::IsHeldWeapon(int32_t type) { return WeaponBag::SpendsUses(type); }

bool NetWBagItem::IsValidChoice(int32_t type, int32_t count)
{
    if (type == ITEM_NONE)
        return count == 0;
    // Thrown weapons, bombs and magic; the rest of the kinds are food, potions and bullets.
    static constexpr int32_t kSingleUse[] = {1, 5, 6, 7, 8, 9, 10, 11, 13, 16, 24, 27, 33, 39};
    bool const weapon = IsHeldWeapon(type) || std::find(std::begin(kSingleUse), std::end(kSingleUse), type) !=
                                                  std::end(kSingleUse);
    return weapon && count >= 1 && count <= kMaxCount;
}

void NetWBagItem::Update()
{
    if (fighter == nullptr)
        return;
    if (waiting) {
        // A single-use weapon has been spent and the choice must return to 0 before another is
        // handed out. For a fighter steered on the host this happens here, one update after the
        // count fell, so NetWBag::Update has to run in between to see the lower count. For a
        // joiner's fighter the code waits until the type reads 0, which the joiner's bag asks for
        // when it notices the use.
        if (fighter->ownerId < 0) {
            fighter->bagWeaponType = 0;
            fighter->bagWeaponCount = 0;
            handledType = 0;
            waiting = false;
        } else if (fighter->bagWeaponType == 0) {
            handledType = 0;
            waiting = false;
        }
    } else if (fighter->bagWeaponType != handledType) {
        if (AttackRunning(fighter)) {
            fighter->bagWeaponType = handledType;
        } else {
            // Marked as handled before the hand-out, so one that SpawWeapon refuses is not tried
            // again each update; it takes another change of type.
            handledType = fighter->bagWeaponType;
            WeaponBag::EmptyHands(fighter);
            waiting = false;
            SpawWeapon();
        }
    }
    WeaponUpdate();
}

void NetWBagItem::SpawWeapon()
{
    // Cleared first so that every early return leaves it false, and WeaponUpdate charges no use
    // for a weapon that never reached the hand.
    handedOut = false;
    int32_t const type = fighter->bagWeaponType;
    int32_t const count = fighter->bagWeaponCount;
    if (type == 0 || count <= 0 || !IsValidChoice(type, count) || AttackRunning(fighter))
        return;
    auto const kind = static_cast<RDItemTypeEnum>(type);
    if (!WeaponBag::GiveWeapon(fighter, kind, count))
        return;
    handedOut = true;
    // Either hand may have received the weapon. The result of the second call is not checked: if
    // it fails, the fighter keeps the one item and the hand-out still stands.
    RDItem* held = fighter->LeftItem() != nullptr ? fighter->LeftItem() : fighter->RightItem();
    if (held != nullptr && held->Is2HandWeaponize())
        WeaponBag::GiveWeapon(fighter, kind, count);
}

void NetWBagItem::WeaponUpdate()
{
    int32_t const type = fighter->bagWeaponType;
    if (type == 0)
        return;
    int32_t const n = fighter->bagWeaponCount;
    if (IsHeldWeapon(type)) {
        RDItem* left = fighter->GetUsingItem(BODY_LEFT_HAND_BLOCK);
        RDItem* right = fighter->GetUsingItem(BODY_RIGHT_HAND_BLOCK);
        int32_t count = n;
        // Two separate items with unequal uses mean one has struck: from a bag count of 5, hands
        // at 4 and 5 both become 4. If both struck since the last update they are equal at 4, and
        // the next branch reads 4 as well. With both hands empty the count stays as it was.
        if (left != nullptr && right != nullptr && left != right && left->usesLeft != right->usesLeft) {
            // A pair spends one use of the bag whichever hand struck.
            count = n - 1;
            left->usesLeft = right->usesLeft = count;
        } else if (left != nullptr) {
            count = left->usesLeft;
        } else if (right != nullptr) {
            count = right->usesLeft;
        }
        if (count != n)
            fighter->bagWeaponCount = count;
        return;
    }
    fighter->SetPickupItemAbility(false, false, false);
    // Empty hands after a successful hand-out, with no attack running, mean the weapon is gone,
    // and that counts as its use. A count of 3 becomes 2, and clearing handedOut keeps the still
    // empty hands from spending another.
    if (!waiting && handedOut && !AttackRunning(fighter) && fighter->GetUsingItem(BODY_LEFT_HAND_BLOCK) == nullptr &&
        fighter->GetUsingItem(BODY_RIGHT_HAND_BLOCK) == nullptr) {
        fighter->bagWeaponCount = n - 1;
        waiting = true;
        handedOut = false;
    }
}
