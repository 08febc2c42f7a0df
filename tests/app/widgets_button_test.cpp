/*
 * Drives a GameButton with scripted finger input and checks what it reports, plays, draws and lets
 * through. The fixture sets up a 4 x 2 picture button at the origin and an owner that records each
 * callback in order. A test places the finger with Down, MoveTo, Hold or Up and then calls
 * ProcessInput; the button must process the press before the release, since a click needs both on
 * it. FingerState then reads 0 for a press the button has taken, 1 for one still open to others
 * and 2 for a release. Drawing tests skip the finger, set the fields directly and inspect the
 * recorded strips and labels.
 */
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameButtonDelegate.h"
#include "widgets_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using widgets_test::WidgetWorld;

// What a button told its owner, in order: "pressed", "released", "click".
class RecordingOwner : public GameButtonDelegate {
public:
    // The click is recorded before onClick runs, because that callback may delete the button. The
    // record lives in the owner and survives this.
    void ButtonClickEventHandler(void* button) override {
        heard.push_back("click");
        if (onClick) onClick(button);
    }
    void ButtonEventHandler(void*, int event) override {
        // An unexpected event code becomes "other", so it fails the list comparisons instead of
        // passing unnoticed.
        heard.push_back(event == 1 ? "pressed" : event == 2 ? "released" : "other");
    }
    std::vector<std::string> heard;
    std::function<void(void*)> onClick;
};

class ButtonTest : public WidgetWorld {
protected:
    ButtonTest() {
        // The null stands for a button with no label text, so only the picture is drawn until a
        // test writes a label.
        button = std::make_unique<GameButton>(Picture("game_images/mask"), nullptr, "comic_sans.ttf", 2.0f, &owner);
        // Replaces the picture's own size, which is only 0.8 units wide, with one that makes the
        // edge positions in the tests easy to work out.
        button->sprite->size.Set(4.0f, 2.0f);
    }
    // A whole tap: down, then up, in two frames.
    void Tap(b2Vec2 down, b2Vec2 up) {
        // ProcessInput has to run between the two finger steps; otherwise the button would meet a
        // release without having seen a press on itself.
        Down(down);
        button->ProcessInput(input);
        Up(up);
        button->ProcessInput(input);
    }
    // Declared before the button, so it is destroyed after it; the button keeps a pointer to this
    // owner.
    RecordingOwner owner;
    std::unique_ptr<GameButton> button;
};

// The four values after margin follow the order top, bottom, left, right. The anchor is a fraction
// of the size measured from the centre, so 0.5 is an edge, and the angle is in radians.
struct HitCase {
    const char* label;
    float margin, top, bottom, left, right;
    b2Vec2 anchor;
    float angle;
    b2Vec2 point;
    bool hit;
};

// GoogleTest finds this by argument-dependent lookup and shows the label as the parameter; without
// it the struct would be printed as raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.label; }

class ButtonHitTest : public ButtonTest, public ::testing::WithParamInterface<HitCase> {};

// The button is 4 x 2 units at (0, 0): x -2..2, y -1..1 before margins.
TEST_P(ButtonHitTest, HitRectangleGrowsByMarginsAndExtends) {
    const HitCase& c = GetParam();
    button->margin = c.margin;
    button->extendTop = c.top;
    button->extendBottom = c.bottom;
    button->extendLeft = c.left;
    button->extendRight = c.right;
    button->sprite->anchor = c.anchor;
    button->sprite->angle = c.angle;
    EXPECT_EQ(button->HitTest(c.point), c.hit) << c.label;

    // The same answer through a real press: a hit takes the touch and presses the button.
    Down(c.point);
    button->ProcessInput(input);
    EXPECT_EQ(button->pressed, c.hit) << c.label;
    // A miss has to leave the press at 1, so that a widget behind the button can still take it.
    EXPECT_EQ(FingerState(), c.hit ? 0 : 1) << c.label;
}

