/*
 * Drives toasts through a test world one tick at a time and checks their action handles, place,
 * opacity and drawn output. Tick advances the tweens and timers, while ToastMessage::Update reads
 * the finger input and deletes toasts that are no longer alive, so tests that inspect a finished
 * toast use Tick alone. Show hands back a raw pointer into the list ToastMessage keeps, and it is
 * valid only until an Update finds that toast dead. Drawing takes two passes, the first measuring
 * the text and the second adding the box around it.
 */
#include "app/AdsService.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/ToastMessageItem.h"
#include "widgets_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using widgets_test::WidgetWorld;

// WidgetWorld supplies the ticks, the input, the camera and the recorded drawing; the toasts under
// test are owned here, so each test starts with an empty list.
class ToastTest : public WidgetWorld {
protected:
    ToastTest() : toasts(std::make_unique<ToastMessage>()) {}
    ToastMessageItem* Show(float displayTime, float delay = 0.0f, bool hideOthers = false,
                           b2Vec2 at = b2Vec2(0.0f, 5.0f)) {
        toasts->ShowMessage("Hello", 3.0f, at, displayTime, delay, hideOthers);
        return toasts->items.back();
    }
    // One frame of the main screen: its tweens, then the centre's update.
    void Frame(int n = 1) {
        // The tick comes first, so a toast that dies in it is deleted by the Update of the same
        // frame.
        for (int i = 0; i < n; ++i) {
            Tick();
            toasts->Update(input);
        }
    }
    std::unique_ptr<ToastMessage> toasts;
};

// Show: the first tick starts the tweens, the 11th ends them. The display timer starts in that
// tick and ends 30 later (tick 41); the hide tweens start in that same tick and end in tick 56.
TEST_F(ToastTest, ShowsStaysAndHidesOnItsFrameUnitTimeline) {
    ToastMessageItem* toast = Show(30.0f);
    EXPECT_EQ(toast->opacity, 0.0f);
    EXPECT_EQ(toast->position.y, 5.0f);
    Tick(10);
    EXPECT_GT(toast->opacity, 0.9f);
    EXPECT_LT(toast->opacity, 1.0f);
    // An action handle is 0 while nothing of its kind runs; the show's own is cleared in tick 11.
    EXPECT_NE(toast->showAction, 0);
    Tick(1);
    EXPECT_EQ(toast->opacity, 1.0f);
    EXPECT_FLOAT_EQ(toast->position.y, 7.0f) << "slid up by 2";
    EXPECT_EQ(toast->showAction, 0);
    EXPECT_NE(toast->timerAction, 0);

    Tick(29);
    EXPECT_EQ(toast->hideAction, 0) << "still displayed at tick 40";
    Tick(1);
    EXPECT_NE(toast->hideAction, 0);
    EXPECT_EQ(toast->timerAction, 0);
    EXPECT_EQ(toast->opacity, 1.0f);

    // Ticks 42 to 55: the hide has done 14 of its 15 units, so the toast is almost clear but still
    // alive.
    Frame(14);
    ASSERT_EQ(toasts->items.size(), 1u);
    EXPECT_TRUE(toast->alive);
    EXPECT_LT(toast->opacity, 0.01f);
    EXPECT_NEAR(toast->position.y, 10.0f, 1e-3f) << "slid on by nearly 3";
    Frame(1);
    EXPECT_TRUE(toasts->items.empty()) << "dead in tick 56 and deleted by its update";
}

TEST_F(ToastTest, DelayedToastWaitsItsDelayEvenWhilePaused) {
    context->paused = true;
    ToastMessageItem* toast = Show(30.0f, 30.0f);
    // 30 ticks of delay plus the one that starts the tween; 10 more then finish the show, in tick
    // 41.
    Tick(31);
    EXPECT_EQ(toast->opacity, 0.0f) << "the first tick after the delay only starts the tween";
    Tick(1);
    EXPECT_GT(toast->opacity, 0.0f);
    Tick(9);
    EXPECT_EQ(toast->opacity, 1.0f);
}

TEST_F(ToastTest, ReleaseOfFingerZeroSendsEveryToastAway) {
    ToastMessageItem* first = Show(300.0f);
    ToastMessageItem* second = Show(300.0f, 0.0f, false, b2Vec2(0, -5));
    Frame(20);
    Up(b2Vec2(30, 20));
    toasts->Update(input);
    EXPECT_NE(first->hideAction, 0);
    EXPECT_NE(second->hideAction, 0);
    EXPECT_EQ(first->timerAction, 0) << "the display timer is stopped";
    Hold();
    // A hide begun between ticks needs one tick to start and 15 to run, 16 in all.
    Frame(16);
    EXPECT_TRUE(toasts->items.empty());
}

TEST_F(ToastTest, DownOrHeldFingerLeavesToastsAlone) {
    ToastMessageItem* toast = Show(300.0f);
    Down(b2Vec2(0, 0));
    toasts->Update(input);
    Hold();
    toasts->Update(input);
    EXPECT_EQ(toast->hideAction, 0);
}

TEST_F(ToastTest, NewToastWithHideOthersHidesOnlyTheOlderOnes) {
    ToastMessageItem* a = Show(300.0f, 0.0f, false, b2Vec2(0, 10));
    ToastMessageItem* b = Show(300.0f, 0.0f, false, b2Vec2(0, 0));
    Frame(12);
    EXPECT_EQ(a->hideAction, 0);
    EXPECT_EQ(b->hideAction, 0);
    EXPECT_FLOAT_EQ(a->position.y, 12.0f) << "each at its own place";
    EXPECT_FLOAT_EQ(b->position.y, 2.0f);
    ToastMessageItem* c = Show(300.0f, 0.0f, true);
    EXPECT_NE(a->hideAction, 0);
    EXPECT_NE(b->hideAction, 0);
    EXPECT_EQ(c->hideAction, 0);
    Frame(20);
    ASSERT_EQ(toasts->items.size(), 1u);
    EXPECT_EQ(toasts->items[0], c);
}

