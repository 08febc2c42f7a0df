// The settings panel on its own: its controls and what they ask of the main screen, the zoom
// slider's steps while dragged, the opening slide and the closing fade, the privacy button.

#include "app/GameNotification.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameSlider.h"
#include "tests/screens/menu_scene.h"
#include "screens/settings/SettingMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class SettingMenuTest : public menu_test::MenuScene {
protected:
    SettingMenuTest()
    {
        menu = std::make_unique<SettingMenu>(&screen);
        // Open and at rest, as at the end of the opening slide.
        menu->Slide(b2Vec2(0.0f, 0.0f), false);
    }
    void Step() { Frame([this] { menu->Update(context->input); }); }
    void TapAt(b2Vec2 at) { Tap(at, [this] { menu->Update(context->input); }); }
    // Finger 0 goes down at `from`, moves through `path` a frame each, and is let go.
    void Drag(b2Vec2 from, std::vector<b2Vec2> const& path)
    {
        SetFinger(0, 1, from, from);
        Step();
        b2Vec2 last = from;
        for (b2Vec2 p : path) {
            SetFinger(0, 0, p, last);
            Step();
            last = p;
        }
        SetFinger(0, 2, last, last);
        Step();
    }

    std::unique_ptr<SettingMenu> menu;
};

TEST_F(SettingMenuTest, EachControlAsksTheScreenForItsAction)
{
    struct Case {
        const char* what;
        b2Vec2 at;
        Calls heard;
    } const cases[] = {
        {"sound switch", {-6.0f, 18.0f}, {"sound"}},
        {"music switch", {6.0f, 18.0f}, {"music"}},
        {"rate button", {-10.0f, -2.0f}, {"rate"}},
        // The rate button's touch area reaches 18 units right over its caption.
        {"rate caption", {11.5f, -2.0f}, {"rate"}},
        {"beyond the caption", {12.5f, -2.0f}, {}},
        {"done", {0.0f, -15.0f}, {"done"}},
        {"empty panel", {25.0f, -20.0f}, {}},
        // The privacy button is not there before the Java side offers it.
        {"privacy corner", {28.0f, 25.0f}, {}},
    };
    for (Case const& c : cases) {
        screen.calls.clear();
        TapAt(c.at);
        EXPECT_EQ(screen.calls, c.heard) << c.what;
    }
    EXPECT_TRUE(BridgeCalls().empty());
}

TEST_F(SettingMenuTest, SwitchesStartAsSavedAndFlipTheirPicture)
{
    EXPECT_EQ(menu->soundButton->sprite->frameIndex, 1) << "sound is on";
    EXPECT_EQ(menu->musicButton->sprite->frameIndex, 0) << "music is off";
    EXPECT_EQ(menu->shakingCheckBox->sprite->frameIndex, 1) << "shaking is on";
    TapAt(b2Vec2(6.0f, 18.0f));
    EXPECT_EQ(menu->musicButton->sprite->frameIndex, 1);
    EXPECT_EQ(screen.calls, Calls{"music"});
}

TEST_F(SettingMenuTest, ZoomFollowsTheKnobInStepsOfTwoHundredths)
{
    // The track runs from x = -20 (0.8) to 20 (1.4) at y = 9; the saved zoom 1.1 is its middle.
    EXPECT_NEAR(menu->zoomSlider->value, 1.1f, 1e-5f);
    EXPECT_NEAR(menu->zoomSlider->knob->position.x, 0.0f, 1e-4f);
    struct Move {
        float x;
        float zoom;  // the value after the move
        bool heard;  // whether a new value was reported
    } const moves[] = {
        {4.0f, 1.16f, true},    // fraction 0.6: 18 steps of 1/30
        {4.5f, 1.16f, false},   // 0.6125 snaps to the same step
        {5.4f, 1.18f, true},    // 0.635 snaps to 19 steps
        {-19.0f, 0.82f, true},  // one step from the left end
        {-35.0f, 0.8f, true},   // beyond the end: kept on the track
        {40.0f, 1.4f, true},
    };
    SetFinger(0, 1, b2Vec2(0.0f, 9.0f), b2Vec2(0.0f, 9.0f));
    Step();
    // The press lands on the current value: nothing changed, nothing reported.
    EXPECT_TRUE(screen.calls.empty());
    b2Vec2 last(0.0f, 9.0f);
    std::vector<float> expected;
    for (Move const& s : moves) {
        const b2Vec2 p(s.x, 9.5f);
        SetFinger(0, 0, p, last);
        Step();
        last = p;
        EXPECT_NEAR(menu->zoomSlider->value, s.zoom, 1e-5f) << s.x;
        // The value is always 0.8 plus a whole number of steps.
        const float steps02 = (menu->zoomSlider->value - 0.8f) / 0.02f;
        EXPECT_NEAR(steps02, std::round(steps02), 1e-3f) << s.x;
        if (s.heard)
            expected.push_back(s.zoom);
    }
    ASSERT_EQ(screen.values.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(screen.calls[i], "zoom");
        EXPECT_NEAR(screen.values[i], expected[i], 1e-5f) << i;
    }
    // Letting go reports nothing more.
    SetFinger(0, 2, last, last);
    Step();
    EXPECT_EQ(screen.values.size(), expected.size());
}

TEST_F(SettingMenuTest, PressOnTheTrackMovesTheKnobThereAtOnce)
{
    Drag(b2Vec2(-8.0f, 9.0f), {});
    ASSERT_EQ(screen.calls, Calls{"zoom"});
    EXPECT_NEAR(screen.values[0], 0.98f, 1e-5f);
    EXPECT_NEAR(menu->zoomSlider->knob->position.x, -8.0f, 1e-4f);
}