// A margin of 1 adds to both sides, 4 + 2 = 6 units, so 2.9 hits and 3.05 misses. An extend moves
// one edge alone: 2 on the right gives x -2..4. With the anchor at the right edge the widened 6
// units span -6..0; anchoring the plain 4 units and widening afterwards would give -5..1 and
// reverse both rows. A quarter turn swaps the half sizes, leaving x -1..1 and y -2..2.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ButtonHitTest,
    ::testing::Values(
        HitCase{"centre", 0, 0, 0, 0, 0, {0, 0}, 0, {0, 0}, true},
        HitCase{"just inside the right edge", 0, 0, 0, 0, 0, {0, 0}, 0, {1.99f, 0}, true},
        HitCase{"on the right edge is outside", 0, 0, 0, 0, 0, {0, 0}, 0, {2.0f, 0}, false},
        HitCase{"above the top edge", 0, 0, 0, 0, 0, {0, 0}, 0, {0, 1.01f}, false},
        HitCase{"margin widens to the right", 1, 0, 0, 0, 0, {0, 0}, 0, {2.9f, 0}, true},
        HitCase{"margin widens upward", 1, 0, 0, 0, 0, {0, 0}, 0, {0, 1.9f}, true},
        HitCase{"margin has its limit", 1, 0, 0, 0, 0, {0, 0}, 0, {3.05f, 0}, false},
        HitCase{"extend right reaches right", 0, 0, 0, 0, 2, {0, 0}, 0, {3.9f, 0}, true},
        HitCase{"extend right leaves the left side", 0, 0, 0, 0, 2, {0, 0}, 0, {-2.1f, 0}, false},
        HitCase{"extend left reaches left", 0, 0, 0, 2, 0, {0, 0}, 0, {-3.9f, 0}, true},
        HitCase{"extend left leaves the right side", 0, 0, 0, 2, 0, {0, 0}, 0, {2.1f, 0}, false},
        HitCase{"extend top reaches up", 0, 1, 0, 0, 0, {0, 0}, 0, {0, 1.9f}, true},
        HitCase{"extend top leaves the bottom", 0, 1, 0, 0, 0, {0, 0}, 0, {0, -1.1f}, false},
        HitCase{"extend bottom reaches down", 0, 0, 1, 0, 0, {0, 0}, 0, {0, -1.9f}, true},
        HitCase{"anchored at its top edge hangs below", 0, 0, 0, 0, 0, {0, 0.5f}, 0, {0, -1.9f}, true},
        HitCase{"anchored at its top edge is not above", 0, 0, 0, 0, 0, {0, 0.5f}, 0, {0, 0.1f}, false},
        // The anchor applies to the widened width: 6 units wide, centre at x = -3.
        HitCase{"anchor uses the widened size", 1, 0, 0, 0, 0, {0.5f, 0}, 0, {-5.9f, 0}, true},
        HitCase{"anchor uses the widened size, right end", 1, 0, 0, 0, 0, {0.5f, 0}, 0, {0.1f, 0}, false},
        HitCase{"turned a quarter stands upright", 0, 0, 0, 0, 0, {0, 0}, 1.5707963f, {0, 1.9f}, true},
        HitCase{"turned a quarter is narrow", 0, 0, 0, 0, 0, {0, 0}, 1.5707963f, {1.5f, 0}, false}));

