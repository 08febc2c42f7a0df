/*
 * Checks how a GameSlider turns finger positions into a fraction of its track, a value, and the
 * places of knob and fill. The fixture uses a track where each expected position follows from x =
 * 20 t - 10. A press that grabs ends the idle state, further moves update the fraction through
 * step and limits, and a release reports once and makes the slider idle again. The owner records
 * each report: event 0 for a changed value, event 1 for the release. SetValue goes through the
 * same placement without reporting, so the tests use it to set a starting point.
 */
#include "app/graphics/GameSprite.h"
#include "app/ui/GameSlider.h"
#include "app/ui/GameSliderDelegate.h"
#include "widgets_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using widgets_test::WidgetWorld;

// One report to the owner; value is in the slider's own units (0 to 100 in the fixture), not the
// fraction.
struct SliderEvent {
    int event;
    float value;
};

class RecordingSliderOwner : public GameSliderDelegate {
public:
    void SliderEventHandler(void*, int event, float value) override { heard.push_back({event, value}); }
    std::vector<SliderEvent> heard;
};

// A flat track 20 units long and 2 thick at (0, 0), so fraction t sits at x = 20 t - 10; a knob of
// 2 x 2; values 0 to 100 over the whole track.
class SliderTest : public WidgetWorld {
protected:
    SliderTest() {
        slider = std::make_unique<GameSlider>();
        slider->delegate = &owner;
        // The slider's fields hold the only pointers to these three sprites, and the fixture does
        // not delete them itself.
        slider->track = new GameSprite(Picture("game_images/slider/slider_bar"));
        slider->fill = new GameSprite(Picture("game_images/slider/slider_process"));
        slider->knob = new GameSprite(Picture("game_images/mask"));
        slider->track->size.Set(20.0f, 2.0f);
        slider->fill->size.Set(0.0f, 2.0f);
        slider->knob->size.Set(2.0f, 2.0f);
        slider->minValue = 0.0f;
        slider->maxValue = 100.0f;
        slider->lowLimit = 0.0f;
        slider->highLimit = 1.0f;
        // Comes last because it places the knob and the fill from the track size, the range and
        // the limits set above. Called earlier, it would work with values that are then changed.
        slider->SetValue(0.0f);
    }
    // Fractions below 0 or above 1 are allowed and give points beyond the track's ends: 1.3 is x =
    // 16. The drag tests use this to pull past the end.
    static b2Vec2 AtFraction(float t) { return b2Vec2(20.0f * t - 10.0f, 0.0f); }
    // Down on the track at `from`, then a drag to `to`.
    void Drag(b2Vec2 from, b2Vec2 to) {
        // The press is processed before the move, because only a slider that has grabbed the touch
        // follows it. On the plain track slider the press alone already moves the knob.
        Down(from);
        slider->ProcessInput(input);
        MoveTo(to);
        slider->ProcessInput(input);
    }
    // Declared before the slider, so it outlives the slider that points to it.
    RecordingSliderOwner owner;
    std::unique_ptr<GameSlider> slider;
};

TEST_F(SliderTest, FreshSliderReportsNothingForAReleaseItNeverGrabbed) {
    // This one is given no track, fill or knob, so a release on an idle slider has to be ignored
    // without needing any of them.
    GameSlider fresh;
    EXPECT_TRUE(fresh.idle);
    fresh.delegate = &owner;
    Up(b2Vec2(0, 0));
    fresh.ProcessInput(input);
    // The same release goes to the fixture's complete slider, which is idle as well and must also
    // stay silent.
    slider->ProcessInput(input);
    EXPECT_TRUE(owner.heard.empty());
}

