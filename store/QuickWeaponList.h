#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "widgets/WeaponItem.h"

#include <memory>
#include <vector>

class GameActionManager;
class GameGraphic;
class GameInput;
class WeaponStore;

// Told which weapon was picked from the quick weapon list.
class QuickWeaponListDelegate {
public:
    virtual ~QuickWeaponListDelegate() = default;
    // The weapon is already marked equipped.
    virtual void DidEquipWeapon(WeaponItem* item) = 0;
};

// The 23 weapons of the quick weapon menu, centred in the menu view, to fill an empty slot
// from. Its store is never shown: it only holds the weapons, their counts and equipped flags
// and reads and writes the save data. While shown it takes every touch-down.
class QuickWeaponList : public ActionItemDelegate, public WeaponItemDelegate {
public:
    static constexpr float kFadeTime = 15.0f;  // frame units

    // The store's weapons with the saved counts, centred at (0, -3). `owner` is not owned.
    explicit QuickWeaponList(QuickWeaponListDelegate* owner);
    // Deletes the store (with its weapons) and the tween manager.
    ~QuickWeaponList() override;
    QuickWeaponList(QuickWeaponList const&) = delete;
    QuickWeaponList& operator=(QuickWeaponList const&) = delete;

    // Fades in; nothing while a fade-in runs.
    void Show();
    // Fades out; nothing while a fade-out runs.
    void Hide();
    // A weapon not equipped is marked equipped, goes to the delegate and the list fades out.
    void DidSelectWeapon(WeaponItem* item) override;
    // Only while shown: the weapons take touches; a touch-down beside them fades the list out.
    void Update(GameInput* input);
    // Only while shown: equipped weapons dark.
    void Draw(GameGraphic* graphic);

    void DidFinishAction(int actionId) override;
    using ActionItemDelegate::ActionStateChange;

    QuickWeaponListDelegate* delegate = nullptr;  // not owned
    std::unique_ptr<GameActionManager> actionManager;  // runs while paused
    std::unique_ptr<WeaponStore> store;
    std::vector<WeaponItem*> items;               // the store's, in its order; not owned
    int openTweenId = 0;
    int closeTweenId = 0;
    bool shown = false;
    float opacity = 0.0f;
};
