// The settings and the gem menu as the main screen opens and closes them, and what their
// controls change: zoom, sound and music, the mode's power-ups, the pause around the menu.

#include "app/data/GameSoundManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameSlider.h"
#include "fighters/physics/PhysicWorld.h"
#include "scene/BattleScene.h"
#include "tests/screens/menu_screen.h"
#include "screens/settings/RateView.h"
#include "screens/settings/SettingMenu.h"
#include "screens/wallets/GemMenu.h"
#include "widgets/GemBag.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::JavaSideSettings;

class ScreenMenus : public menu_screen_test::MenuScreenScene {
protected:
    // Switches to a mode made as the fields of the screen say, and lets it start.
    void Rebuild(ProcessMode mode)
    {
        screen->SwitchGame(mode);
        AdsFrame();
    }
};

TEST_F(ScreenMenus, TheZoomSliderStartsAtTheModesZoomAndChangesTheView)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    SettingMenu* settings = screen->GetSettingMenu();
    screen->SettingAction(nullptr);
    // Coming down from one screen height above.
    EXPECT_TRUE(settings->shown);
    EXPECT_NEAR(settings->slideOffset.y, -WORLD_HEIGHT, 1e-4f);
    EXPECT_NEAR(settings->zoomSlider->value, 1.1f, 1e-5f) << "the saved zoom, through the mode";
    EXPECT_FALSE(settings->zoomFixed);
    AdsFrames(31);
    EXPECT_NEAR(settings->slideOffset.y, 0.0f, 1e-4f);
    // A press on the track's left quarter: 0.8 + 9 steps of 0.02.
    TapAt(b2Vec2(-8.0f, 9.0f));
    EXPECT_NEAR(context->setting->zoom, 0.98f, 1e-5f);
    EXPECT_NEAR(screen->GetScene()->zoom, 0.98f, 1e-5f);
    ASSERT_EQ(modes->log.zooms.size(), 1u);
    EXPECT_NEAR(modes->log.zooms[0], 0.98f, 1e-5f);
    // Done saves; opened by neither title menu nor action bar, it only saves.
    TapAt(b2Vec2(0.0f, -15.0f));
    EXPECT_NEAR(SavedFile().zoom, 0.98f, 1e-5f);

    modes->fixedZoom = true;
    Rebuild(PROCESS_SHOOTING);
    screen->SettingAction(nullptr);
    EXPECT_TRUE(settings->zoomFixed);
}

TEST_F(ScreenMenus, SoundAndMusicSwitchAtOnceAndAreSavedOnDone)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    GameSoundManager* sounds = context->soundManager;
    screen->SettingAction(nullptr);
    AdsFrames(31);
    TapAt(b2Vec2(-6.0f, 18.0f));
    TapAt(b2Vec2(6.0f, 18.0f));
    EXPECT_FALSE(context->setting->soundOn);
    EXPECT_FALSE(context->setting->musicOn);
    EXPECT_FALSE(sounds->soundOn);
    EXPECT_FALSE(sounds->musicOn);
    EXPECT_TRUE(SavedFile().soundOn) << "not saved before Done";
    EXPECT_TRUE(SavedFile().musicOn);
    TapAt(b2Vec2(0.0f, -15.0f));
    EXPECT_FALSE(SavedFile().soundOn);
    EXPECT_FALSE(SavedFile().musicOn);
}

TEST_F(ScreenMenus, TheRateButtonRecordsARatingAndOpensTheStore)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    screen->SettingAction(nullptr);
    AdsFrames(31);
    TapAt(b2Vec2(-10.0f, -2.0f));
    EXPECT_EQ(SavedFile().rateCode, RateView::kRated);
    EXPECT_EQ(CountOf("rate"), 1);
}

TEST_F(ScreenMenus, TheRateViewTakesTouchesBeforeTheSettings)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    screen->SettingAction(nullptr);
    AdsFrames(31);
    context->notification->PostNotification(NOTIFICATION_RATE_REQUEST, nullptr);
    TapAt(b2Vec2(-6.0f, 18.0f));
    EXPECT_TRUE(context->setting->soundOn) << "the sound switch under the view heard nothing";
}

TEST_F(ScreenMenus, TheGemMenuPausesTheFightAndUsesAChosenGem)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    modes->gems = {{GEM_HEALTH_POTION, 5}, {GEM_MANA_POTION, 3}};
    Rebuild(PROCESS_WAVES);
    GemMenu* gems = screen->GetGemMenu();
    screen->GemMenuAction();
    EXPECT_TRUE(gems->visible);
    EXPECT_TRUE(context->paused);
    EXPECT_FALSE(screen->GetPhysics()->enabled);
    AdsFrames(31);
    // The first card, 5 of the 50 gems.
    const b2Vec2 card = gems->shown[0]->frame->position;
    TapAt(card);
    EXPECT_EQ(modes->log.gemsUsed, std::vector<int>{GEM_HEALTH_POTION});
    EXPECT_EQ(context->setting->gem, 45);
    EXPECT_EQ(SavedFile().gem, 45);
    EXPECT_NE(gems->hideTween, 0) << "the menu goes";
    AdsFrames(31);
    EXPECT_FALSE(gems->visible);
    // The game goes on a second after the menu closed.
    AdsFrames(31);
    EXPECT_FALSE(context->paused);

    // A tap beside the cards closes the menu without a gem.
    screen->GemMenuAction();
    AdsFrames(31);
    TapAt(b2Vec2(35.0f, -25.0f));
    EXPECT_NE(gems->hideTween, 0);
    EXPECT_EQ(modes->log.gemsUsed.size(), 1u);
    // Closing while it already goes does nothing more.
    screen->ResumeGemAction();
    AdsFrames(70);
    EXPECT_FALSE(context->paused);
}

TEST_F(ScreenMenus, TheLanLobbyIsNotPausedByTheGemMenu)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    Rebuild(PROCESS_LAN);
    screen->GemMenuAction();
    EXPECT_TRUE(screen->GetGemMenu()->visible);
    EXPECT_FALSE(context->paused);
}

}  // namespace
