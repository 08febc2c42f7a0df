// What the main screen does when its menus open and close the settings, the gem menu and the
// quick weapon menu: which menu moves where, when the fight is paused and goes on again, what
// the settings' controls change and when it reaches the save file, and which closing requests
// are ignored while a menu is still coming or already going.

#include "app/GameGlobals.h"
#include "app/data/Config.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/GameSlider.h"
#include "app/ui/LoadingIndicator.h"
#include "fighters/physics/PhysicWorld.h"
#include "scene/BattleScene.h"
#include "screens/LaunchChoice.h"
#include "tests/screens/menu_screen.h"
#include "screens/play/MainActionMenu.h"
#include "screens/play/PlayFlow.h"
#include "screens/settings/SettingMenu.h"
#include "screens/title/GameMenu.h"
#include "screens/wallets/GemMenu.h"
#include "store/QuickWeaponMenu.h"
#include "tests/support/OffscreenGameTest.h"
#include "world_plugins/hit/RDWPStopMotion.h"
#include "screens/wallets/AdsPacing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::JavaSideSettings;

// Tolerance for offsets, opacities and fade levels once a tween has run out. Values copied
// straight from a setting are compared with the tighter 1e-5 to 1e-7 instead.
constexpr float kEps = 1e-4f;
// Frame units a slide or fade of the menus takes, and a frame more.
constexpr int kSettle = 31;

// Drives the screen's menus by touches or by direct action calls, then reads the menus' state, the
// live setting and the save file. The accessors below ask `screen` afresh on every call, because
// the table tests destroy and rebuild the screen for each case; a menu pointer kept across
// `screen.reset()` would dangle.
class MenuActions : public menu_screen_test::MenuScreenScene {
protected:
    // Only the touch-down, as a tap beside a menu closes it.
    void TouchDownAt(b2Vec2 at)
    {
        // Phase 1 is the finger going down. No release follows, so a close seen after this call
        // was caused by the touch-down alone.
        SetFinger(0, 1, at, at);
        AdsFrame();
    }
    // Puts the screen into `mode` and runs one frame before a test looks at the result. Tests that
    // need `modes->gems` or `modes->fixedZoom` set them before calling this.
    void Rebuild(ProcessMode mode)
    {
        screen->SwitchGame(mode);
        AdsFrame();
    }
    // The fight paused under the pause overlay, as the pause button leaves it.
    void PauseOverlay()
    {
        // Passing false skips the animations, so the overlay is in its final state at once and no
        // tween of its own is left to blur what a test measures next. The assertion at the end
        // leaves only this helper when it fails, not the calling test.
        MainActionMenu* bar = Bar();
        screen->GetScene()->StartFilmCover(false);
        bar->HidePlayAction(false);
        bar->Slide(b2Vec2(0.0f, 0.0f), false);
        bar->overlayAlpha = 1.0f;
        bar->tapToResume = true;
        screen->GetPlayFlow()->PauseGame();
        ASSERT_TRUE(context->paused);
    }
    // The title menu on screen over the fight behind it, the action bar away.
    void TitleMenu()
    {
        // The bar is moved a whole world width to the left, so that only the title menu, at offset
        // zero, can be under a tap. The closing frame runs before `shown` is checked.
        Rebuild(PROCESS_DEMO);
        Bar()->HidePlayAction(false);
        Bar()->Slide(b2Vec2(-WORLD_WIDTH, 0.0f), false);
        Title()->Slide(b2Vec2(0.0f, 0.0f), false);
        AdsFrame();
        ASSERT_TRUE(Title()->shown);
    }
    // The menu's `slideOffset` is not added here, so a test taps a button only while its menu
    // rests at offset zero.
    static b2Vec2 At(GameButton const* button) { return button->sprite->position; }
    MainActionMenu* Bar() const { return screen->GetActionMenu(); }
    GameMenu* Title() const { return screen->GetGameMenu(); }
    SettingMenu* Settings() const { return screen->GetSettingMenu(); }
    // Checked beside `context->paused`, because a paused fight needs both the flag set and the
    // physics stopped.
    bool PhysicsRuns() const { return screen->GetPhysics()->enabled; }
};

// ---- Settings ----

