#pragma once

class GameGraphic;
class GameInput;

// The main screen's side of the quick weapon menu.
class QuickWeaponMenuDelegate {
public:
    virtual ~QuickWeaponMenuDelegate() = default;
    // The player closed the menu (its changes are saved): fade it out and go on fighting.
    virtual void ResumeWeaponAction() = 0;
};

// The quick weapon menu over a fight as the main screen drives it. The store builds it;
// StoreScreens hands it over.
class WeaponMenu {
public:
    virtual ~WeaponMenu() = default;

    // Fades in with the saved loadout and counts read afresh.
    virtual void Show() = 0;
    // Fades out, saving the changes made while open.
    virtual void Hide() = 0;
    // Open, or fading in: what the main screen may close.
    virtual bool IsOpen() const = 0;
    // On screen at all, fading in or out included: the HUD hides its own weapon row meanwhile.
    virtual bool IsShown() const = 0;
    // Whether the practice mode's unlimited weapons are on.
    virtual void SetUnlimited(bool on) = 0;
    // Once per frame, on the touches the main screen's input stage hands on (null: none).
    virtual void Update(GameInput* input) = 0;
    virtual void Draw(GameGraphic* graphic) = 0;
};
