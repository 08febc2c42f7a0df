#pragma once

#include "app/ui/GameButtonDelegate.h"
#include "items/RDItemTypeEnum.h"

#include <box2d/b2_math.h>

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

// The square button of one weapon type: a frame, the weapon's icon and the units owned. The
// owner polls its button and moves it by moving the button's sprite. The count 1000000000
// stands for an unlimited supply and shows no number.
class WeaponItem : public GameButtonDelegate {
public:
    static constexpr int kUnlimited = 1000000000;

    // A button of `size` x `size` centred at `position`.
    WeaponItem(RDItemTypeEnum type, int count, b2Vec2 position, float size);
    ~WeaponItem() override;
    WeaponItem(WeaponItem const&) = delete;
    WeaponItem& operator=(WeaponItem const&) = delete;

    // The frame, the icon and the count ("--" for none) in the current colour.
    void Draw(GameGraphic* graphic);
    // A completed tap: the delegate's DidSelectWeapon.
    void ButtonClickEventHandler(void* button) override;

    // The icon picture of a weapon type ("game_images/weapon_trade/unknown" for the others).
    static char const* IconName(RDItemTypeEnum type);

    WeaponItemDelegate* delegate = nullptr;  // not owned
    GameButton* button = nullptr;            // owned; its sprite carries position and size
    GameSprite* iconSprite = nullptr;        // owned
    RDItemTypeEnum type = ITEM_NONE;
    int unitPrice = 0;
    int damage = 0;
    int count = 0;
    bool equipped = false;
};
