#pragma once

#include "app/ui/GameButtonDelegate.h"
#include "fighters/held/RDItemTypeEnum.h"

#include <box2d/b2_math.h>
#include <memory>

class GameButton;
class GameGraphic;
class GameSprite;
class WeaponItem;

// Who hears of a tap on a weapon button.
class WeaponItemDelegate {
public:
    virtual ~WeaponItemDelegate() = default;
    virtual void DidSelectWeapon(WeaponItem* item) { (void)item; }
};

// The square button of one weapon type wherever weapons are listed: a frame, the weapon's icon,
// the units owned and, on request, the add frame that invites buying more. The owner polls its
// button, moves it by moving the button's sprite and writes price, damage, count and the
// equipped flag; the item never changes them itself. Type 0 is the empty weapon of a free slot.
class WeaponItem : public GameButtonDelegate {
public:
    // A count that stands for an unlimited supply: no number is drawn. Owners read any count
    // above kMostCounted as unlimited.
    static constexpr int kUnlimited = 1000000000;
    static constexpr int kMostCounted = 999999999;

    // A button of `size` x `size` centred at `position`; its icon is 0.6 x size square.
    WeaponItem(RDItemTypeEnum type, int count, b2Vec2 position, float size);
    ~WeaponItem() override;
    WeaponItem(WeaponItem const&) = delete;
    WeaponItem& operator=(WeaponItem const&) = delete;

    // The frame and the icon at 70% of the current colour's alpha, the count ("--" for none)
    // in 30% of its colour under the raised icon, then the add frame. The colour is restored.
    void Draw(GameGraphic* graphic);
    // On: makes the add frame over the button as it stands now (it does not follow later
    // moves); nothing when there is one. Off: deletes it.
    void EnableAddAction(bool on);
    // A completed tap: the delegate's DidSelectWeapon.
    void ButtonClickEventHandler(void* button) override;

    bool IsUnlimited() const { return count > kMostCounted; }

    // The icon picture of a weapon type ("game_images/weapon_trade/unknown" for the others).
    static char const* IconName(RDItemTypeEnum type);

    WeaponItemDelegate* delegate = nullptr;  // not owned
    std::unique_ptr<GameButton> button;  // its sprite carries position and size
    std::unique_ptr<GameSprite> iconSprite;
    std::unique_ptr<GameSprite> addFrameSprite;  // null unless the add action is on
    RDItemTypeEnum type = ITEM_NONE;
    int unitPrice = 0;  // coins for one unit
    int damage = 0;
    int count = 0;
    bool equipped = false;
};