TEST_F(ButtonTest, TapInsideReportsPressReleaseAndClickAndPlaysTheClick) {
    Down(b2Vec2(1, 0.5f));
    button->ProcessInput(input);
    EXPECT_EQ(FingerState(), 0) << "the press is swallowed";
    EXPECT_TRUE(button->pressed);
    EXPECT_EQ(button->state, GameButton::kStateHeld);
    EXPECT_EQ(owner.heard, (std::vector<std::string>{"pressed"}));
    const std::vector<std::string> sounds = PlayedSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0], "GameData/Sound/button.wav");

    // The finger stays down without a new press, so the button remains held and sends no second
    // "pressed".
    Hold();
    button->ProcessInput(input);
    EXPECT_EQ(button->state, GameButton::kStateHeld);

    Up(b2Vec2(1, 0.5f));
    button->ProcessInput(input);
    // The release is reported before the click, so an owner that resets something on release has
    // done so by the time the click arrives.
    EXPECT_EQ(owner.heard, (std::vector<std::string>{"pressed", "released", "click"}));
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(button->state, GameButton::kStateNormal);
    EXPECT_TRUE(button->toggled);
    // The list of sounds grows over the whole test, so a size of still 1 shows that neither the
    // release nor the click added one.
    EXPECT_EQ(PlayedSounds().size(), 1u) << "only the press sounds";
}

TEST_F(ButtonTest, SlidingOffAndReleasingOutsideIsNoClick) {
    Down(b2Vec2(0, 0));
    button->ProcessInput(input);
    MoveTo(b2Vec2(5, 0));
    button->ProcessInput(input);
    // state and pressed are separate: state follows whether the finger is over the button now,
    // pressed remembers that the touch began on it. That memory is what lets the finger slide back
    // in and hold the button again.
    EXPECT_EQ(button->state, GameButton::kStateNormal);
    EXPECT_TRUE(button->pressed);
    MoveTo(b2Vec2(1, 0));
    button->ProcessInput(input);
    EXPECT_EQ(button->state, GameButton::kStateHeld) << "sliding back in holds it again";
    MoveTo(b2Vec2(6, 0));
    button->ProcessInput(input);
    Up(b2Vec2(6, 0));
    button->ProcessInput(input);
    // A release outside sends neither "released" nor "click", so an owner cannot count on each
    // "pressed" being followed by a "released".
    EXPECT_EQ(owner.heard, (std::vector<std::string>{"pressed"}));
    EXPECT_FALSE(button->pressed);
    EXPECT_FALSE(button->toggled);
    EXPECT_EQ(FingerState(), 2) << "a release is never taken";
}

TEST_F(ButtonTest, ReleaseOnTheButtonWithoutAPressOnItIsNoClick) {
    Down(b2Vec2(10, 0));
    button->ProcessInput(input);
    EXPECT_EQ(FingerState(), 1) << "a press elsewhere stays for others";
    // Sliding onto the button with a touch that began elsewhere must not hold it, and the release
    // there must not click.
    MoveTo(b2Vec2(0, 0));
    button->ProcessInput(input);
    EXPECT_EQ(button->state, GameButton::kStateNormal);
    Up(b2Vec2(0, 0));
    button->ProcessInput(input);
    EXPECT_TRUE(owner.heard.empty());
    EXPECT_TRUE(PlayedSounds().empty());
}

TEST_F(ButtonTest, DisabledButtonSwallowsThePressSilently) {
    button->enabled = false;
    Tap(b2Vec2(0, 0), b2Vec2(0, 0));
    EXPECT_TRUE(owner.heard.empty());
    EXPECT_TRUE(PlayedSounds().empty());
    EXPECT_FALSE(button->toggled);
    // The tap above ended in a release, so a new press is needed to see whether a disabled button
    // takes it.
    Down(b2Vec2(0, 0));
    button->ProcessInput(input);
    EXPECT_EQ(FingerState(), 0) << "nothing behind a disabled button sees the press";
    EXPECT_FALSE(button->pressed);
}

TEST_F(ButtonTest, ButtonWithoutDelegateStillTogglesAndSounds) {
    // The toggle and the sound belong to the button itself and must not depend on having someone
    // to notify.
    button->delegate = nullptr;
    Tap(b2Vec2(0, 0), b2Vec2(0, 0));
    EXPECT_TRUE(button->toggled);
    EXPECT_EQ(PlayedSounds().size(), 1u);
}

