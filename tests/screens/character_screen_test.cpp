// The character screen on the main screen, driven through the input record as the frame loop
// reads it: opened from the title menu's avatar, a head, a costume and a body colour picked,
// Done pressed, the save file read back and the player in the new look; opened from the pause
// overlay it fades out in place. Neither the battle nor the mode is drawn while it covers the
// view, and the quick weapon menu's changes reach its loadout when that menu closes.

#include "screen_scene.h"

#include "app/graphics/GameCamera.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "modes/GameProcess.h"
#include "screens/ColorPalette.h"
#include "screens/title/GameMenu.h"
#include "screens/play/MainActionMenu.h"
#include "screens/MenuSupport.h"
#include "store/CharacterInfo.h"
#include "store/QuickWeaponMenu.h"
#include "screens/character/CharacterScreenHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A mode that counts its draws and refreshes.
class CountingMode : public GameProcess {
public:
    explicit CountingMode(int* draws, int* refreshes) : draws(draws), refreshes(refreshes) {}
    void Draw(GameGraphic*) override { ++*draws; }
    void Refresh() override { ++*refreshes; }

private:
    int* draws;
    int* refreshes;
};

// On the arena, in the fight behind the title menu, with counting modes.
class InfoScreen : public screentest::ArenaOnlyScreen {
public:
    int draws = 0;
    int refreshes = 0;

protected:
    ProcessMode FirstProcessMode() const override { return PROCESS_DEMO; }
    GameProcess* BuildProcess(ProcessMode) override { return new CountingMode(&draws, &refreshes); }
};

class CharacterOnScreen : public screentest::ScreenScene {
protected:
    void StartInfo()
    {
        WriteSave([](Setting& s) {
            s.level = 3;
            s.selectedSkin = 0;
            s.selectedClothes = 0;
            s.selectedBodyColor = 8;
        });
        info = new InfoScreen();
        screen.reset(info);
        screen->StartScreen();
        Frames(20);
    }
    CharacterInfo* Info() const { return static_cast<CharacterInfo*>(screen->GetCharacterHost()->GetScreen()); }

    InfoScreen* info = nullptr;
};

TEST_F(CharacterOnScreen, TheLookPickedOnTheCharacterScreenIsSavedAndWornByThePlayer)
{
    StartInfo();
    CharacterInfo* ci = Info();
    ASSERT_NE(ci, nullptr);
    Ragdoll* player = screen->GetPlayer();
    // The player wears the preview's saved look from the start.
    EXPECT_EQ(typeid(*player->skin->clothes), typeid(*ci->character->skin->clothes));

    GameMenu* title = screen->GetGameMenu();
    Tap(title->avatarButton->sprite->position);
    EXPECT_EQ(ci->opener, title);
    EXPECT_TRUE(ci->visible);
    EXPECT_TRUE(context->paused) << "the fight behind waits";
    Frames(31);
    ASSERT_TRUE(ci->CoversView());
    EXPECT_FALSE(title->shown) << "slid away to the left";

    // A head: open the strip, tap the head right of the middle, close the strip.
    Tap(ci->skinTrade->layout.showButton);
    Frames(31);
    ASSERT_TRUE(ci->skinTrade->open);
    Tap(b2Vec2(ci->skinTrade->layout.step, ci->skinTrade->layout.y));
    Frames(31);
    SkinItem* head = ci->skinTrade->selectedItem;
    ASSERT_NE(head->type, 0);
    Tap(b2Vec2(0.0f, -10.0f));
    Frames(31);
    EXPECT_FALSE(ci->skinTrade->open);

    // A costume, two to the right.
    Tap(ci->clothesTrade->layout.showButton);
    Frames(31);
    ASSERT_TRUE(ci->clothesTrade->open);
    Tap(b2Vec2(2.0f * ci->clothesTrade->layout.step, ci->clothesTrade->layout.y));
    Frames(31);
    ClothesItem* costume = ci->clothesTrade->selectedItem;
    ASSERT_NE(costume->type, 0);
    Tap(b2Vec2(0.0f, -10.0f));
    Frames(31);
    EXPECT_FALSE(ci->clothesTrade->open);

    // A body colour: the picker opens on the saved one; a tap on its top left cell picks 0.
    Tap(ci->bodyColorButton->sprite->position);
    Frames(31);
    ASSERT_TRUE(ci->colorPicker->shown);
    // The palette: 25 columns of 1.8 by 14 rows, 45 wide round (0, -7).
    Tap(b2Vec2(-22.5f + 0.9f, -7.0f + 7.0f * 1.8f - 0.9f));
    EXPECT_EQ(context->setting->selectedBodyColor, 0);
    Tap(b2Vec2(0.0f, 22.0f));
    Frames(31);
    EXPECT_FALSE(ci->colorPicker->shown);

    const int refreshes = info->refreshes;
    Tap(ci->doneButton->sprite->position);
    Frames(31);
    EXPECT_FALSE(ci->visible) << "slid off to the right";
    EXPECT_TRUE(title->shown) << "and the title menu is back";
    EXPECT_NEAR(title->slideOffset.x, 0.0f, 1e-4f);
    EXPECT_FALSE(context->paused);
    EXPECT_EQ(info->refreshes, refreshes + 1);

    Setting saved = SavedFile();
    EXPECT_EQ(saved.selectedSkin, head->type);
    EXPECT_EQ(saved.selectedClothes, costume->type);
    EXPECT_EQ(saved.selectedBodyColor, 0);

    RDSkin* look = player->skin.get();
    const GameColor picked = COLOR_PALETTE->GetColor(0);
    EXPECT_FLOAT_EQ(look->bodyColor.r, picked.r);
    EXPECT_FLOAT_EQ(look->bodyColor.g, picked.g);
    EXPECT_FLOAT_EQ(look->bodyColor.b, picked.b);
    EXPECT_EQ(typeid(*look->clothes), typeid(*ci->character->skin->clothes));
    EXPECT_NE(typeid(*look->clothes), typeid(RDClothes)) << "dressed";
    ASSERT_NE(look->skinSprite, nullptr);
    EXPECT_EQ(look->skinSprite->CurrentImage(), ci->character->skin->skinSprite->CurrentImage());
}

