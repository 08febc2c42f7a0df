#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "widgets/SlidingPanel.h"
#include "widgets/WeaponItem.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameActionManager;
class GameGraphic;
class GameInput;
class GameSprite;
class WeaponInfoDisplayer;

// Told which weapon the player picked in the store panel.
class WeaponStoreDelegate {
public:
    virtual ~WeaponStoreDelegate() = default;
    // A weapon that was not equipped was tapped; the delegate equips it.
    virtual void DidEquipWeapon(WeaponItem* item) = 0;
};

// The catalogue of the 23 weapons a player can own, one WeaponItem each, with the units owned
// and whether the weapon is in the loadout, mirrored from and to the saved `_weapons` (pairs of
// type and count) and `_equipWeapons`. Shown, it is a grid of weapon buttons over a tiled
// background that slides in from the left edge, with an info panel for the weapon tapped last;
// a touch-down outside the grid closes it. Its tweens run while the game is paused.
class WeaponStore : public ActionItemDelegate, public WeaponItemDelegate {
public:
    // Side of a weapon button and the rows of the grid.
    static constexpr float kItemSize = 8.0f;
    static constexpr int kRows = 4;
    static constexpr float kSlideTime = 30.0f;  // frame units

    // The catalogue with the saved counts applied, closed. `owner` (not owned) may be null.
    explicit WeaponStore(WeaponStoreDelegate* owner);
    // Deletes the items and the info panels, each last first.
    ~WeaponStore() override;
    WeaponStore(WeaponStore const&) = delete;
    WeaponStore& operator=(WeaponStore const&) = delete;

    // The 23 items with their first-run counts, prices and damage, then ApplySetting.
    void InitItems();
    // Counts and equipped flags from the save data in memory, then WriteWeapons. Pairs of
    // unknown types and a trailing odd number are ignored. Does not save.
    void ApplySetting();
    // `_weapons` in memory becomes the (type, count) pairs of every item in catalogue order.
    void WriteWeapons() const;
    // The grid's geometry in the menu view, closed.
    void InitItemsPosition();
    // Every item at its place in the grid round gridCentre.
    void UpdateItemsPosition();

    // Slides the grid in; the selection is cleared.
    void Show();
    // Slides the grid out; nothing while a closing runs.
    void Hide();
    // A new info panel for `item`; the newest one goes.
    void ShowInfo(WeaponItem* item);
    // A weapon not equipped becomes the selection and goes to the delegate; every tap shows
    // the weapon's info.
    void DidSelectWeapon(WeaponItem* item) override;

    // Per frame in the owner's menu view; while shown it takes every touch-down.
    void Update(GameInput* input);
    // The background, the info panels and the grid, only while shown.
    void Draw(GameGraphic* graphic);

    void DidFinishAction(int actionId) override;
    void ActionStateChange(int actionId, float value) override;
    using ActionItemDelegate::ActionStateChange;

    // The first item of `type`, or null.
    WeaponItem* FindItem(int type) const;
    // Units in a bought pack (the fighter factory's; 10 without one).
    static int PackSize();

    WeaponStoreDelegate* delegate = nullptr;      // not owned
    std::unique_ptr<GameActionManager> actionManager;  // runs while paused
    std::unique_ptr<GameSprite> backgroundSprite;  // tiled over the view
    std::vector<std::unique_ptr<WeaponItem>> items;  // in catalogue order
    float itemSize = kItemSize;
    std::vector<std::unique_ptr<WeaponInfoDisplayer>> infoDisplayers;  // the newest last
    b2Vec2 infoAnchor{0.0f, 0.0f};  // where an info panel's top-left corner comes to rest
    int openTweenId = 0;
    int closeTweenId = 0;
    SlidingPanel panel;  // the grid's slide with each fade
    bool shown = false;
    b2Vec2 gridCentre{0.0f, 0.0f};  // its x slides
    float slideDistance = 0.0f;
    WeaponItem* selectedItem = nullptr;  // not owned; the last weapon equipped from the panel
    float gridWidth = 0.0f;
    float gridHeight = 0.0f;

private:
    bool Idle() const { return openTweenId == 0 && closeTweenId == 0; }
    void DrawBackground(GameGraphic* graphic);
};