TEST_F(ToastTest, HideStartsFromWhereTheToastIsAndRunsOnce) {
    ToastMessageItem* toast = Show(300.0f);
    // Tick 6 is halfway through the 10 unit show, so opacity and height are both between their
    // ends.
    Tick(6);
    const float opacity = toast->opacity;
    const float y = toast->position.y;
    toast->HideToastMessage();
    const int hide = toast->hideAction;
    EXPECT_FLOAT_EQ(toast->opacity, opacity) << "no jump to full opacity";
    // A second call must keep the running hide; a new handle would mean it had started over.
    toast->HideToastMessage();
    EXPECT_EQ(toast->hideAction, hide);
    // The hide's 15 units outlast the show: it ends where the hide aims.
    Tick(17);
    EXPECT_FALSE(toast->alive);
    EXPECT_FLOAT_EQ(toast->position.y, y + 3.0f);
    EXPECT_EQ(toast->opacity, 0.0f);
}

TEST_F(ToastTest, FirstFrameHasNoBoxAndTheSecondFitsTheText) {
    ToastMessageItem* toast = Show(300.0f, 0.0f, false, b2Vec2(2, 5));
    Tick(11);  // fully shown at (2, 7)
    toasts->Draw(graphic);
    EXPECT_TRUE(Strips().empty()) << "the text is not measured yet";
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "Hello");
    EXPECT_GT(toast->textExtent.x, 1.0f);
    const b2Vec2 text = toast->textExtent;

    NextFrame();
    toasts->Draw(graphic);
    const auto strips = Strips();
    ASSERT_EQ(strips.size(), 7u) << "three fills and four corners";
    ASSERT_EQ(Labels().size(), 1u);
    // The middle fill: (w + 4) x (h - 2) units at the toast's centre, 10 points a unit.
    EXPECT_NEAR(Extent(strips[0]).x, (text.x + 4.0f) * 10.0f, 0.05f);
    EXPECT_NEAR(Extent(strips[0]).y, (text.y - 2.0f) * 10.0f, 0.05f);
    // The screen centre is (400, 300), so (2, 7) units lands at 400 + 20 and 300 + 70.
    EXPECT_NEAR(Centre(strips[0]).x, 420.0f, 0.05f);
    EXPECT_NEAR(Centre(strips[0]).y, 370.0f, 0.05f);
    // The top band, and the top-right corner beyond the band's end.
    EXPECT_NEAR(Centre(strips[1]).y, 370.0f + text.y * 5.0f, 0.05f);
    // Corners are 2 units wide and centred 1 beyond the text's half width, so they end flush with
    // the middle fill's w / 2 + 2.
    EXPECT_NEAR(Extent(strips[3]).x, 20.0f, 0.05f);
    EXPECT_NEAR(Centre(strips[3]).x, 420.0f + (text.x * 0.5f + 1.0f) * 10.0f, 0.05f);
    // Box alpha 0.75 x opacity; the text white at the toast's opacity.
    EXPECT_NEAR(Alpha(strips[0]), 0.75f, 1e-5f);
    EXPECT_EQ(Labels()[0].colour.a, 255);
}

TEST_F(ToastTest, DrawsInTheScreenFixedViewAndRestoresTheCamera) {
    Show(300.0f, 0.0f, false, b2Vec2(0, 0));
    Tick(11);
    // A camera that would move and scale anything drawn in world units; the toast at (0, 2) must
    // still land at (400, 320).
    camera->zoom = 2.0f;
    camera->centre.Set(30.0f, -20.0f);
    camera->UpdateCamera();
    toasts->Draw(graphic);
    NextFrame();
    toasts->Draw(graphic);
    const auto strips = Strips();
    ASSERT_FALSE(strips.empty());
    EXPECT_NEAR(Centre(strips[0]).x, 400.0f, 0.05f);
    EXPECT_NEAR(Centre(strips[0]).y, 320.0f, 0.05f);
    EXPECT_EQ(camera->zoom, 2.0f);
    EXPECT_EQ(camera->centre.x, 30.0f);
    EXPECT_TRUE(camera->backups.empty());
}

TEST_F(ToastTest, DeadToastDrawsNothing) {
    ToastMessageItem* toast = Show(300.0f);
    // No Update follows, so the dead toast is still listed when Draw meets it.
    toast->alive = false;
    toasts->Draw(graphic);
    EXPECT_TRUE(Labels().empty());
    EXPECT_TRUE(Strips().empty());
}

TEST_F(ToastTest, UnavailableVideoIsToldThroughTheToastCentreInPlaceOfOtherToasts) {
    AdsService::ShowVideoUnavailable();  // no centre yet: nothing happens
    ToastMessage* saved = TOAST_MESSAGE;
    TOAST_MESSAGE = toasts.get();
    ToastMessageItem* older = Show(300.0f);
    AdsService::ShowVideoUnavailable();
    // Put back before the first assertion that can leave the test, as the global must not outlive
    // toasts.
    TOAST_MESSAGE = saved;
    ASSERT_EQ(toasts->items.size(), 2u);
    EXPECT_NE(older->hideAction, 0);
    ToastMessageItem* told = toasts->items.back();
    EXPECT_EQ(told->text, "Video is unavailable, please try again later");
    EXPECT_EQ(told->hideAction, 0);
    EXPECT_EQ(told->displayTime, 180.0f);
}

}  // namespace
