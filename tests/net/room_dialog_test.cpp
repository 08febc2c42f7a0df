// The room creation dialog on the HUD test scene (screen space is world space there): its
// fades, its mode icons and sliders, what it reports, and the touches it keeps from the list.

#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameSlider.h"
#include "net/dialog/ServerModeDelegate.h"
#include "net/dialog/ServerModeSelection.h"
#include "tests/modes/hud_scene.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Keeps every call in order instead of acting on it, so a test can check both what was reported
// and how many times.
struct Owner : ServerModeDelegate {
    std::vector<std::pair<NetMode, std::vector<int>>> selected;
    int cancelled = 0;
    void DidSelectServerMode(NetMode mode, std::vector<int> settings) override
    {
        selected.emplace_back(mode, std::move(settings));
    }
    void DidCacelServerMode() override { ++cancelled; }
};

class RoomDialog : public hud_test::HudScene {
protected:
    // The dialog gets the scene's shared input and may change it: a finger state it has set to 0
    // is a touch it has kept.
    void Step() { dialog.Update(GAME_CONTEXT->input); }
    void Open()
    {
        dialog.Open();
        // One frame more than the fade, because taps are ignored until it has ended.
        Frames(static_cast<int>(ServerModeSelection::kFadeTime) + 1, [this] { Step(); });
    }
    void TapOn(GameButton* button) { Tap(button->sprite->position, [this] { Step(); }); }
    // A touch on the track at the fraction t of its length, let go there.
    void Slide(GameSlider* slider, float t)
    {
        // The track's position is its centre, so t = 0 is the left end and t = 1 the right; a t
        // outside that range touches beyond the end.
        b2Vec2 const at = slider->track->position + b2Vec2((t - 0.5f) * slider->track->size.x, 0.0f);
        Tap(at, [this] { Step(); });
    }

    // Declared before the dialog, which holds a pointer to it: members are built in this order and
    // destroyed in reverse, so the owner outlives the dialog.
    Owner owner;
    ServerModeSelection dialog{&owner};
};

TEST_F(RoomDialog, OpensOnCoopWavesWithBothSettingsAtOneAfterAFadeWithoutInput)
{
    EXPECT_FALSE(dialog.visible);
    EXPECT_EQ(dialog.mode, NetModeCoopWave);
    EXPECT_EQ(ServerModeSelection::SettingOf(dialog.firstSlider), 1);
    EXPECT_EQ(ServerModeSelection::SettingOf(dialog.secondSlider), 1);
    EXPECT_STREQ(ServerModeSelection::SettingLabel(dialog.mode, 0), "Enemy Level");
    EXPECT_STREQ(ServerModeSelection::SettingLabel(dialog.mode, 1), "Player Level");

    dialog.Open();
    EXPECT_TRUE(dialog.visible);
    Frames(5, [this] { Step(); });
    // Five of 15 frames give about 0.33; the tolerance allows one frame either way.
    EXPECT_NEAR(dialog.opacity, 5.0f / 15.0f, 1.0f / 15.0f + 1e-4f);
    // While it fades, a tap on an icon does nothing and the touch goes on to the list.
    SetFinger(0, 1, dialog.versusIcon->sprite->position, dialog.versusIcon->sprite->position);
    // Stepped outside Frame, so that the finger's state can be read straight after the dialog has
    // seen it.
    Step();
    EXPECT_EQ(context->input->fingers[0].state, 1);
    Frame();
    Frames(12, [this] { Step(); });
    EXPECT_EQ(dialog.fadeIn, 0);
    EXPECT_FLOAT_EQ(dialog.opacity, 1.0f);
    // The tap made during the fade was dropped, not held back until the end.
    EXPECT_EQ(dialog.mode, NetModeCoopWave);
}

TEST_F(RoomDialog, ChoosingAModeResetsTheSettingsAndLabels)
{
    Open();
    Slide(dialog.firstSlider, 0.5f);
    Slide(dialog.secondSlider, 1.0f);
    EXPECT_GT(ServerModeSelection::SettingOf(dialog.firstSlider), 1);
    EXPECT_EQ(ServerModeSelection::SettingOf(dialog.secondSlider), 50);

    struct Case {
        GameButton* icon;
        NetMode mode;
        char const* first;
        char const* second;
    } const cases[] = {
        {dialog.versusIcon, NetModeVersus, "Health Level", "Strength Level"},
        {dialog.versusIcon, NetModeVersus, "Health Level", "Strength Level"},  // the chosen one again
        {dialog.extremeIcon, NetModeCoopExtreme, "Enemy Level", "Player Level"},
        {dialog.wavesIcon, NetModeCoopWave, "Enemy Level", "Player Level"},
    };
    for (Case const& c : cases) {
        // Moves the first slider off 1 before each tap (0.8 * 49 = 39.2, so level 40). Without
        // this, the second tap on the versus icon could not show that choosing the same mode again
        // resets too.
        Slide(dialog.firstSlider, 0.8f);
        TapOn(c.icon);
        EXPECT_EQ(dialog.mode, c.mode);
        EXPECT_EQ(ServerModeSelection::SettingOf(dialog.firstSlider), 1);
        EXPECT_EQ(ServerModeSelection::SettingOf(dialog.secondSlider), 1);
        EXPECT_STREQ(ServerModeSelection::SettingLabel(dialog.mode, 0), c.first);
        EXPECT_STREQ(ServerModeSelection::SettingLabel(dialog.mode, 1), c.second);
    }
}

