/*
 * Registers factories with the screen classes, so that they create the main screen, the LAN game,
 * the character screen and the weapon menu through callbacks, then builds the application object.
 * CreateGameApplication wires first and constructs last, so the factories are in place before the
 * new AppDelegate exists.
 */
#include "game/GameWiring.h"

#include "app/AppDelegate.h"
#include "app/GameController.h"
#include "net/modes/MultiplayerGame.h"
#include "platform/Application.h"
#include "screens/ScreenMain.h"
#include "screens/StoreScreens.h"
#include "screens/title/GameModeMenu.h"
#include "store/CharacterInfo.h"
#include "store/QuickWeaponMenu.h"

#include <memory>

void WireGame()
{
    GameController::SetMainScreenMaker([] { return new ScreenMain(); });
    ScreenMain::SetLanProcessMaker([] { return new MultiplayerGame(); });
    GameModeMenu::SetLanPlayOpen(true);
    StoreScreens screens;
    screens.makeCharacterScreen = [](CharacterInfoDelegate* owner) -> std::unique_ptr<CharacterScreen> {
        return std::make_unique<CharacterInfo>(owner);
    };
    screens.makeWeaponMenu = [](QuickWeaponMenuDelegate* owner) -> std::unique_ptr<WeaponMenu> {
        return std::make_unique<QuickWeaponMenu>(owner);
    };
    StoreScreens::Install(std::move(screens));
}

platform::Application* platform::CreateGameApplication()
{
    WireGame();
    // Deleting null does nothing, so having no current application is fine here.
    delete platform::Application::Current();
    return new AppDelegate();
}