TEST_F(ButtonTest, TwoFrameButtonSwitchesItsFrameOnEveryClick) {
    button->InitWithImage(Picture("game_images/mask"), Picture("game_images/round_corner"), &owner);
    // InitWithImage has put the size back to the picture's own, so the 4 x 2 area has to be set
    // again.
    button->sprite->size.Set(4.0f, 2.0f);
    std::vector<int> frames;
    std::vector<bool> toggles;
    for (int i = 0; i < 3; ++i) {
        Tap(b2Vec2(0, 0), b2Vec2(0, 0));
        frames.push_back(button->sprite->frameIndex);
        toggles.push_back(button->toggled);
    }
    // Starting from frame 0, three clicks give 1, 0, 1, in step with toggled.
    EXPECT_EQ(frames, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(toggles, (std::vector<bool>{true, false, true}));
}

TEST_F(ButtonTest, OneFrameButtonStaysOnItsFrame) {
    for (int i = 0; i < 3; ++i) {
        Tap(b2Vec2(0, 0), b2Vec2(0, 0));
        EXPECT_EQ(button->sprite->frameIndex, 0);
    }
    // Three clicks flip the flag three times, which leaves it true, while the single frame has
    // nothing to switch to.
    EXPECT_TRUE(button->toggled);
}

TEST_F(ButtonTest, InitWithImageStartsAfresh) {
    // These fields get values other than their defaults first, so the checks below prove a reset
    // and not just untouched defaults.
    button->enabled = false;
    button->margin = 3.0f;
    button->extendLeft = 1.0f;
    button->opacity = 0.2f;
    button->labelColor = GameColor(1, 0, 0, 1);
    button->InitWithImage(Picture("game_images/mask"), Picture("game_images/round_corner"), nullptr);
    EXPECT_TRUE(button->enabled);
    EXPECT_EQ(button->margin, 0.0f);
    EXPECT_EQ(button->extendLeft, 0.0f);
    EXPECT_EQ(button->opacity, 1.0f);
    EXPECT_EQ(button->labelColor.a, 0.0f);
    EXPECT_EQ(button->delegate, nullptr);
    EXPECT_EQ(button->sprite->frameCount, 2);
    // At the first picture's own size: 8 x 8 pixels.
    EXPECT_FLOAT_EQ(button->sprite->size.x, 0.8f);
}

TEST_F(ButtonTest, OwnerMayDeleteTheButtonFromItsClick) {
    // Held by a raw pointer because the callback does the deleting; a smart pointer here would
    // delete it a second time.
    GameButton* doomed = new GameButton(Picture("game_images/mask"), "Go", "comic_sans.ttf", 2.0f, &owner);
    doomed->sprite->size.Set(4.0f, 2.0f);
    // The void pointer must be the address of the GameButton itself for this cast to be valid.
    owner.onClick = [](void* b) { delete static_cast<GameButton*>(b); };
    Down(b2Vec2(0, 0));
    doomed->ProcessInput(input);
    Up(b2Vec2(0, 0));
    doomed->ProcessInput(input);  // deleted inside; nothing may touch it afterwards
    // The click comes last in the list. Any report placed after it in ProcessInput would run on a
    // deleted button.
    EXPECT_EQ(owner.heard, (std::vector<std::string>{"pressed", "released", "click"}));
}

TEST_F(ButtonTest, LabelIsCutAt255Characters) {
    const std::string longText(400, 'x');
    GameButton text(longText.c_str(), "comic_sans.ttf", 2.0f, nullptr);
    // The exact comparison also covers the terminator: without one, building the string would read
    // on past the 255 characters.
    EXPECT_EQ(std::string(text.label), std::string(255, 'x'));
}

// The picture's alpha: the current alpha x opacity, dimmed to 0.3 of it while disabled or held.
struct DrawCase {
    const char* label;
    float colourAlpha;
    float opacity;
    bool enabled;
    bool held;
    int strips;
    float alpha;
};

void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.label; }