TEST_F(MenuActions, SettingsFromTheTitleMenuSlideItDownAndBringItBack)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    TitleMenu();
    SettingMenu* settings = Settings();
    TapAt(At(Title()->settingButton));
    // The opener decides what Done does later: the title menu is brought back, the action bar goes
    // back into the fight, and for a sender that is neither the settings are only saved.
    ASSERT_EQ(settings->opener, Title()) << "the title menu's button opened them";
    AdsFrame();
    // Both on their way after the tap: the title menu down, the panel down from above.
    EXPECT_GT(Title()->slideOffset.y, 0.0f);
    // A positive `slideOffset.y` is further down. The title menu goes from 0 to WORLD_HEIGHT while
    // the panel comes from -WORLD_HEIGHT to 0.
    EXPECT_LT(settings->slideOffset.y, 0.0f);
    EXPECT_TRUE(settings->shown);
    // One frame of the slide has already run above, so 30 more make up the 31 of `kSettle`.
    AdsFrames(kSettle - 1);
    EXPECT_NEAR(Title()->slideOffset.y, WORLD_HEIGHT, kEps);
    EXPECT_FALSE(Title()->shown) << "out of view";
    EXPECT_NEAR(settings->slideOffset.y, 0.0f, kEps);
    EXPECT_FALSE(context->paused) << "the fight behind the title menu goes on";

    TapAt(b2Vec2(-6.0f, 18.0f));  // sound off
    TapAt(At(settings->doneButton));
    // The file is read before the closing slide gets its frames, so it is the tap on Done that
    // writes it and not the end of the animation.
    EXPECT_FALSE(SavedFile().soundOn) << "Done saves";
    AdsFrames(kSettle);
    EXPECT_TRUE(Title()->shown);
    EXPECT_NEAR(Title()->slideOffset.Length(), 0.0f, kEps);
    EXPECT_NEAR(Title()->menuAlpha, 1.0f, kEps);
    EXPECT_NEAR(settings->slideOffset.y, -WORLD_HEIGHT, kEps) << "gone up out of view";
    EXPECT_FALSE(settings->shown);
    EXPECT_FALSE(context->paused);
    EXPECT_FALSE(Bar()->shown) << "no pause button over the title menu";
}

TEST_F(MenuActions, SettingsFromThePauseOverlayCloseStraightIntoTheFight)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    Rebuild(PROCESS_WAVES);
    PauseOverlay();
    SettingMenu* settings = Settings();
    MainActionMenu* bar = Bar();
    TapAt(At(bar->settingButton));
    ASSERT_EQ(settings->opener, bar);
    AdsFrame();
    // A tween id is nonzero once its animation has been started, which shows the fade is under way
    // before the opacity has to have moved far.
    EXPECT_NE(bar->fadeOutId, 0) << "the overlay fades";
    EXPECT_GT(bar->slideOffset.y, 0.0f) << "and goes down";
    AdsFrames(kSettle - 1);
    EXPECT_NEAR(bar->overlayAlpha, 0.0f, kEps);
    EXPECT_NEAR(bar->slideOffset.y, WORLD_HEIGHT, kEps);
    EXPECT_FALSE(bar->shown);
    EXPECT_NEAR(settings->slideOffset.y, 0.0f, kEps);
    EXPECT_TRUE(context->paused) << "still paused while the settings show";
    // Level 1 is the full film over the fight and 0 is none. The settings keep the film the pause
    // overlay laid.
    EXPECT_NEAR(screen->GetScene()->FilmLevel(), 1.0f, kEps);

    TapAt(b2Vec2(6.0f, 18.0f));  // music off
    TapAt(At(settings->doneButton));
    EXPECT_FALSE(SavedFile().musicOn);
    // The panel fades where it is; the bar is back at once and its pause button fades in.
    EXPECT_NE(settings->fadeTweenId, 0);
    EXPECT_NEAR(settings->slideOffset.Length(), 0.0f, kEps);
    EXPECT_TRUE(bar->shown);
    EXPECT_NEAR(bar->slideOffset.Length(), 0.0f, kEps);
    EXPECT_NEAR(bar->overlayAlpha, 0.0f, kEps) << "without its overlay";
    EXPECT_NE(bar->playTweenId, 0);
    AdsFrames(kSettle);
    EXPECT_FALSE(settings->shown);
    EXPECT_NEAR(bar->pauseButton->opacity, 1.0f, kEps);
    EXPECT_NEAR(screen->GetScene()->FilmLevel(), 0.0f, kEps);
    // The fight goes on a second after Done.
    AdsFrames(20);
    // 31 and 20 frames make 51 since Done, still short of the 60 frames of a second.
    EXPECT_TRUE(context->paused);
    // Now 66 frames have passed, so the second is over and both the pause flag and the physics
    // must have changed back.
    AdsFrames(15);
    EXPECT_FALSE(context->paused);
    EXPECT_TRUE(PhysicsRuns());
}

