/*
 * Checks the loading indicator's fades, its endless spin and its drawing by advancing the test
 * world tick by tick. Show and Hide each start a fade of the mask's opacity and keep its action id
 * in showAction or hideAction, where 0 means none is running. Starting one direction cancels the
 * other, and visible drops only when a fade-out has run to its end. The spin is independent of
 * both and goes on while the indicator is hidden.
 */
#include "app/graphics/GameSprite.h"
#include "app/ui/LoadingIndicator.h"
#include "widgets_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using widgets_test::WidgetWorld;

class LoadingIndicatorTest : public WidgetWorld {
protected:
    LoadingIndicatorTest() : loading(std::make_unique<LoadingIndicator>(nullptr)) {}
    float Opacity() const { return loading->mask->opacity; }
    std::unique_ptr<LoadingIndicator> loading;
};

// Fades take 30 frame units: the first tick only starts them, the 31st ends them.
TEST_F(LoadingIndicatorTest, ShowFadesInOnceAndHideFadesOutToHidden) {
    EXPECT_FALSE(loading->visible);
    EXPECT_EQ(Opacity(), 0.0f);
    loading->Show();
    EXPECT_TRUE(loading->visible);
    const int fade = loading->showAction;
    EXPECT_NE(fade, 0);
    // The first tick only starts the fade, so 16 ticks move it by 15 of 30 units, which is 0.5.
    Tick(16);
    EXPECT_NEAR(Opacity(), 0.5f, 1e-5f);
    loading->Show();
    EXPECT_EQ(loading->showAction, fade) << "a second Show starts no second fade";
    Tick(15);
    EXPECT_EQ(Opacity(), 1.0f);
    EXPECT_EQ(loading->showAction, 0);
    loading->Show();
    EXPECT_EQ(loading->showAction, 0) << "already opaque";

    loading->Hide();
    EXPECT_NE(loading->hideAction, 0);
    Tick(30);
    EXPECT_TRUE(loading->visible) << "still fading at tick 30";
    Tick(1);
    EXPECT_EQ(Opacity(), 0.0f);
    EXPECT_FALSE(loading->visible);
    EXPECT_EQ(loading->hideAction, 0);
    loading->Hide();
    EXPECT_EQ(loading->hideAction, 0) << "already transparent";
}

TEST_F(LoadingIndicatorTest, HideDuringAFadeInStartsFromFullOpacity) {
    loading->Show();
    // Nine units of fade-in leave the opacity at 0.3. Hide then jumps to 1 before fading, so a
    // full 31 ticks are needed to reach hidden.
    Tick(10);
    EXPECT_LT(Opacity(), 0.5f);
    loading->Hide();
    EXPECT_EQ(loading->showAction, 0);
    EXPECT_EQ(Opacity(), 1.0f);
    Tick(31);
    EXPECT_EQ(Opacity(), 0.0f);
    EXPECT_FALSE(loading->visible);
}

TEST_F(LoadingIndicatorTest, HideRightAfterShowStillHides) {
    // What it waited for may be done before its fade-in has moved at all.
    for (int ticks : {0, 1}) {
        loading->Show();
        Tick(ticks);
        // Opacity is still 0 after either count, so it cannot tell Hide that there is nothing to
        // do: a pending fade-in has to count as shown.
        EXPECT_EQ(Opacity(), 0.0f);
        loading->Hide();
        EXPECT_NE(loading->hideAction, 0) << ticks;
        Tick(31);
        EXPECT_FALSE(loading->visible) << ticks;
    }
}

TEST_F(LoadingIndicatorTest, ShowDuringAFadeOutTurnsBackAndCanHideAgain) {
    loading->Show();
    Tick(31);
    loading->Hide();
    // The fade-out is nine units in when Show cancels it. If it kept running, its end would hide
    // the indicator in the middle of the new fade.
    Tick(10);
    loading->Show();
    EXPECT_EQ(loading->hideAction, 0);
    Tick(31);
    EXPECT_TRUE(loading->visible) << "the stopped fade-out never hides it";
    EXPECT_EQ(Opacity(), 1.0f);
    loading->Hide();
    EXPECT_NE(loading->hideAction, 0);
    Tick(31);
    EXPECT_FALSE(loading->visible);
}

TEST_F(LoadingIndicatorTest, SpinsClockwiseOnceEveryTurnTimeForEver) {
    // One turn (-6.2832) per 60 frame units; a new turn starts at 0 in the tick the last ends.
    struct Sample {
        int tick;
        float angle;
    };
    // The angle is -6.2832 x (tick - 1) / 60 within a turn: tick 16 gives a quarter turn, tick 31
    // half. Show is not called, so the spin runs from construction.
    const Sample samples[] = {{1, 0.0f}, {16, -1.5708f}, {31, -3.1416f}, {61, 0.0f}, {76, -1.5708f}, {121, 0.0f}};
    int done = 0;
    for (const Sample& s : samples) {
        Tick(s.tick - done);
        done = s.tick;
        EXPECT_NEAR(loading->indicator->angle, s.angle, 1e-4f) << "tick " << s.tick;
    }
}

TEST_F(LoadingIndicatorTest, KeepsAnimatingWhileTheGameIsPaused) {
    context->paused = true;
    loading->Show();
    // Tick 31 is half a turn. Tick 61 would bring the angle back to 0 and make the check below
    // fail.
    Tick(31);
    EXPECT_EQ(Opacity(), 1.0f);
    EXPECT_NE(loading->indicator->angle, 0.0f);
}

TEST_F(LoadingIndicatorTest, DrawsAHalfDimmingScreenMaskAndTheSpinnerOnlyWhileVisible) {
    loading->Draw(graphic);
    EXPECT_TRUE(Strips().empty());

    // An odd zoom and centre, so sizes that depended on the game camera would come out wrong.
    camera->zoom = 3.0f;
    camera->centre.Set(-12.0f, 7.0f);
    camera->UpdateCamera();
    loading->Show();
    Tick(31);
    loading->Draw(graphic);
    const auto strips = Strips();
    ASSERT_EQ(strips.size(), 2u);
    // The mask spans the whole screen in the screen-fixed view whatever the camera shows.
    EXPECT_NEAR(Extent(strips[0]).x, 800.0f, 0.05f);
    EXPECT_NEAR(Extent(strips[0]).y, 600.0f, 0.05f);
    // The mask's opacity is 1 by now, so the drawn alpha is half of it.
    EXPECT_NEAR(Alpha(strips[0]), 0.5f, 1e-5f);
    EXPECT_NEAR(Extent(strips[1]).x, 100.0f, 0.05f) << "the spinner is 10 x 10 units";
    EXPECT_NEAR(Centre(strips[1]).x, 400.0f, 0.05f);
    EXPECT_NEAR(Alpha(strips[1]), 1.0f, 1e-5f);
    // Drawing in the fixed view must leave the camera as it was, with no backup left on its stack.
    EXPECT_EQ(camera->zoom, 3.0f);
    EXPECT_TRUE(camera->backups.empty());
    EXPECT_FLOAT_EQ(graphic->color.a, 1.0f);
}

}  // namespace