TEST_F(RoomDialog, SlidersSnapToWholeValuesFromOneToFifty)
{
    Open();
    // The value is 1 + t * 49 rounded: 0.5 gives 24.5, which goes up to 25 and so 26; 2/49 gives
    // 3. Touches slightly past either end still count and are held to 1 or 50.
    struct Case {
        float t;
        int value;
    } const cases[] = {{0.0f, 1}, {1.0f, 50}, {0.5f, 26}, {-0.02f, 1}, {1.02f, 50}, {2.0f / 49.0f, 3}};
    for (Case const& c : cases) {
        Slide(dialog.secondSlider, c.t);
        EXPECT_EQ(ServerModeSelection::SettingOf(dialog.secondSlider), c.value) << c.t;
        // The knob stands on a whole step.
        float const steps = dialog.secondSlider->fraction * 49.0f;
        // The fraction itself must be snapped, not just the value read from it: level 26 is 25/49,
        // not the touched 0.5.
        EXPECT_NEAR(steps, static_cast<float>(c.value - 1), 1e-3f) << c.t;
    }
}

TEST_F(RoomDialog, ConfirmReportsTheChoiceAndStaysOpen)
{
    Open();
    TapOn(dialog.versusIcon);
    Slide(dialog.firstSlider, 1.0f);
    TapOn(dialog.confirmButton);
    ASSERT_EQ(owner.selected.size(), 1u);
    EXPECT_EQ(owner.selected[0].first, NetModeVersus);
    // The first slider's value comes first, then the second's, which was left at 1.
    EXPECT_EQ(owner.selected[0].second, (std::vector<int>{50, 1}));
    // Longer than a whole fade, so a fade begun by the confirmation would show here.
    Frames(20, [this] { Step(); });
    EXPECT_TRUE(dialog.visible);
    EXPECT_FLOAT_EQ(dialog.opacity, 1.0f);
    EXPECT_EQ(owner.cancelled, 0);
}

TEST_F(RoomDialog, CloseFadesOutAndAReopeningKeepsModeAndSettings)
{
    Open();
    TapOn(dialog.extremeIcon);
    Slide(dialog.secondSlider, 1.0f);
    TapOn(dialog.closeButton);
    // The owner hears of the cancel at the tap itself, while the dialog is still visible and only
    // starting to fade.
    EXPECT_EQ(owner.cancelled, 1);
    EXPECT_NE(dialog.fadeOut, 0);
    EXPECT_TRUE(dialog.visible);
    // A second tap while it fades is not taken.
    TapOn(dialog.closeButton);
    EXPECT_EQ(owner.cancelled, 1);
    Frames(16, [this] { Step(); });
    EXPECT_FALSE(dialog.visible);
    EXPECT_EQ(dialog.fadeOut, 0);
    EXPECT_TRUE(owner.selected.empty());

    // Only choosing an icon resets the sliders; opening does not, so the 50 set before closing is
    // still there.
    Open();
    EXPECT_EQ(dialog.mode, NetModeCoopExtreme);
    EXPECT_EQ(ServerModeSelection::SettingOf(dialog.secondSlider), 50);
}

TEST_F(RoomDialog, WhileOpenNoTouchReachesWhatLiesUnderIt)
{
    // Hidden: the touch is left for the list.
    SetFinger(0, 1, b2Vec2(0.0f, -27.0f), b2Vec2(0.0f, -27.0f));
    Step();
    EXPECT_EQ(context->input->fingers[0].state, 1);
    Frame();
    Open();
    for (b2Vec2 at : {b2Vec2(0.0f, -27.0f), b2Vec2(-35.0f, 20.0f), b2Vec2(30.0f, -10.0f)}) {
        SetFinger(0, 1, at, at);
        Step();
        // State 0 means the open dialog used up the touch, although none of these points makes it
        // report anything to the owner.
        EXPECT_EQ(context->input->fingers[0].state, 0);
        Frame();
    }
    EXPECT_TRUE(owner.selected.empty());
    EXPECT_EQ(owner.cancelled, 0);
}

}  // namespace