TEST_F(MenuActions, AnotherSenderOnlyOpensTheSettingsAndDoneOnlySaves)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    Rebuild(PROCESS_WAVES);
    PauseOverlay();
    SettingMenu* settings = Settings();
    // Its address serves only as a sender that is neither the title menu nor the action bar.
    int stranger = 0;
    screen->SettingAction(&stranger);
    AdsFrames(kSettle);
    EXPECT_NEAR(settings->slideOffset.y, 0.0f, kEps);
    EXPECT_TRUE(Bar()->shown) << "the overlay stays";
    EXPECT_NEAR(Bar()->overlayAlpha, 1.0f, kEps);
    EXPECT_NEAR(Bar()->slideOffset.Length(), 0.0f, kEps);
    EXPECT_FALSE(Title()->shown);

    // Written straight into the live setting, past the slider. Finding it in the file therefore
    // proves that Done saves the setting as it stands.
    context->setting->zoom = 1.24f;
    screen->DoneSettingAction();
    EXPECT_NEAR(SavedFile().zoom, 1.24f, 1e-5f);
    // Longer than the 31 frames of a fade and the second before a resume, so a close or resume
    // started by mistake would have shown by now.
    AdsFrames(80);
    EXPECT_TRUE(settings->shown) << "nothing closes it";
    EXPECT_EQ(settings->fadeTweenId, 0);
    EXPECT_TRUE(context->paused) << "nor resumes the fight";
    EXPECT_NEAR(Bar()->overlayAlpha, 1.0f, kEps);
}

TEST_F(MenuActions, TheSettingsTakeTheModesZoomAndSpeedWhenTheyOpen)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    context->setting->zoom = 0.9f;
    context->setting->speed = 1.25f;
    // Only the zoom is fixed by the mode, so the two flags checked below must differ. The sliders
    // show the setting's values either way.
    modes->fixedZoom = true;
    Rebuild(PROCESS_SHOOTING);
    screen->SettingAction(nullptr);
    EXPECT_NEAR(Settings()->zoomSlider->value, 0.9f, 1e-5f);
    EXPECT_NEAR(Settings()->speedSlider->value, 1.25f, 1e-5f);
    EXPECT_TRUE(Settings()->zoomFixed);
    EXPECT_FALSE(Settings()->speedFixed);
}

