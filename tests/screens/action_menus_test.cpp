// The in-game action bar with its pause overlay, and the revenge choice: what each button asks
// of the screen, when they take no input, the next-button choreography, the slide, the avatar
// canvas and the row of lives.
#include "screens/MenuActionDelegate.h"
#include "screens/play/MainActionMenu.h"
#include "screens/play/RevengeMenu.h"

#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/factories/RagdollFactory.h"
#include "tests/support/OffscreenGameTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Writes down every request, by name.
struct Screen : MenuActionDelegate {
    // Holds the requests in the order they came. Tests compare the whole list, so a request sent
    // twice for one tap shows up as well as a missing one.
    std::vector<std::string> calls;
    void* lastSender = nullptr;
    void GameMenuAction() override { calls.push_back("menu"); }
    void RestartAction() override { calls.push_back("restart"); }
    void ResumeAction() override { calls.push_back("resume"); }
    void PauseAction() override { calls.push_back("pause"); }
    void GoNextAction() override { calls.push_back("next"); }
    void GiveUpAction() override { calls.push_back("give up"); }
    void RevengeAction() override { calls.push_back("revenge"); }
    void GemMenuAction() override { calls.push_back("gems"); }
    void WeaponMenuAction() override { calls.push_back("weapons"); }
    void SettingAction(void* sender) override
    {
        calls.push_back("settings");
        lastSender = sender;
    }
    void InfoAction(void* sender) override
    {
        calls.push_back("character");
        lastSender = sender;
    }
};

// Drives a menu by hand: input reaches it only through Touch and tweens move only in Tick, so a
// tap never uses up a tween frame.
class ActionMenus : public testsupport::OffscreenGameTest {
protected:
    // A press and a release at the menu-view point p, one Update each.
    template <class Menu>
    void Tap(Menu& menu, b2Vec2 p)
    {
        Touch(menu, p, 1);
        Touch(menu, p, 2);
    }

    template <class Menu>
    void Touch(Menu& menu, b2Vec2 p, int state)
    {
        Finger& f = context->input->fingers[0];
        // Ten pixels make a unit and the menu view has its origin in the middle, so p.x = -8 lies
        // 80 pixels left of the centre.
        f.x = p.x * 10.0f + kWidth / 2.0f;
        f.y = p.y * 10.0f + kHeight / 2.0f;
        f.state = state;
        menu.Update(context->input);
        // Cleared so that a later Update without a new touch does not see this press (1) or
        // release (2) again.
        f.state = 0;
    }

    // Runs n frames of tweens without an Update of the menu, so what changes here comes from the
    // tweens and their ends.
    static void Tick(int n)
    {
        for (int i = 0; i < n; ++i)
            GameActionManager::Process();
    }

    static b2Vec2 At(GameButton const* b) { return b->sprite->position; }

    // The bar shown with its buttons faded in and the overlay up, as after a pause.
    void ShowAll(MainActionMenu& menu)
    {
        menu.ShowPlayAction(false);
        menu.overlayAlpha = 1.0f;
        menu.gemShown = true;
        menu.nextButton->opacity = 1.0f;
    }

    // Kept in the fixture so that it outlives the menu each test makes on its stack with a pointer
    // to it.
    Screen screen;
};

TEST_F(ActionMenus, EachButtonAsksTheScreenForItsAction)
{
    MainActionMenu menu(&screen);
    ShowAll(menu);
    menu.tapToResume = false;
    struct Case {
        GameButton* button;
        char const* call;
    };
    // The next button lies over the pause button until it comes out, as after a won level.
    menu.ShowNextButton(true);
    // The move takes ten frames, and the menu ignores taps until it is over, so the loop must not
    // start earlier.
    Tick(11);
    for (Case const& c : {Case{menu.menuButton, "menu"}, Case{menu.replayButton, "restart"},
                          Case{menu.settingButton, "settings"}, Case{menu.avatarButton, "character"},
                          Case{menu.pauseButton, "pause"}, Case{menu.nextButton, "next"},
                          Case{menu.gemButton, "gems"}, Case{menu.weaponButton, "weapons"}}) {
        screen.calls.clear();
        Tap(menu, At(c.button));
        EXPECT_EQ(screen.calls, std::vector<std::string>{c.call}) << c.call;
    }
    EXPECT_EQ(screen.lastSender, &menu) << "the screen knows who opened the character screen";
    // The gem and weapon buttons answer a little outside their pictures too.
    screen.calls.clear();
    Tap(menu, At(menu.gemButton) + b2Vec2(2.5f, 0.0f));
    EXPECT_EQ(screen.calls, std::vector<std::string>{"gems"});
}