class ButtonDrawTest : public ButtonTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ButtonDrawTest, PictureAlphaFollowsOpacityAndState) {
    const DrawCase& c = GetParam();
    button->opacity = c.opacity;
    button->enabled = c.enabled;
    // The state is set directly because only the drawing is under test, and Draw has to work from
    // the fields alone.
    button->state = c.held ? GameButton::kStateHeld : GameButton::kStateNormal;
    graphic->SetColor(GameColor(1, 1, 1, c.colourAlpha));
    button->Draw(graphic);
    const auto strips = Strips();
    ASSERT_EQ(static_cast<int>(strips.size()), c.strips) << c.label;
    if (c.strips > 0) {
        EXPECT_NEAR(Alpha(strips[0]), c.alpha, 1e-5f) << c.label;
    }
    EXPECT_FLOAT_EQ(graphic->color.a, c.colourAlpha) << c.label << ": the colour is restored";
}

// The factors multiply: 0.5 x 0.5 = 0.25 for the faded row, and 1 x 0.5 x 0.3 = 0.15 for the
// disabled one. An opacity as small as 0.000009 skips the drawing altogether.
INSTANTIATE_TEST_SUITE_P(
    Opacity, ButtonDrawTest,
    ::testing::Values(DrawCase{"plain", 1.0f, 1.0f, true, false, 1, 1.0f},
                      DrawCase{"half opacity in a faded colour", 0.5f, 0.5f, true, false, 1, 0.25f},
                      DrawCase{"held", 1.0f, 1.0f, true, true, 1, 0.3f},
                      DrawCase{"disabled", 1.0f, 0.5f, false, false, 1, 0.15f},
                      DrawCase{"invisible", 1.0f, 0.000009f, true, false, 0, 0.0f}));

TEST_F(ButtonTest, TextButtonTakesItsHitAreaFromItsFirstDraw) {
    GameButton text("Play", "comic_sans.ttf", 3.0f, &owner);
    // A text button has no picture to take a size from; the size stays zero until Draw has
    // measured the label with the font.
    EXPECT_EQ(text.sprite->size.x, 0.0f);
    Down(b2Vec2(0, 0));
    text.ProcessInput(input);
    EXPECT_FALSE(text.pressed) << "no hit area before it was drawn";

    text.Draw(graphic);
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "Play");
    EXPECT_GT(text.sprite->size.x, 1.0f);
    EXPECT_FLOAT_EQ(text.sprite->size.y, 3.0f);
    EXPECT_FLOAT_EQ(text.sprite->size.x, graphic->text.currentFont->lastSize.x);

    // The point lies 0.1 inside the right edge, and 1.4 is below half the height of 3, so it hits
    // only if Draw stored the full measured size.
    Down(b2Vec2(text.sprite->size.x * 0.5f - 0.1f, 1.4f));
    text.ProcessInput(input);
    EXPECT_TRUE(text.pressed);
}

TEST_F(ButtonTest, ColouredLabelKeepsItsColourAndDimsWhenHeld) {
    std::strcpy(button->label, "OK");
    button->labelColor = GameColor(1.0f, 0.0f, 0.0f, 1.0f);
    button->opacity = 0.5f;
    button->Draw(graphic);
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].colour.r, 255);
    EXPECT_EQ(labels[0].colour.g, 0);
    // 1 x 0.5 x 255 = 127.5, cut down to 127 and not rounded up.
    EXPECT_EQ(labels[0].colour.a, 127);

    // Starts a new recording, so the single label found below comes from the second Draw only.
    NextFrame();
    button->state = GameButton::kStateHeld;
    button->Draw(graphic);
    labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    // 1 x 1 x 0.5 x 0.05 = 0.025 -> 6.
    EXPECT_EQ(labels[0].colour.a, 6);
}

}  // namespace