// Each control takes effect at once, and the file has it only after Done.
TEST_F(MenuActions, EveryControlTakesEffectAtOnceAndIsSavedOnDone)
{
    // `change` calls the screen's action, `inEffect` checks the running game, and `changedIn` is
    // asked of the saved file twice: it must be false before Done and true after it.
    struct Case {
        const char* what;
        std::function<void(ScreenMain*)> change;
        std::function<void()> inEffect;
        std::function<bool(Setting const&)> changedIn;
    };
    const Case cases[] = {
        {"sound", [](ScreenMain* s) { s->SoundAction(); },
         [this] {
             // The sound and music cases each check the other switch as well, so an action that
             // turned both off would fail.
             EXPECT_FALSE(context->soundManager->soundOn);
             EXPECT_TRUE(context->soundManager->musicOn);
         },
         [](Setting const& s) { return !s.soundOn; }},
        {"music", [](ScreenMain* s) { s->MusicAction(); },
         [this] {
             EXPECT_FALSE(context->soundManager->musicOn);
             EXPECT_TRUE(context->soundManager->soundOn);
         },
         [](Setting const& s) { return !s.musicOn; }},
        {"zoom", [](ScreenMain* s) { s->ChangeZoomAction(1.3f); },
         [this] {
             EXPECT_NEAR(screen->GetScene()->zoom, 1.3f, 1e-5f);
             // The log must hold exactly one entry: the mode is told of the new zoom once, not
             // repeatedly.
             EXPECT_EQ(modes->log.zooms, std::vector<float>{1.3f});
         },
         [](Setting const& s) { return s.zoom > 1.29f && s.zoom < 1.31f; }},
        {"speed", [](ScreenMain* s) { s->ChangeSpeedAction(0.75f); },
         [this] {
             EXPECT_NEAR(WORLD_SPEED_RATIO, 0.75f, 1e-6f);
             EXPECT_NEAR(screen->GetPhysics()->speedFactor, 0.75f, 1e-6f);
             // The step shrinks with the speed: 0.75 / 60 is 0.0125 seconds of physics for each
             // step.
             EXPECT_NEAR(screen->GetPhysics()->stepTime, 0.75f / 60.0f, 1e-7f);
             EXPECT_EQ(modes->log.speeds, std::vector<float>{0.75f});
             EXPECT_NEAR(screen->GetResumeSpeed(), 0.75f, 1e-6f) << "slow motion eases back to it";
         },
         [](Setting const& s) { return s.speed > 0.74f && s.speed < 0.76f; }},
        {"shaking", [](ScreenMain* s) { s->StopMotionAction(); },
         [this] {
             EXPECT_FALSE(screen->GetStopMotion()->enabled);
             EXPECT_FALSE(screen->GetScene()->isShakingEnabled);
         },
         [](Setting const& s) { return !s.shakingEffect; }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the file of the case before, with its change already saved, would still be
        // there and could carry over. Each case has to begin with its control unchanged, since
        // several of the actions are toggles.
        platform::FileSystem::Remove(dir.Path() + "setting.dat");
        StartScreen(JavaSideSettings::Ads::Offline, false);
        Rebuild(PROCESS_WAVES);
        screen->SettingAction(nullptr);
        AdsFrames(kSettle);
        c.change(screen.get());
        // No frame runs between the change and this check, so the effect has to come from the
        // action itself.
        c.inEffect();
        EXPECT_FALSE(c.changedIn(SavedFile())) << "not in the file before Done";
        TapAt(At(Settings()->doneButton));
        EXPECT_TRUE(c.changedIn(SavedFile()));
        // The old screen goes before the next case starts its own. The lambdas that captured
        // `this` stay valid, because they reach the screen through the fixture's member.
        screen.reset();
    }
}

TEST_F(MenuActions, ShakingSwitchedBackOnAndTheHitStopsUnderWayEnd)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    RDWPStopMotion* stop = screen->GetStopMotion();
    // The action is a toggle: this call switches shaking off and the second one switches it on.
    // The plug-in, the scene and the setting each hold a flag of their own, and all three must
    // agree afterwards.
    screen->StopMotionAction();
    EXPECT_TRUE(stop->watchers.empty());
    screen->StopMotionAction();
    EXPECT_TRUE(stop->enabled);
    EXPECT_TRUE(screen->GetScene()->isShakingEnabled);
    EXPECT_TRUE(context->setting->shakingEffect);
}