TEST_F(SliderTest, PressOnTheTrackTakesTheTouchAndJumpsTheKnob) {
    Down(AtFraction(0.75f));
    slider->ProcessInput(input);
    EXPECT_EQ(FingerState(), 0);
    EXPECT_FALSE(slider->idle);
    EXPECT_NEAR(slider->fraction, 0.75f, 1e-5f);
    EXPECT_NEAR(slider->knob->position.x, 5.0f, 1e-4f);
    // The fill covers the track from its left end (-10) to the knob (5).
    EXPECT_NEAR(slider->fill->size.x, 15.0f, 1e-4f);
    // The fill is placed by its centre, halfway between -10 and 5. Size and position therefore
    // have to change together to keep its left end still.
    EXPECT_NEAR(slider->fill->position.x, -2.5f, 1e-4f);
    ASSERT_EQ(owner.heard.size(), 1u);
    EXPECT_EQ(owner.heard[0].event, 0);
    EXPECT_NEAR(owner.heard[0].value, 75.0f, 1e-3f);

    Up(AtFraction(0.75f));
    slider->ProcessInput(input);
    // The release repeats the last value, so an owner that only cares about the final setting can
    // listen for event 1 alone.
    ASSERT_EQ(owner.heard.size(), 2u);
    EXPECT_EQ(owner.heard[1].event, 1);
    EXPECT_NEAR(owner.heard[1].value, 75.0f, 1e-3f);
    EXPECT_TRUE(slider->idle);

    // The slider is idle again by now, and it is the idle state that blocks a second report.
    Up(AtFraction(0.75f));
    slider->ProcessInput(input);
    EXPECT_EQ(owner.heard.size(), 2u) << "a second release reports nothing";
}

struct GrabCase {
    const char* label;
    b2Vec2 point;
    bool grabs;
};

void PrintTo(const GrabCase& c, std::ostream* os) { *os << c.label; }

class SliderTrackGrabTest : public SliderTest, public ::testing::WithParamInterface<GrabCase> {};

// The grab area is the track lengthened by the knob's width (22 long) and 2 thick.
TEST_P(SliderTrackGrabTest, TrackAreaIsLengthenedByTheKnob) {
    const GrabCase& c = GetParam();
    Down(c.point);
    slider->ProcessInput(input);
    EXPECT_EQ(!slider->idle, c.grabs) << c.label;
    EXPECT_EQ(FingerState(), c.grabs ? 0 : 1) << c.label;
}

// Half of the 22 units is 11, so 10.9 grabs and 11.1 does not; half of the thickness is 1, which
// splits 0.9 from 1.1. The extra length lets a knob resting at the very end be grabbed by its
// outer half.
INSTANTIATE_TEST_SUITE_P(Area, SliderTrackGrabTest,
                         ::testing::Values(GrabCase{"middle", {0, 0}, true},
                                           GrabCase{"past the track's end within half a knob", {10.9f, 0}, true},
                                           GrabCase{"beyond half a knob", {11.1f, 0}, false},
                                           GrabCase{"just inside the thickness", {0, 0.9f}, true},
                                           GrabCase{"above the track", {0, 1.1f}, false}));

TEST_F(SliderTest, ThickerKnobWidensTheGrabArea) {
    // The thicker of track and knob decides: 4 units reach 2 to each side, so 1.9 grabs although
    // the track alone ends at 1.
    slider->knob->size.Set(2.0f, 4.0f);
    Down(b2Vec2(0, 1.9f));
    slider->ProcessInput(input);
    EXPECT_FALSE(slider->idle);
}

// step and dragTo are fractions of the track, not slider values; a step of 0 turns snapping off.
struct SnapCase {
    float step;
    float dragTo;
    float fraction;
};

void PrintTo(const SnapCase& c, std::ostream* os) { *os << "step " << c.step << " to " << c.dragTo; }

class SliderSnapTest : public SliderTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SliderSnapTest, DraggingSnapsToTheNearestStep) {
    const SnapCase& c = GetParam();
    slider->step = c.step;
    Drag(AtFraction(0.5f), AtFraction(c.dragTo));
    EXPECT_NEAR(slider->fraction, c.fraction, 1e-5f);
    EXPECT_NEAR(slider->value, c.fraction * 100.0f, 1e-3f);
    EXPECT_NEAR(slider->knob->position.x, AtFraction(c.fraction).x, 1e-4f);
}

