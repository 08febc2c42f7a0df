// The menu host on its own, over a table of menus that note their calls: the frames go in the
// input order, the pictures in the drawing order, each menu is made once; and on the main
// screen, the character-screen host keeps its turn between the title menu and the settings.

#include "screen_scene.h"

#include "app/ui/GameInput.h"
#include "screens/MenuHost.h"
#include "screens/StoreScreens.h"
#include "screens/character/CharacterScreenHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class NotingMenu : public ScreenComponent {
public:
    NotingMenu(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void Init() override { log->push_back("init " + name); }
    void Update(GameInput* input) override
    {
        log->push_back("update " + name);
        handed = input;
    }
    void Draw(GameGraphic*) override { log->push_back("draw " + name); }

    GameInput* handed = nullptr;

private:
    std::string name;
    std::vector<std::string>* log;
};

TEST(MenuHost, FramesGoInTheInputOrderPicturesInTheDrawingOrderAndEachMenuIsMadeOnce)
{
    std::vector<std::string> log;
    MenuHost host;
    // "rate" and "bar" are in both lists, "only drawn" in the drawing order alone; a missing
    // menu is a null entry.
    NotingMenu rate("rate", &log);
    NotingMenu title("title", &log);
    NotingMenu bar("bar", &log);
    NotingMenu onlyDrawn("only drawn", &log);
    GameInput* routedHanded = nullptr;
    ScreenComponent* routed = host.Add(std::make_unique<MenuHost::Route>(
        [&](GameInput* input) {
            log.push_back("update routed");
            routedHanded = input;
        },
        nullptr));
    host.SetOrders({&rate, nullptr, &title, routed, &bar}, {&bar, &onlyDrawn, nullptr, routed, &rate});
    EXPECT_EQ(host.GetInputOrder().size(), 4u);
    EXPECT_EQ(host.GetDrawOrder().size(), 4u);

    host.Init();
    EXPECT_EQ(log, (std::vector<std::string>{"init rate", "init title", "init bar", "init only drawn"}));
    log.clear();
    // Every menu's frame reads the one record the host is handed, not the game's own.
    GameInput touches;
    host.Update(&touches);
    EXPECT_EQ(log, (std::vector<std::string>{"update rate", "update title", "update routed", "update bar"}));
    for (GameInput* handed : {rate.handed, title.handed, routedHanded, bar.handed})
        EXPECT_EQ(handed, &touches);
    EXPECT_EQ(onlyDrawn.handed, nullptr);
    log.clear();
    // The route without a picture draws nothing.
    host.Draw(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"draw bar", "draw only drawn", "draw rate"}));
}

class MenuHostOnScreen : public screentest::ScreenScene {};

TEST_F(MenuHostOnScreen, TheCharacterScreenTakesItsTurnAmongTheMenus)
{
    StartOnArena();
    MenuHost* host = screen->GetMenuHost();
    ASSERT_NE(host, nullptr);
    ScreenComponent* character = screen->GetCharacterHost();
    // After the rate request and the title menu read the touches; drawn over the action bar,
    // under the title menu. Nine menus each way; without the store's maker no quick weapon menu.
    const size_t menus = StoreScreens::Installed().makeWeaponMenu ? 9u : 8u;
    auto const& input = host->GetInputOrder();
    auto const& drawn = host->GetDrawOrder();
    ASSERT_EQ(input.size(), menus);
    ASSERT_EQ(drawn.size(), menus);
    EXPECT_EQ(input[2], character);
    EXPECT_EQ(drawn[1], character);
    // The rate request reads first and is drawn last; the action bar the other way round.
    EXPECT_EQ(input.front(), drawn.back());
    EXPECT_EQ(input.back(), drawn.front());
    Frames(3);
}

}  // namespace
