// The quick weapon menu over a fight: opening with the saved loadout, the weapon list for an
// empty slot, purchases, and the changes saved however the menu closes.

#include "store/QuickWeaponMenu.h"
#include "store/WeaponStore.h"
#include "tests/store/store_scene.h"
#include "world_plugins/hit/ScoreEffect.h"

#include <gtest/gtest.h>

namespace {

// The main screen's side: a close request fades the menu out.
class Screen : public QuickWeaponMenuDelegate {
public:
    void ResumeWeaponAction() override
    {
        // Counted before the check on the menu, so a request is recorded even when there is
        // nothing to hide.
        ++resumes;
        if (menu != nullptr && menu->IsOpen())
            menu->Hide();
    }
    QuickWeaponMenu* menu = nullptr;
    int resumes = 0;
};

class QuickMenu : public store_test::StoreScene {
protected:
    QuickMenu()
    {
        // The menu and the screen point at each other. The screen's pointer can only be set once
        // the menu exists, and until then ResumeWeaponAction just counts.
        menu = std::make_unique<QuickWeaponMenu>(&screen);
        screen.menu = menu.get();
    }
    void Step() { Frame([this] { menu->Update(context->input); }); }
    void TapAt(b2Vec2 p) { Tap(p, [this] { menu->Update(context->input); }); }
    void Open()
    {
        // Show starts the fade-in, and 31 updates are enough for its tween to finish, which an id
        // of 0 confirms. Taps in the tests then meet a fully open menu.
        menu->Show();
        Frames(31, [this] { Step(); });
        ASSERT_EQ(menu->openTweenId, 0);
    }
    // The item in the weapon list, which is a different object from the one a slot holds, so tests
    // compare the two to see that they agree.
    WeaponItem* Listed(int type) { return menu->list->store->FindItem(type); }
    std::vector<int> SlotTypes() const { return loadout::SlotTypes(menu->slots); }