TEST_F(ActionMenus, TapsResumeOnceOutsideTheButtonsAndNeverWhileATweenRuns)
{
    MainActionMenu menu(&screen);
    ShowAll(menu);
    Tap(menu, b2Vec2(-8.0f, 8.0f));
    EXPECT_EQ(screen.calls, std::vector<std::string>{"resume"});
    screen.calls.clear();
    Tap(menu, At(menu.replayButton));
    EXPECT_EQ(screen.calls, std::vector<std::string>{"restart"}) << "a press on a button does not also resume";

    // Any running tween of the menu keeps it from taking input.
    screen.calls.clear();
    // The tween takes overlayAlpha from 1 to 0 in 30 frames and reports to the menu. Its id is
    // kept in fadeOutId, which is expected back at 0 once the fade ends.
    menu.fadeOutId = menu.actionManager->AddAction(menu.overlayAlpha, ActionItemDef{0, 1.0f, 0.0f, {}, {}, 30.0f},
                                                   &menu);
    // Off, so that its return to true below can come only from the end of the fade. The tap on the
    // pause button, which does not depend on it, shows that the running tween holds back input.
    menu.tapToResume = false;
    Tap(menu, b2Vec2(-8.0f, 8.0f));
    Tap(menu, At(menu.pauseButton));
    EXPECT_TRUE(screen.calls.empty());
    Tick(31);
    EXPECT_EQ(menu.fadeOutId, 0);
    EXPECT_TRUE(menu.tapToResume) << "the end of the fade-out allows tap to resume again";
    EXPECT_LT(menu.overlayAlpha, 1e-5f);
    // tapToResume is on again, but the overlay's alpha is 0: a resume needs both.
    Tap(menu, b2Vec2(-8.0f, 8.0f));
    EXPECT_TRUE(screen.calls.empty()) << "no overlay, no tap to resume";
    Tap(menu, At(menu.pauseButton));
    EXPECT_EQ(screen.calls, std::vector<std::string>{"pause"});
}

TEST_F(ActionMenus, HiddenButtonsIgnoreTouches)
{
    MainActionMenu menu(&screen);
    // Set by hand so that a hidden menu is not the reason the taps are ignored; the buttons' own
    // opacity is.
    menu.shown = true;
    // The bar's buttons start invisible.
    for (GameButton* b : {menu.pauseButton, menu.gemButton, menu.weaponButton})
        Tap(menu, At(b));
    EXPECT_TRUE(screen.calls.empty());
    menu.ShowPlayAction(false);
    menu.weaponShown = false;
    menu.gemShown = false;
    Tap(menu, At(menu.weaponButton));
    Tap(menu, At(menu.gemButton));
    EXPECT_TRUE(screen.calls.empty()) << "switched off for the mode, whatever their opacity";
    menu.HidePlayAction(false);
    EXPECT_FALSE(menu.shown);
    // HidePlayAction has cleared shown. With it set again the menu is open to input, and the pause
    // button must refuse the tap by itself.
    menu.shown = true;
    Tap(menu, At(menu.pauseButton));
    EXPECT_TRUE(screen.calls.empty());
}

TEST_F(ActionMenus, NextButtonPushesThePauseButtonAsideAndTheSideButtonsRideAlong)
{
    MainActionMenu menu(&screen);
    const b2Vec2 pause = At(menu.pauseButton);
    // The gem button's offset is measured from the next button and the weapon button's from the
    // pause button, the two they follow in the checks below.
    const b2Vec2 gemOffset = menu.gemButtonOffset;
    const b2Vec2 weaponOffset = menu.weaponButtonOffset;
    EXPECT_NEAR(gemOffset.x, 6.75f, 1e-5f);
    EXPECT_NEAR(gemOffset.y, -0.25f, 1e-5f);
    EXPECT_NEAR(weaponOffset.x, -6.75f, 1e-5f);
    menu.ShowNextButton(true);
    Tick(5);
    // Compares the two buttons with each other, so it holds for any easing as long as both tweens
    // run in step.
    EXPECT_NEAR(At(menu.pauseButton).x, -At(menu.nextButton).x, 1e-5f) << "halfway, mirrored";
    // Asked again while running: the new pair starts from where the old one stood.
    menu.ShowNextButton(true);
    Tick(11);
    EXPECT_EQ(menu.nextTweenId, 0);
    EXPECT_NEAR(At(menu.nextButton).x, 4.0f, 1e-4f);
    EXPECT_NEAR(menu.nextButton->opacity, 1.0f, 1e-4f);
    EXPECT_NEAR(At(menu.pauseButton).x, -4.0f, 1e-4f);
    EXPECT_NEAR(At(menu.pauseButton).y, pause.y, 1e-5f);
    // With the pair at 4 and -4, the gem button ends at x = 4 + 6.75 = 10.75 and the weapon button
    // at -4 - 6.75 = -10.75.
    const b2Vec2 gem = At(menu.gemButton) - At(menu.nextButton);
    const b2Vec2 weapon = At(menu.weaponButton) - At(menu.pauseButton);
    EXPECT_NEAR(gem.x, gemOffset.x, 1e-4f);
    EXPECT_NEAR(weapon.x, weaponOffset.x, 1e-4f);
    menu.HideNextButton(true);
    Tick(11);
    EXPECT_NEAR(At(menu.nextButton).x, 0.0f, 1e-4f);
    EXPECT_NEAR(At(menu.pauseButton).x, 0.0f, 1e-4f);
    EXPECT_NEAR(menu.nextButton->opacity, 0.0f, 1e-4f);
}