TEST_F(MenuActions, TheBackgroundChoiceGoesToTheEntryOfTheSceneMap)
{
    // The entry is counted from map 4: map 4 writes entry 0 and map 7 writes entry 3. Map 1 lies
    // before the campaign and falls back to entry 0. Map 11 would be entry 7, past the end of a
    // list cut to three, so nothing is written and the list does not grow.
    struct Case {
        const char* what;
        int map;                  // the map the scene shows or loads
        size_t entries;           // the save's background list, cut to this length
        std::vector<int> expect;  // the list afterwards
    } const cases[] = {
        {"the fourth campaign map", 7, 8, {0, 1, 2, 6, 4, 5, 6, 7}},
        {"the first campaign map", 4, 8, {6, 1, 2, 3, 4, 5, 6, 7}},
        {"a map outside the campaign writes the first entry", 1, 8, {6, 1, 2, 3, 4, 5, 6, 7}},
        {"a damaged save without that entry is left alone", 11, 3, {0, 1, 2}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        StartScreen(JavaSideSettings::Ads::Offline, false);
        // Set directly, so the choice of entry is tested without loading the map.
        screen->GetScene()->nextMap = static_cast<SceneMapEnum>(c.map);
        // Each entry starts equal to its own index, so the 6 written to entry 0 or 3 stands out
        // and any other entry touched would show too.
        context->setting->backgrounds = {0, 1, 2, 3, 4, 5, 6, 7};
        context->setting->backgrounds.resize(c.entries);
        screen->ChangeBackgroundAction(6);
        EXPECT_EQ(context->setting->backgrounds, c.expect);
        EXPECT_EQ(SavedFile().backgrounds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "saved on Done only";
        screen.reset();
    }
}

// ---- Gems ----

TEST_F(MenuActions, TheGemMenuCoversThePausedFightAndAPaidGemClosesIt)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    // Each pair is a gem and its price. The save starts with 50 gems, so paying 5 leaves the 45
    // expected below.
    modes->gems = {{GEM_HEALTH_POTION, 5}};
    Rebuild(PROCESS_WAVES);
    Bar()->ShowPlayAction(false);
    GemMenu* gems = screen->GetGemMenu();
    screen->GemMenuAction();
    EXPECT_TRUE(gems->visible);
    // In this menu `shown` is the list of cards on offer and `visible` is the flag; in the other
    // menus `shown` is the flag.
    ASSERT_EQ(gems->shown.size(), 1u);
    EXPECT_TRUE(context->paused);
    EXPECT_FALSE(PhysicsRuns());
    EXPECT_NE(Bar()->playTweenId, 0) << "the pause button fades";
    // A tap beside the cards while the menu still comes is not taken for a close.
    TouchDownAt(b2Vec2(35.0f, -25.0f));
    EXPECT_EQ(gems->hideTween, 0);
    AdsFrames(kSettle);
    EXPECT_NEAR(Bar()->pauseButton->opacity, 0.0f, kEps);
    EXPECT_NEAR(screen->GetScene()->FilmLevel(), 1.0f, kEps);

    TapAt(gems->shown[0]->frame->position);
    EXPECT_EQ(modes->log.gemsUsed, std::vector<int>{GEM_HEALTH_POTION}) << "used at once";
    EXPECT_EQ(SavedFile().gem, 45);
    EXPECT_NE(gems->hideTween, 0);
    EXPECT_TRUE(Bar()->gemShown) << "the mode still offers gems";
    // A second close while it goes changes nothing.
    const int hiding = gems->hideTween;
    screen->ResumeGemAction();
    // A close that was taken again would start a new tween under another id. The same id means the
    // request was ignored and the fade was not restarted.
    EXPECT_EQ(gems->hideTween, hiding);
    AdsFrames(kSettle);
    EXPECT_FALSE(gems->visible);
    EXPECT_NEAR(Bar()->pauseButton->opacity, 1.0f, kEps);
    EXPECT_NEAR(screen->GetScene()->FilmLevel(), 0.0f, kEps);
    // With the wait above this makes 62 frames since the gem was taken, just past the 60 of a
    // second.
    AdsFrames(kSettle);
    EXPECT_FALSE(context->paused) << "a second after the menu closed";
}

TEST_F(MenuActions, AGemForAVideoIsUsedOnlyWhenTheRewardArrives)
{
    StartScreen(JavaSideSettings::Ads::Simulated);
    // A price of -1 marks a gem that is given for watching a video instead of being paid for.
    modes->gems = {{GEM_SNIPER, -1}};
    Rebuild(PROCESS_WAVES);
    GemMenu* gems = screen->GetGemMenu();
    screen->GemMenuAction();
    AdsFrames(kSettle);
    TapAt(gems->shown[0]->frame->position);
    // The tap only notes which reward is awaited. The menu stays open and the fight stays paused
    // until that reward arrives.
    EXPECT_EQ(screen->GetAds()->GetPendingReward(), AdsPacing::kRewardGem);
    EXPECT_TRUE(modes->log.gemsUsed.empty()) << "not before the video";
    EXPECT_TRUE(gems->visible);
    EXPECT_EQ(gems->hideTween, 0);
    EXPECT_EQ(SavedFile().gem, 50) << "no gems paid";
    Answer();  // loaded and shown
    Answer();  // watched
    AdsFrames(2);
    EXPECT_EQ(modes->log.gemsUsed, std::vector<int>{GEM_SNIPER});
    EXPECT_NE(gems->hideTween, 0) << "the menu closes with the reward";
    AdsFrames(70);
    EXPECT_FALSE(gems->visible);
    EXPECT_FALSE(context->paused);
}

TEST_F(MenuActions, TheLastGemTakenHidesTheGemButton)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    // A mode that offers nothing more once its last gem has been chosen.
    Rebuild(PROCESS_WAVES);
    // `modes->gems` is left empty here, so the button is switched on by hand. Otherwise it could
    // be hidden from the start and the last check would prove nothing.
    Bar()->gemShown = true;
    screen->GemMenuAction();
    AdsFrames(kSettle);
    // Called directly, since with no gem on offer there is no card to tap.
    screen->GemAction(GEM_LEVEL_UP, true);
    EXPECT_EQ(modes->log.gemsUsed, std::vector<int>{GEM_LEVEL_UP});
    EXPECT_FALSE(Bar()->gemShown);
}

