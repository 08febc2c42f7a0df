#pragma once

#include "screens/CharacterInfoDelegate.h"
#include "screens/CharacterScreen.h"
#include "screens/WeaponMenu.h"

#include <functional>
#include <memory>

// How the main screen gets the character screen and the quick weapon menu, which live in the
// store above it: the game's top installs the makers once at start-up. Without them the main
// screen runs without either.
struct StoreScreens {
    std::function<std::unique_ptr<CharacterScreen>(CharacterInfoDelegate* owner)> makeCharacterScreen;
    std::function<std::unique_ptr<WeaponMenu>(QuickWeaponMenuDelegate* owner)> makeWeaponMenu;

    // The makers every main screen built from now on uses.
    static void Install(StoreScreens screens);
    static StoreScreens const& Installed();
};
