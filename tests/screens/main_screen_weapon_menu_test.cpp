// The quick weapon menu on the main screen: it opens over a paused fight and, whichever way
// it closes (the player's touch beside it, a lost fight, a mode change), what was bought in it
// is saved with the coins it cost, and the fight goes on.

#include "app/GameContext.h"
#include "store/QuickWeaponMenu.h"
#include "tests/screens/screen_scene.h"
#include "widgets/CoinBag.h"

#include <gtest/gtest.h>

namespace {

class MainScreenWeaponMenu : public screentest::ScreenScene {
protected:
    MainScreenWeaponMenu() { COIN_BAG = &coins; }
    ~MainScreenWeaponMenu() override
    {
        screen.reset();
        COIN_BAG = nullptr;
    }

    void TapAt(b2Vec2 p)
    {
        SetFinger(0, 1, p, p);
        Frame();
        SetFinger(0, 2, p, p);
        Frame();
    }
    // A fight that is not the practice arena (whose weapons are free), the menu open in it.
    void OpenInAFight()
    {
        WriteSave([](Setting& s) {
            s.coin = 100;
            s.equipWeapons = {ITEM_GLOVE, ITEM_KUNAI, ITEM_NONE};
        });
        Start();
        screen->SwitchGame(PROCESS_STORY);
        Frame();
        screen->WeaponMenuAction();
        Frames(31);
    }
    static int Count(Setting const& s, int type)
    {
        for (std::size_t i = 0; i + 1 < s.weapons.size(); i += 2) {
            if (s.weapons[i] == type)
                return s.weapons[i + 1];
        }
        return -1;
    }

    CoinBag coins{nullptr};
};

enum class Close { Touch, LostFight, ModeChange };

struct CloseCase {
    const char* name;
    Close how;
};

TEST_F(MainScreenWeaponMenu, EveryWayOfClosingKeepsWhatWasBought)
{
    const CloseCase cases[] = {
        {"touch_beside_the_menu", Close::Touch},
        {"lost_fight", Close::LostFight},
        {"mode_change_to_practice", Close::ModeChange},
    };
    for (CloseCase const& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInAFight();
        auto* menu = static_cast<QuickWeaponMenu*>(screen->GetWeaponMenu());
        ASSERT_TRUE(menu->IsOpen());
        EXPECT_FALSE(menu->unlimited);
        EXPECT_TRUE(context->paused) << "the fight waits";
        TapAt(menu->slots[0]->position);  // ten gloves for 30 coins
        ASSERT_EQ(context->setting->coin, 70);
        menu->DidRemoveWeapon(menu->slots[1].get());

        switch (c.how) {
        case Close::Touch: TapAt(b2Vec2(30.0f, 0.0f)); break;
        case Close::LostFight: screen->GameLost(); break;
        case Close::ModeChange:
            screen->SwitchGame(PROCESS_PRACTICE);
            Frame();
            EXPECT_TRUE(menu->unlimited);
            break;
        }
        Frames(70);
        EXPECT_FALSE(menu->shown);
        EXPECT_FALSE(context->paused) << "the fight goes on";

        const Setting saved = SavedFile();
        EXPECT_EQ(saved.coin, 70);
        EXPECT_EQ(Count(saved, ITEM_GLOVE), 40);
        EXPECT_EQ(saved.equipWeapons, (std::vector<int>{ITEM_GLOVE, ITEM_NONE, ITEM_NONE}));
        screen.reset();
    }
}

TEST_F(MainScreenWeaponMenu, TheLanLobbyIsNotPausedAndClosingTwiceDoesNothing)
{
    OpenInAFight();
    screen->ResumeWeaponAction();
    const int closing = static_cast<QuickWeaponMenu*>(screen->GetWeaponMenu())->closeTweenId;
    screen->ResumeWeaponAction();
    EXPECT_EQ(static_cast<QuickWeaponMenu*>(screen->GetWeaponMenu())->closeTweenId, closing) << "already closing";
    Frames(70);

    screen->SwitchGame(PROCESS_LAN);
    Frame();
    screen->WeaponMenuAction();
    EXPECT_FALSE(context->paused);
    EXPECT_TRUE(static_cast<QuickWeaponMenu*>(screen->GetWeaponMenu())->shown);
}

}  // namespace