    // Declared before the menu, so it is destroyed after it and the menu's delegate pointer never
    // outlives its target.
    Screen screen;
    std::unique_ptr<QuickWeaponMenu> menu;
};

TEST_F(QuickMenu, PicksAWeaponForAnEmptySlotAndSavesOnATouchBeside)
{
    Open();
    // The scene's new-player loadout: 15 is the glove, 24 the kunai and 0 an empty slot.
    ASSERT_EQ(SlotTypes(), (std::vector<int>{15, 24, 0}));
    EXPECT_EQ(menu->slots[0]->item->count, 30);
    EXPECT_NE(menu->slots[0]->item->addFrameSprite, nullptr);
    EXPECT_EQ(menu->slots[2]->item->addFrameSprite, nullptr);

    TapAt(menu->slots[2]->position);
    ASSERT_TRUE(menu->list->shown);
    // The list has its own, shorter fade, and 16 frames bring it to its end before a weapon is
    // tapped.
    Frames(16, [this] { Step(); });
    TapAt(At(Listed(ITEM_GLOVE)));
    EXPECT_EQ(SlotTypes(), (std::vector<int>{15, 24, 0})) << "the glove is equipped already";
    EXPECT_TRUE(menu->list->shown);
    TapAt(At(Listed(ITEM_CLAW)));
    EXPECT_EQ(SlotTypes(), (std::vector<int>{15, 24, 14}));
    EXPECT_TRUE(Listed(ITEM_CLAW)->equipped);
    EXPECT_NE(menu->list->closeTweenId, 0) << "the list fades out";
    Frames(16, [this] { Step(); });
    EXPECT_FALSE(menu->list->shown);

    // Beside the list's weapons a touch closes only the list.
    TapAt(menu->slots[2]->position + b2Vec2(0.0f, 0.0f));
    TapAt(menu->slots[1]->position + b2Vec2(0.0f, 0.0f));
    // Changes to the slots live in memory until the menu closes, so no file exists yet.
    EXPECT_FALSE(SaveFileExists());
    // Empty space: the menu saves and asks the screen to close it.
    menu->DidRemoveWeapon(menu->slots[1].get());
    TapAt(b2Vec2(30.0f, 0.0f));
    // The touch reaches the screen through the delegate, and the screen's Hide is what starts the
    // closing fade.
    EXPECT_EQ(screen.resumes, 1);
    EXPECT_NE(menu->closeTweenId, 0);
    Setting saved = Reloaded();
    // A removed weapon leaves 0 in its own place, and the claw stays in the third slot instead of
    // moving up.
    EXPECT_EQ(saved.equipWeapons, (std::vector<int>{15, 0, 14}));
    EXPECT_EQ(CountIn(saved.weapons, ITEM_GLOVE), 30);
    Frames(31, [this] { Step(); });
    EXPECT_FALSE(menu->shown);
}

TEST_F(QuickMenu, BuyingWithAndWithoutCoins)
{
    // A pack is ten kunai at 3 coins each, so 20 coins fall short of 30 and both the balance and
    // the count must stay as they were.
    setting()->coin = 20;
    Open();
    TapAt(menu->slots[1]->position);  // kunai: 3 coins each, 30 a pack
    EXPECT_EQ(setting()->coin, 20);
    EXPECT_EQ(menu->slots[1]->item->count, 30);
    EXPECT_TRUE(menu->scoreEffect->items.empty());
    EXPECT_TRUE(coins.IsSignalling()) << "the coin bag points at its free button";

    setting()->coin = 100;
    TapAt(menu->slots[1]->position);
    EXPECT_EQ(setting()->coin, 70);
    EXPECT_EQ(menu->slots[1]->item->count, 40);
    // A purchase made on a slot must also reach the list's own item, or the two would show
    // different counts.
    EXPECT_EQ(Listed(ITEM_KUNAI)->count, 40);
    ASSERT_EQ(menu->scoreEffect->items.size(), 1u);
    // The floating number is the change in the balance, so spending 30 coins shows as -30.
    EXPECT_EQ(menu->scoreEffect->items[0]->value, -30);
}

// However the open menu closes, what was bought is saved with the coins it cost.
enum class Close { Touch, Hide, HideWhileOpening };

struct CloseCase {
    const char* name;
    Close how;
};

TEST_F(QuickMenu, EveryWayOfClosingKeepsWhatWasBought)
{
    const CloseCase cases[] = {
        {"touch_on_empty_space", Close::Touch},
        {"closed_by_the_screen", Close::Hide},
        {"closed_by_the_screen_while_fading_in", Close::HideWhileOpening},
    };
    // All cases share one menu, so each pass must leave it closed for the next.
    for (CloseCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // Weapons are stored as type and count pairs, here 30 gloves. Writing this start to disk
        // each time means the later checks cannot pass on the previous case's file.
        setting()->weapons = {15, 30};
        setting()->equipWeapons = {15, 24, 0};
        setting()->coin = 100;
        ASSERT_TRUE(setting()->Save("setting.dat"));
        if (c.how == Close::HideWhileOpening) {
            menu->Show();
            // No frame runs between Show and this purchase, so the fade-in is still under way when
            // the screen hides the menu. The pack is bought directly instead of by a tap.
            loadout::BuyPack(*menu->slots[0], *menu->list->store, *menu->scoreEffect);
        } else {
            Open();
            TapAt(menu->slots[0]->position);
        }
        menu->DidRemoveWeapon(menu->slots[1].get());
        // The touch makes the menu call the screen itself, while the other two cases start from
        // the screen's side.
        if (c.how == Close::Touch)
            TapAt(b2Vec2(30.0f, 0.0f));
        else
            screen.ResumeWeaponAction();
        Frames(31, [this] { Step(); });
        EXPECT_FALSE(menu->shown);

        const Setting saved = Reloaded();
        // From 100 coins and 30 gloves, one pack leaves 100 - 30 = 70 coins and 30 + 10 = 40
        // gloves.
        EXPECT_EQ(saved.coin, 70);
        EXPECT_EQ(CountIn(saved.weapons, ITEM_GLOVE), 40);
        EXPECT_EQ(saved.equipWeapons, (std::vector<int>{15, 0, 0}));

        // Opened again, the menu shows what was saved.
        Open();
        EXPECT_EQ(menu->slots[0]->item->count, 40);
        screen.ResumeWeaponAction();
        Frames(31, [this] { Step(); });
    }
}

TEST_F(QuickMenu, UnlimitedWeaponsShowNoCountsAndAreNotSaved)
{
    // Seven differs from the usual 30, so a count restored from a default would be noticed.
    setting()->weapons = {15, 7};
    menu->SetUnlimited(true);
    Open();
    WeaponItem* gloves = menu->slots[0]->item.get();
    EXPECT_EQ(gloves->count, WeaponItem::kUnlimited);
    EXPECT_EQ(gloves->addFrameSprite, nullptr);
    const int coinsBefore = setting()->coin;
    TapAt(menu->slots[0]->position);
    EXPECT_EQ(setting()->coin, coinsBefore) << "nothing to buy";
    const auto drawn = DrawnBy([this](GameGraphic* g) { menu->Draw(g); });
    EXPECT_TRUE(Only(drawn, "game_images/info/free_coin").empty()) << "no coins shown";

    menu->DidRemoveWeapon(menu->slots[1].get());
    // Closing still saves the slots in this mode; only the counts are held back.
    TapAt(b2Vec2(30.0f, 0.0f));
    const Setting saved = Reloaded();
    EXPECT_EQ(saved.equipWeapons, (std::vector<int>{15, 0, 0}));
    EXPECT_EQ(CountIn(saved.weapons, ITEM_GLOVE), 7) << "the practice counts are never saved";

    // The mode is switched back while the menu fades out, and the next opening must read the real
    // count again.
    menu->SetUnlimited(false);
    Frames(31, [this] { Step(); });
    Open();
    EXPECT_EQ(menu->slots[0]->item->count, 7);
}

}  // namespace