TEST_F(CharacterOnScreen, OpenedFromThePauseOverlayItFadesOutInPlaceAndTheBattleIsHiddenWhileItCovers)
{
    StartInfo();
    CharacterInfo* ci = Info();
    MainActionMenu* bar = screen->GetActionMenu();
    screen->InfoAction(bar);
    EXPECT_NE(bar->fadeOutId, 0) << "the overlay fades";
    Frame();
    const int during = info->draws;
    Frame();
    EXPECT_EQ(info->draws, during + 1) << "the battle shows through the slide";
    Frames(31);
    ASSERT_TRUE(ci->CoversView());
    const int covered = info->draws;
    Frames(5);
    EXPECT_EQ(info->draws, covered) << "nothing of the battle under the still screen";

    Tap(ci->doneButton->sprite->position);
    EXPECT_NE(ci->ownerFadeOutId, 0);
    EXPECT_NEAR(ci->slideOffset.x, 0.0f, 1e-4f) << "in place";
    EXPECT_TRUE(bar->shown);
    Frames(31);
    EXPECT_FALSE(ci->visible);
    EXPECT_EQ(ci->ownerFadeOutId, 0);
    EXPECT_GT(info->draws, covered);
}

TEST_F(CharacterOnScreen, ASenderThatIsNeitherMenuOpensTheScreenAndDoneOnlyCopiesTheLook)
{
    StartInfo();
    CharacterInfo* ci = Info();
    int other = 0;
    const b2Vec2 titleAt = screen->GetGameMenu()->slideOffset;
    screen->InfoAction(&other);
    Frames(31);
    EXPECT_TRUE(ci->CoversView());
    EXPECT_EQ(screen->GetGameMenu()->slideOffset.x, titleAt.x);
    ci->DidSelectColor(ci->faceColorButton.get(), COLOR_PALETTE->GetColor(40), 40);
    screen->GetCharacterHost()->DoneUpdateInfo();
    EXPECT_TRUE(ci->CoversView()) << "nothing moves it";
    EXPECT_FLOAT_EQ(screen->GetPlayer()->skin->faceColor.r, COLOR_PALETTE->GetColor(40).r);
}

TEST_F(CharacterOnScreen, ClosingTheQuickWeaponMenuBringsTheLoadoutAndTheBeltUpToDate)
{
    StartInfo();
    CharacterInfo* ci = Info();
    ASSERT_EQ(ci->rankSprite->CurrentImage()->name, std::string("game_images/achieve/achv_belt0"));
    EXPECT_TRUE(ci->weaponTrade->slots.empty()) << "made when the screen first slides in";
    screen->SwitchGame(PROCESS_PRACTICE);
    Frames(2);
    screen->WeaponMenuAction();
    Frames(20);
    // The first weapon taken out of the loadout in the menu, and a cycle won meanwhile.
    auto* menu = static_cast<QuickWeaponMenu*>(screen->GetWeaponMenu());
    ASSERT_TRUE(menu->IsOpen());
    ASSERT_FALSE(menu->slots.empty());
    const std::vector<int> before = context->setting->equipWeapons;
    ASSERT_NE(before.at(0), ITEM_NONE);
    menu->DidRemoveWeapon(menu->slots[0].get());
    std::vector<int> after = before;
    after[0] = ITEM_NONE;
    context->setting->storyModeScores.assign(40, 0);
    std::fill(context->setting->storyModeScores.begin(), context->setting->storyModeScores.begin() + 8, 2);
    screen->ResumeWeaponAction();
    EXPECT_EQ(ci->weaponTrade->EquippedTypes(), after);
    EXPECT_EQ(ci->rankSprite->CurrentImage()->name, std::string("game_images/achieve/achv_belt1"));
}

}  // namespace