// 0.38 / 0.25 = 1.52 rounds to 2 steps, which is 0.5, while 0.1 / 0.25 = 0.4 rounds to 0. With a
// step of 0.1, 0.44 gives 4.4 steps and ends at 0.4. Drags past the ends stop at 0 and 1.
INSTANTIATE_TEST_SUITE_P(Steps, SliderSnapTest,
                         ::testing::Values(SnapCase{0.25f, 0.3f, 0.25f}, SnapCase{0.25f, 0.38f, 0.5f},
                                           SnapCase{0.25f, 0.1f, 0.0f},
                                           // Exactly half a step rounds up.
                                           SnapCase{0.25f, 0.125f, 0.25f}, SnapCase{0.25f, 0.375f, 0.5f},
                                           SnapCase{0.25f, 0.9f, 1.0f}, SnapCase{0.1f, 0.44f, 0.4f},
                                           SnapCase{0.0f, 0.33f, 0.33f},
                                           // Beyond the track's ends.
                                           SnapCase{0.25f, -0.4f, 0.0f}, SnapCase{0.0f, 1.3f, 1.0f}));

// low and high bound the fraction, not the value.
struct LimitCase {
    float low, high;
    float dragTo;
    float fraction;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.low << ".." << c.high << " to " << c.dragTo; }

class SliderLimitTest : public SliderTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SliderLimitTest, DraggingStaysWithinTheLimits) {
    const LimitCase& c = GetParam();
    slider->lowLimit = c.low;
    slider->highLimit = c.high;
    Drag(AtFraction(0.4f), AtFraction(c.dragTo));
    EXPECT_NEAR(slider->fraction, c.fraction, 1e-5f);
    EXPECT_NEAR(slider->knob->position.x, AtFraction(c.fraction).x, 1e-4f);
}

// A drag to 0.9 stops at the high limit 0.6, one to 0.05 at the low limit 0.2, and 0.5 lies
// between them and passes unchanged.
INSTANTIATE_TEST_SUITE_P(Limits, SliderLimitTest,
                         ::testing::Values(LimitCase{0.2f, 0.6f, 0.9f, 0.6f}, LimitCase{0.2f, 0.6f, 0.05f, 0.2f},
                                           LimitCase{0.2f, 0.6f, 0.5f, 0.5f},
                                           // Limits beyond the track still end at its ends.
                                           LimitCase{-0.5f, 1.5f, 1.4f, 1.0f},
                                           LimitCase{-0.5f, 1.5f, -0.4f, 0.0f}));

TEST_F(SliderTest, SetValuePlacesTheKnobWithoutReporting) {
    slider->SetValue(25.0f);
    EXPECT_NEAR(slider->fraction, 0.25f, 1e-6f);
    EXPECT_NEAR(slider->value, 25.0f, 1e-4f);
    // 20 x 0.25 - 10 = -5. The fill then runs from -10 to -5, which makes it 5 wide with its
    // centre at -7.5.
    EXPECT_NEAR(slider->knob->position.x, -5.0f, 1e-4f);
    EXPECT_NEAR(slider->fill->size.x, 5.0f, 1e-4f);
    EXPECT_NEAR(slider->fill->position.x, -7.5f, 1e-4f);

    slider->highLimit = 0.8f;
    // 250 would be fraction 2.5 and is held at 0.8. The value is then worked out again from that
    // fraction, so it reads 80 and not the number passed in; the knob sits at 20 x 0.8 - 10 = 6.
    slider->SetValue(250.0f);
    EXPECT_NEAR(slider->fraction, 0.8f, 1e-6f) << "beyond the maximum the knob rests at the high limit";
    EXPECT_NEAR(slider->value, 80.0f, 1e-4f);
    EXPECT_NEAR(slider->knob->position.x, 6.0f, 1e-4f);
    EXPECT_TRUE(owner.heard.empty());
}

TEST_F(SliderTest, EmptyRangeRestsAtTheLeftEnd) {
    // With both ends equal, (value - min) / (max - min) would be 0 / 0, so the fraction has to be
    // set to 0 without dividing.
    slider->minValue = 5.0f;
    slider->maxValue = 5.0f;
    slider->SetValue(5.0f);
    EXPECT_EQ(slider->fraction, 0.0f);
    EXPECT_EQ(slider->value, 5.0f);
    EXPECT_NEAR(slider->knob->position.x, -10.0f, 1e-4f);

    // Dragging moves the knob but the value cannot change.
    Drag(AtFraction(0.2f), AtFraction(0.7f));
    EXPECT_NEAR(slider->fraction, 0.7f, 1e-5f);
    EXPECT_EQ(slider->value, 5.0f);
    Up(AtFraction(0.7f));
    slider->ProcessInput(input);
    // Change reports follow the value, not the knob: 5 + 0.7 x 0 is still 5, so moving the knob
    // sends no event 0.
    ASSERT_EQ(owner.heard.size(), 1u) << "only the release";
    EXPECT_EQ(owner.heard[0].event, 1);
    EXPECT_EQ(owner.heard[0].value, 5.0f);
}