TEST_F(MenuActions, ALostFightClosesTheGemMenu)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    modes->gems = {{GEM_HEALTH_POTION, 5}};
    Rebuild(PROCESS_LAN);
    screen->GemMenuAction();
    EXPECT_FALSE(context->paused) << "the LAN lobby cannot wait";
    AdsFrames(kSettle);
    // A lost fight closes the menu by itself, with no touch; the empty log at the end shows that
    // closing this way uses no gem.
    screen->GameLost();
    EXPECT_NE(screen->GetGemMenu()->hideTween, 0);
    AdsFrames(kSettle);
    EXPECT_FALSE(screen->GetGemMenu()->visible);
    EXPECT_TRUE(modes->log.gemsUsed.empty());
}

// ---- The quick weapon menu ----

TEST_F(MenuActions, TheWeaponMenuPausesUnderTheFilmAndClosingResumes)
{
    StartScreen(JavaSideSettings::Ads::Offline, false);
    Rebuild(PROCESS_WAVES);
    Bar()->ShowPlayAction(false);
    // The getter hands out a more general type. The cast is unchecked, so it relies on the screen
    // having built a `QuickWeaponMenu`.
    auto* weapons = static_cast<QuickWeaponMenu*>(screen->GetWeaponMenu());
    screen->WeaponMenuAction();
    EXPECT_TRUE(weapons->shown);
    EXPECT_TRUE(context->paused);
    EXPECT_FALSE(PhysicsRuns());
    // A touch beside it while it fades in is not a close.
    TouchDownAt(b2Vec2(30.0f, 0.0f));
    EXPECT_EQ(weapons->closeTweenId, 0);
    AdsFrames(kSettle);
    EXPECT_NEAR(Bar()->pauseButton->opacity, 0.0f, kEps);
    EXPECT_NEAR(screen->GetScene()->FilmLevel(), 1.0f, kEps);

    // The same touch that was ignored during the fade-in now closes the menu, so the only
    // difference is that the menu has finished coming.
    TouchDownAt(b2Vec2(30.0f, 0.0f));
    EXPECT_NE(weapons->closeTweenId, 0);
    EXPECT_NE(Bar()->playTweenId, 0) << "the pause button comes back";
    const int closing = weapons->closeTweenId;
    screen->ResumeWeaponAction();
    EXPECT_EQ(weapons->closeTweenId, closing) << "already closing";
    AdsFrames(kSettle);
    EXPECT_FALSE(weapons->shown);
    EXPECT_NEAR(Bar()->pauseButton->opacity, 1.0f, kEps);
    EXPECT_NEAR(screen->GetScene()->FilmLevel(), 0.0f, kEps);
    // 62 frames since the touch in all, enough for the second's wait before the fight goes on.
    AdsFrames(kSettle);
    EXPECT_FALSE(context->paused);
    EXPECT_TRUE(PhysicsRuns());
}

// ---- How it looks ----