TEST_F(SettingMenuTest, AFixedZoomGreysTheSliderAndKeepsItStill)
{
    menu->zoomFixed = true;
    Drag(b2Vec2(-10.0f, 9.0f), {b2Vec2(10.0f, 9.0f)});
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_NEAR(menu->zoomSlider->value, 1.1f, 1e-5f);
    TapAt(b2Vec2(-6.0f, 18.0f));
    EXPECT_EQ(screen.calls, Calls{"sound"});

    for (bool fixed : {false, true}) {
        menu->zoomFixed = fixed;
        const auto drawn = DrawnBy([this](GameGraphic* g) { menu->DrawMenu(g); });
        for (char const* name : {"game_images/slider/minus", "game_images/slider/plus",
                                 "game_images/slider/slider_bar", "game_images/slider/zoom_thumb"}) {
            const auto parts = Only(drawn, name);
            ASSERT_EQ(parts.size(), 1u) << name;
            EXPECT_NEAR(parts[0].r, fixed ? 0.5f : 1.0f, 0.01f) << name;
            EXPECT_NEAR(parts[0].a, fixed ? 0.5f : 1.0f, 0.01f) << name;
        }
        const auto minus = Only(drawn, "game_images/slider/minus");
        const auto plus = Only(drawn, "game_images/slider/plus");
        EXPECT_NEAR(minus[0].centre.x, -21.0f, 0.05f);
        EXPECT_NEAR(plus[0].centre.x, 21.0f, 0.05f);
        EXPECT_NEAR(plus[0].centre.y, 9.0f, 0.05f);
    }
}

TEST_F(SettingMenuTest, NoInputWhileThePanelSlidesOrFades)
{
    // Opening: from one screen height up, down into view over 30 frame units.
    menu->slideOffset.Set(0.0f, -60.0f);
    menu->shown = false;
    menu->menuAlpha = 0.0f;
    menu->Slide(b2Vec2(0.0f, 0.0f), true);
    EXPECT_TRUE(menu->shown);
    EXPECT_EQ(menu->menuAlpha, 1.0f);
    TapAt(b2Vec2(0.0f, -15.0f));
    EXPECT_TRUE(screen.calls.empty()) << "tapped while sliding in";
    Frames(30);
    EXPECT_EQ(menu->slideTweenId, 0);
    EXPECT_TRUE(menu->shown);
    EXPECT_NEAR(menu->slideOffset.y, 0.0f, 1e-4f);
    TapAt(b2Vec2(0.0f, -15.0f));
    EXPECT_EQ(screen.calls, Calls{"done"});

    // Closing from the action bar: the screen fades the panel on its manager.
    screen.calls.clear();
    ActionItemDef fade;
    fade.curve = 1;
    fade.power = 1;
    fade.startValue = 1.0f;
    fade.endValue = 0.0f;
    fade.duration = 30.0f;
    menu->fadeTweenId = menu->actionManager->AddAction(menu->menuAlpha, fade, menu.get());
    TapAt(b2Vec2(0.0f, -15.0f));
    EXPECT_TRUE(screen.calls.empty()) << "tapped while fading";
    Frames(30);
    EXPECT_FALSE(menu->shown);
    EXPECT_EQ(menu->fadeTweenId, 0);

    // Closing toward the title menu: slid back up, then hidden.
    menu->Slide(b2Vec2(0.0f, 0.0f), false);
    menu->Slide(b2Vec2(0.0f, -60.0f), true);
    Frames(31);
    EXPECT_FALSE(menu->shown);
    EXPECT_NEAR(menu->slideOffset.y, -60.0f, 1e-3f);
}

// A slide cut short by an instant move leaves no id behind that would keep the panel deaf.
TEST_F(SettingMenuTest, AnInstantMoveEndsTheSlideAndItsWait)
{
    menu->slideOffset.Set(0.0f, -60.0f);
    menu->Slide(b2Vec2(0.0f, 0.0f), true);
    Frames(5);
    ASSERT_NE(menu->slideTweenId, 0);
    menu->Slide(b2Vec2(0.0f, 0.0f), false);
    EXPECT_EQ(menu->slideTweenId, 0);
    TapAt(b2Vec2(0.0f, -15.0f));
    EXPECT_EQ(screen.calls, Calls{"done"});
    Frames(40);
    EXPECT_NEAR(menu->slideOffset.y, 0.0f, 1e-4f) << "the stopped slide moves it no more";
    EXPECT_TRUE(menu->shown);
}

TEST_F(SettingMenuTest, PrivacyButtonOnceTheJavaSideOffersIt)
{
    const b2Vec2 corner(28.0f, 25.0f);
    const auto labels = [this] { return Labels([this](GameGraphic* g) { menu->DrawMenu(g); }); };
    const size_t before = labels().size();
    context->notification->PostNotification(NATIVE_DID_PRIVACY_SETTING_AVAILABLE, nullptr);
    EXPECT_TRUE(menu->privacyAvailable);
    EXPECT_EQ(labels().size(), before + 1) << "the button's text is drawn";
    // The text button takes its text's width at its first draw; its height is 8.
    EXPECT_GT(menu->privacyButton->sprite->size.x, 5.0f);
    EXPECT_EQ(menu->privacyButton->sprite->size.y, 8.0f);
    TapAt(corner);
    EXPECT_EQ(BridgeCalls(), Calls{"requestReIDFA"});
    EXPECT_TRUE(screen.calls.empty());
}

}  // namespace
