#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "screens/WeaponMenu.h"
#include "store/QuickWeaponList.h"
#include "store/QuickWeaponSlot.h"

#include <memory>
#include <vector>

class GameActionManager;
class GameGraphic;
class GameInput;
class ScoreEffect;

// The weapon menu over a fight: the loadout slots along the bottom left, the coins at the top
// and, for an empty slot, the list of every weapon to pick from. Filled slots buy packs and
// have a delete button. A touch-down on empty space closes it. However it closes (that touch,
// or the main screen closing it itself after a lost fight or for a mode change), the loadout
// and the counts are written to the save data and saved once, so no coin is paid without its
// units. With `unlimited` (the practice mode) there are no counts, coins or purchases, and the
// counts are not saved.
class QuickWeaponMenu : public WeaponMenu,
                        public QuickWeaponSlotDelegate,
                        public ActionItemDelegate,
                        public QuickWeaponListDelegate {
public:
    static constexpr float kSlotSize = 8.0f;
    static constexpr float kFadeTime = 30.0f;  // frame units

    // Hidden, no slots until the first Show. `owner` is not owned.
    explicit QuickWeaponMenu(QuickWeaponMenuDelegate* owner);
    // Deletes the slots (last first), the list with its store, the empty weapon and the pop-ups.
    ~QuickWeaponMenu() override;
    QuickWeaponMenu(QuickWeaponMenu const&) = delete;
    QuickWeaponMenu& operator=(QuickWeaponMenu const&) = delete;

    // Reads the saved counts and loadout afresh, rebuilds the slots and fades in.
    void Show() override;
    // Fades out. An open menu whose changes are not saved yet saves them first.
    void Hide() override;
    // Rebuilds the slots from the saved loadout with the list's weapons.
    void InitListPosition();
    // `_equipWeapons` from the slots, `_weapons` from the list's counts (unless unlimited),
    // then the save file.
    void ApplyChange();
    // Whether the practice mode's unlimited weapons are on; on, every weapon of the list
    // counts as unlimited until the next Show after it is off.
    void SetUnlimited(bool on) override;

    // Only while shown and not fading: the coin bag's free button, the list, the slots (last
    // first); a touch-down nothing took closes the menu.
    void Update(GameInput* input) override;
    // Only while shown, in the menu view: the slots, the list, the cost pop-ups, the coins.
    void Draw(GameGraphic* graphic) override;

    void DidBuyWeapon(QuickWeaponSlot* slot) override;
    void DidRemoveWeapon(QuickWeaponSlot* slot) override;
    void ShowWeaponList(QuickWeaponSlot* slot) override;
    void DidEquipWeapon(WeaponItem* item) override;
    void DidFinishAction(int actionId) override;
    using ActionItemDelegate::ActionStateChange;

    // Open, or fading in: what the main screen may close.
    bool IsOpen() const override { return shown && closeTweenId == 0; }
    bool IsShown() const override { return shown; }

    QuickWeaponMenuDelegate* delegate = nullptr;  // not owned
    std::unique_ptr<GameActionManager> actionManager;  // runs while paused
    std::vector<std::unique_ptr<QuickWeaponSlot>> slots;  // left to right
    std::unique_ptr<QuickWeaponList> list;
    std::unique_ptr<WeaponItem> emptyItem;  // what an empty slot copies
    QuickWeaponSlot* editedSlot = nullptr;        // not owned; the slot that opened the list
    std::unique_ptr<ScoreEffect> scoreEffect;  // the cost pop-ups
    float opacity = 0.0f;
    int openTweenId = 0;
    int closeTweenId = 0;
    bool shown = false;
    float slotSize = kSlotSize;
    bool unlimited = false;
    // The changes since Show are in the save file.
    bool changesSaved = true;
};