// The settings opened from the pause overlay of a waves fight, drawn with real GL on SDL's
// offscreen driver: 400 x 300 pixels showing 100 x 75 world units. Set TAMBERK_TEST_SHOTS to a
// folder to keep the picture for a look.
class MenuActionsScreenshot : public testsupport::OffscreenGameTest {
protected:
    static constexpr float kPixelsPerUnit = 4.0f;
    // The screen is destroyed first, while the engine it draws with still stands. The launch
    // choice is a global and is put back to its default, or the next test in the same process
    // would start in this mode and map.
    void TearDown() override
    {
        screen.reset();
        LAUNCH_CHOICE = LaunchChoice();
        testsupport::OffscreenGameTest::TearDown();
    }
    // Runs the game loop without drawing. Input is cleared last, so a touch is seen by one update
    // and not again by the next.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            screen->Update();
            GameActionManager::Process();
            context->input->ResetInput();
        }
    }
    // The pixel at the menu-view point p.
    const uint8_t* At(const platform::Image& shot, b2Vec2 p) const
    {
        // World units become pixels from the image's centre, and y is turned over because rows
        // count downwards. The point (4, 3) gives px = 16 + 200 = 216 and py = 150 - 12 = 138.
        // Nothing is clamped, so `p` must lie inside the view, and the view must be centred on the
        // origin when the shot is taken.
        const int px = static_cast<int>(p.x * kPixelsPerUnit + kWidth * 0.5f);
        const int py = static_cast<int>(kHeight * 0.5f - p.y * kPixelsPerUnit);
        return shot.Data() + (static_cast<size_t>(py) * shot.Width() + px) * 4;
    }

    std::unique_ptr<ScreenMain> screen;
};

TEST_F(MenuActionsScreenshot, TheSettingsOverThePausedFight)
{
    // 400 / 4 and 300 / 4 give a world of 100 by 75 units. These globals and the camera's scale
    // must describe the same view, or the sampled pixels would miss the buttons. They are set
    // before the screen is built.
    WORLD_WIDTH = kWidth / kPixelsPerUnit;
    WORLD_HEIGHT = kHeight / kPixelsPerUnit;
    context->camera->baseScale = kPixelsPerUnit / 10.0f;
    context->camera->UpdateCamera();
    context->setting = new Setting();
    // A fixed seed, set before the screen exists, gives the same random fight behind the menu on
    // each run.
    std::srand(5);
    // The launch choice has to be in place before `StartScreen`, which takes the mode and map from
    // it.
    LAUNCH_CHOICE.mode = PROCESS_WAVES;
    LAUNCH_CHOICE.map = 6;
    screen = std::make_unique<ScreenMain>();
    screen->StartScreen();
    Ticks(90);
    // The pause overlay, as the pause button leaves it, and its settings button.
    MainActionMenu* bar = screen->GetActionMenu();
    screen->GetScene()->StartFilmCover(false);
    bar->HidePlayAction(false);
    bar->Slide(b2Vec2(0.0f, 0.0f), false);
    bar->overlayAlpha = 1.0f;
    screen->GetPlayFlow()->PauseGame();
    Ticks(2);
    // The bar is passed as the sender, which is what sends its overlay away; another sender would
    // leave it standing under the settings.
    screen->SettingAction(bar);
    // More than the 31 frames of a slide or fade, so the picture shows the menus at rest.
    Ticks(40);
    // These are fatal checks, because the pixels mean nothing if the menus are not in the expected
    // state.
    ASSERT_TRUE(context->paused);
    ASSERT_TRUE(screen->GetSettingMenu()->shown);
    ASSERT_FALSE(bar->shown);

    platform::Image shot;
    // `At` takes the origin as the centre of the image, so the view must be centred there.
    viewCentre.SetZero();
    ASSERT_TRUE(Shoot("settings_over_pause.png", shot, [&](GameGraphic* g) { screen->Draw(g); },
                      GameColor(0, 0, 0, 1)));
    testsupport::KeepShot(dir.Path(), "settings_over_pause.png");
    // Pixels are tested by ranges of red, green and blue (bytes 0, 1 and 2), so small differences
    // in blending between drivers do not fail the test.
    auto bluish = [](const uint8_t* c) { return c[2] > 170 && c[0] < 170 && c[1] < 170; };
    auto green = [](const uint8_t* c) { return c[1] > 140 && c[0] < 120 && c[2] < 120; };
    SettingMenu* settings = screen->GetSettingMenu();
    EXPECT_TRUE(bluish(At(shot, settings->soundButton->sprite->position))) << "the sound switch";
    // Sampled 3 units above the button's centre, which is 12 pixels higher in the image.
    EXPECT_TRUE(green(At(shot, settings->doneButton->sprite->position + b2Vec2(0.0f, 3.0f)))) << "done";
    // Nothing of the overlay's big replay button is left where it stood.
    EXPECT_FALSE(bluish(At(shot, b2Vec2(4.0f, 3.0f)))) << "the overlay has gone";
}

}  // namespace