// The target of the slide decides: an offset other than zero hides the menu, zero shows it. With a
// tween, hiding waits for the end at frame 30; without one it happens at once.
TEST_F(ActionMenus, ASlideAwayHidesTheMenuAtItsEndAndASlideBackKeepsIt)
{
    MainActionMenu menu(&screen);
    menu.shown = true;
    menu.Slide(b2Vec2(0.0f, 30.0f), true);
    Tick(15);
    EXPECT_TRUE(menu.shown);
    Tick(16);
    EXPECT_FALSE(menu.shown);
    EXPECT_NEAR(menu.slideOffset.y, 30.0f, 1e-4f);
    menu.Slide(b2Vec2(0.0f, 0.0f), true);
    Tick(31);
    EXPECT_TRUE(menu.shown);
    EXPECT_NEAR(menu.slideOffset.Length(), 0.0f, 1e-4f);
    menu.Slide(b2Vec2(40.0f, 0.0f), false);
    EXPECT_FALSE(menu.shown);
    menu.Slide(b2Vec2(0.0f, 0.0f), false);
    EXPECT_TRUE(menu.shown);
}

TEST_F(ActionMenus, AvatarOfABuiltInHeadFillsTheStandardCanvasAndTheOverlayDraws)
{
    RagdollFactory factory(physics, nullptr);
    std::unique_ptr<Ragdoll> made = factory.CreateCharacter(b2Vec2(0.0f, 0.0f));
    Ragdoll* player = made.get();
    ASSERT_NE(player, nullptr);
    MainActionMenu menu(&screen);
    menu.UpdateAvatar(player);
    EXPECT_EQ(menu.avatarCanvas->pixelWidth, 150);
    EXPECT_EQ(menu.avatarCanvas->pixelHeight, 150);
    GameCustomImage* canvas = menu.avatarCanvas;
    menu.UpdateAvatar(player);
    EXPECT_EQ(menu.avatarCanvas, canvas) << "a canvas of the right size is reused";

    ShowAll(menu);
    menu.ShowNextButton(false);
    platform::Image shot;
    ASSERT_TRUE(Shoot("action_menu.png", shot, [&](GameGraphic* g) { menu.Draw(g); },
                      GameColor(0.55f, 0.75f, 0.95f, 1.0f)));
    testsupport::KeepShot(dir.Path(), "action_menu.png");
    // Judges by red and green alone. The background colour given to Shoot is about 140 red and 191
    // green in bytes, so plain background does not count.
    auto dark = [](const uint8_t* c) { return c[0] < 90 && c[1] < 90; };
    EXPECT_GT(CountPixels(shot, b2Vec2(-3, -3), b2Vec2(3, 3), dark), 50) << "the replay symbol";
    EXPECT_GT(CountPixels(shot, b2Vec2(12, -3), b2Vec2(18, 3), dark), 20) << "the avatar's head";
}

TEST_F(ActionMenus, RevengeChoiceWithItsRowOfLives)
{
    RevengeMenu menu(&screen);
    menu.shown = true;
    menu.menuAlpha = 1.0f;
    const b2Vec2 revenge = At(menu.revengeButton);
    menu.lifeCount = 1;
    // The row is centred on the revenge button in steps of 4: one icon lies at its x, three at x -
    // 4, x and x + 4.
    EXPECT_NEAR(menu.LifeIconCentre(0).x, revenge.x, 1e-5f);
    menu.lifeCount = 3;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(menu.LifeIconCentre(i).x, revenge.x + 4.0f * (i - 1), 1e-5f);
    // Icons are 3 units wide and keep the picture's proportions: a 100 x 80 picture would be 2.4
    // high, so its top would lie 1.2 above the centre.
    const float iconTop = menu.LifeIconCentre(0).y + menu.lifeSprite->naturalSize.y * 3.0f /
                                                         menu.lifeSprite->naturalSize.x / 2.0f;
    EXPECT_NEAR(iconTop, revenge.y - 6.0f - 1.0f, 1e-4f) << "one unit under the button";

    menu.lifeCount = 0;
    Tap(menu, At(menu.giveUpButton));
    Tap(menu, At(menu.revengeButton));
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"give up", "revenge"})) << "no lives, still working";

    screen.calls.clear();
    // Here the end of the fade-out hides the whole menu; the action bar's fade only takes its
    // overlay away and leaves the buttons working.
    menu.fadeOutId = menu.actionManager->AddAction(menu.menuAlpha, ActionItemDef{0, 1.0f, 0.0f, {}, {}, 30.0f}, &menu);
    Tap(menu, At(menu.giveUpButton));
    EXPECT_TRUE(screen.calls.empty()) << "no input while fading";
    Tick(31);
    EXPECT_FALSE(menu.shown);
    Tap(menu, At(menu.giveUpButton));
    EXPECT_TRUE(screen.calls.empty()) << "hidden after the fade-out";
}

}  // namespace