TEST_F(SliderTest, KnobOnlySliderIgnoresTheTrackAndKeepsTheGrabOffset) {
    slider->grabKnobOnly = true;
    slider->SetValue(50.0f);  // knob at (0, 0)
    Down(AtFraction(0.8f));
    slider->ProcessInput(input);
    EXPECT_TRUE(slider->idle) << "the track does not grab";
    EXPECT_EQ(FingerState(), 1);

    // The knob covers x -1..1, so this grabs it 0.5 to the right of its centre. The slider has to
    // remember that offset, or the knob would jump by 0.5 on the first move.
    Down(b2Vec2(0.5f, 0.5f));
    slider->ProcessInput(input);
    EXPECT_FALSE(slider->idle);
    EXPECT_EQ(FingerState(), 0);
    EXPECT_NEAR(slider->fraction, 0.5f, 1e-6f) << "the knob does not jump to the finger";
    EXPECT_TRUE(owner.heard.empty());

    MoveTo(b2Vec2(3.5f, 2.5f));
    slider->ProcessInput(input);
    // Moved 3 along the track: the knob follows by 3, keeping its offset of -0.5.
    EXPECT_NEAR(slider->knob->position.x, 3.0f, 1e-4f);
    // (3 + 10) / 20 = 0.65. The finger's move across the track, from y = 0.5 to 2.5, has no effect
    // on it.
    EXPECT_NEAR(slider->fraction, 0.65f, 1e-5f);
    ASSERT_EQ(owner.heard.size(), 1u);
    EXPECT_NEAR(owner.heard[0].value, 65.0f, 1e-3f);
}

TEST_F(SliderTest, KnobOnlyGrabUsesTheKnobsAnchoredTurnedRectangle) {
    slider->grabKnobOnly = true;
    slider->SetValue(50.0f);
    slider->knob->anchor.Set(0.0f, 0.5f);  // hangs below its position: y -2..0
    // This point would hit a centred knob, which covers y -1..1, and the later one at y = -1.5
    // would miss it. Both answers are reversed here, so the anchor must have been used.
    Down(b2Vec2(0.0f, 0.5f));
    slider->ProcessInput(input);
    EXPECT_TRUE(slider->idle);
    Down(b2Vec2(0.0f, -1.5f));
    slider->ProcessInput(input);
    EXPECT_FALSE(slider->idle);
}

TEST_F(SliderTest, HoldingStillOrMovingAcrossTheTrackReportsNoChange) {
    Drag(AtFraction(0.5f), AtFraction(0.5f));
    // Counted after the grab because the press may report a change of its own; only what follows
    // is under test.
    const size_t afterGrab = owner.heard.size();
    Hold();
    slider->ProcessInput(input);
    // The finger moves 0.8 across the track and 0 along it, so the fraction and the value stay the
    // same.
    MoveTo(b2Vec2(AtFraction(0.5f).x, 0.8f));
    slider->ProcessInput(input);
    EXPECT_EQ(owner.heard.size(), afterGrab);
}

TEST_F(SliderTest, TurnedTrackMeasuresAlongItsOwnDirection) {
    slider->track->angle = 1.5707963f;  // standing up: fraction t at y = 20 t - 10
    slider->SetValue(50.0f);
    // Only the 5 units along the standing track count: (5 + 10) / 20 = 0.75. The 0.7 sideways is
    // dropped, which is why the knob stays on the centre line at x = 0.
    Drag(b2Vec2(0, 0), b2Vec2(0.7f, 5.0f));
    EXPECT_NEAR(slider->fraction, 0.75f, 1e-4f);
    EXPECT_NEAR(slider->knob->position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(slider->knob->position.y, 5.0f, 1e-4f);
}

}  // namespace
