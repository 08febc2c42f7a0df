/*
 * Checks the numbers that tweens and timers produce, tick by tick, against values worked out by
 * hand. Tables of cases cover curves, speeds and timer lengths; single tests cover delays, endless
 * repeats and the frame factor. Each case adds an action to a new manager, calls Update a known
 * number of times and reads the delegate's log or the target variable. The first update after any
 * delay shows the start without advancing, so a run of n units at full speed takes n + 1 updates.
 * Float tweens come first, then timers, then tweens between two points.
 */
#include "actions_test_support.h"

#include <memory>
#include <string>
#include <utility>

namespace {

// A tween and the values it must report in consecutive ticks at frame factor 1; the last
// listed tick is the one that also finishes it.
struct CurveCase {
    const char* name;
    ActionItemDef def;
    // Leaves out the ticks of the delay, in which nothing is reported.
    std::vector<float> values;
};

// A linear run of length 10 needs eleven values, for t = 0 to 10. Two repeated runs of length 2
// need five, not six, because the end of the first run and the start of the second fall in the
// same tick and only the start is reported.
const CurveCase kCurves[] = {
    {"linear_10_to_20", MakeDef(0, 10, 20, 10), {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
    {"linear_falling", MakeDef(0, 4, 0, 4), {4, 3, 2, 1, 0}},
    // coefficient (4 - 0) / 2^2 = 1
    {"ease_in_square", MakeDef(2, 0, 4, 2, 0), {0, 1, 4}},
    // 4 - 1 * (2 - t)^2
    {"ease_out_square", MakeDef(1, 0, 4, 2, 0), {0, 3, 4}},
    {"ease_in_cube", MakeDef(2, 0, 8, 2, 1), {0, 1, 8}},
    {"ease_out_cube", MakeDef(1, 0, 8, 2, 1), {0, 7, 8}},
    {"ease_in_fourth", MakeDef(2, 0, 16, 2, 2), {0, 1, 16}},
    {"ease_out_fourth", MakeDef(1, 0, 16, 2, 2), {0, 15, 16}},
    // coefficient 16 / 4^2 = 1: 2 + t^2 and 18 - (4 - t)^2
    {"ease_in_offset", MakeDef(2, 2, 18, 4, 0), {2, 3, 6, 11, 18}},
    {"ease_out_offset", MakeDef(1, 2, 18, 4, 0), {2, 9, 14, 17, 18}},
    // an unknown power counts as square
    {"ease_in_unknown_power", MakeDef(2, 0, 4, 2, 7), {0, 1, 4}},
    {"ease_in_negative_power", MakeDef(2, 0, 4, 2, -1), {0, 1, 4}},
    // an unknown curve yields 0 throughout
    {"unknown_curve", MakeDef(5, 3, 9, 2), {0, 0, 0}},
    {"negative_curve", MakeDef(-1, 3, 9, 2), {0, 0, 0}},
    // the delay is waited out silently; the first tick after it shows the start value
    {"delay_two", MakeDef(0, 0, 3, 3, 0, 1, false, 2), {0, 1, 2, 3}},
    // a repeated run drops back to the start in the tick that reaches the end
    {"repeat_twice", MakeDef(0, 0, 2, 2, 0, 2), {0, 1, 0, 1, 2}},
    {"repeat_three", MakeDef(0, 0, 2, 2, 0, 3), {0, 1, 0, 1, 0, 1, 2}},
    // there and back is one run
    {"ping_pong_once", MakeDef(0, 0, 2, 2, 0, 1, true), {0, 1, 2, 1, 0}},
    {"ping_pong_twice", MakeDef(0, 0, 2, 2, 0, 2, true), {0, 1, 2, 1, 0, 1, 2, 1, 0}},
    {"ping_pong_ease_in", MakeDef(2, 0, 4, 2, 0, 1, true), {0, 1, 4, 1, 0}},
    // no length: finishes on its first update after the delay, at the end value
    {"zero_duration", MakeDef(0, 3, 7, 0), {7}},
    {"zero_duration_ease_out", MakeDef(1, 3, 7, 0, 2), {7}},
    {"zero_duration_repeating", MakeDef(0, 3, 7, 0, 0, 0, true), {7}},
    {"negative_duration", MakeDef(2, 3, 7, -5), {7}},
};

class TweenCurveTest : public ActionTest, public ::testing::WithParamInterface<CurveCase> {};

// Goes through a run in three stages: silence during the delay, one value per tick, and a single
// finish in the last listed tick. The finish is checked before each tick, so a run that ends early
// fails at the tick where it went wrong.
TEST_P(TweenCurveTest, ReportsHandComputedValuesAndFinishesOnTheLastTick) {
    const CurveCase& c = GetParam();
    // Rounds the delay up to whole ticks: 2 becomes 2.999 and is cut to 2, while no delay gives 0.
    const int delayTicks = static_cast<int>(c.def.delay + 0.999f);
    GameActionManager manager;
    RecordingDelegate rec;
    // A value that no case uses, so the check below proves that adding the action writes the start
    // value at once, before any update and even while a delay is pending.
    float target = -100.0f;
    const int id = manager.AddAction(target, c.def, &rec);
    EXPECT_EQ(target, c.def.startValue);

    for (int tick = 0; tick < delayTicks; ++tick) manager.Update();
    EXPECT_EQ(rec.Count(), 0u) << "nothing is reported while the delay runs";

    std::vector<float> seen;
    for (size_t tick = 0; tick < c.values.size(); ++tick) {
        ASSERT_EQ(rec.Finishes(), 0) << "finished early, before tick " << tick;
        const size_t before = rec.Values().size();
        manager.Update();
        // Stops the test when no value came, since reading the last one of an empty list would be
        // undefined.
        ASSERT_EQ(rec.Values().size(), before + 1) << "one value per tick";
        seen.push_back(rec.Values().back());
        // The last tick is left out because the finish then overwrites the target. For
        // ping_pong_once the last value reported is 0, but the target is left at 2.
        if (tick + 1 < c.values.size()) {
            EXPECT_EQ(target, seen.back()) << "tick " << tick;
        }
    }
    ASSERT_EQ(seen.size(), c.values.size());
    // The curves are computed in floats, so they are compared with a small tolerance; the target
    // was compared exactly because it holds the very value reported.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.values[i], 1e-5f) << "tick " << i;

    ASSERT_EQ(rec.Finishes(), 1);
    EXPECT_EQ(rec.events.back().type, ActionEvent::FINISH);
    EXPECT_EQ(rec.events.back().id, id);
    EXPECT_EQ(target, c.def.endValue) << "the finish leaves the end value in the target";
    EXPECT_TRUE(manager.actions.empty()) << "a finished tween is deleted in its last tick";

    // One more update shows that the finish is not reported twice.
    manager.Update();
    EXPECT_EQ(rec.Finishes(), 1);
}

INSTANTIATE_TEST_SUITE_P(Curves, TweenCurveTest, ::testing::ValuesIn(kCurves),
                         [](auto const& info) { return std::string(info.param.name); });

using TweenTest = ActionTest;

TEST_F(TweenTest, WithoutDelegateTheTargetKeepsTheLastComputedValue) {
    // A ping-pong run ends at its start value; only a delegate's finish writes the end value.
    GameActionManager manager;
    float target = 0.0f;
    manager.AddAction(target, MakeDef(0, 0, 2, 2, 0, 1, true), nullptr);
    const float expected[] = {0, 1, 2, 1, 0};
    for (float v : expected) {
        // The action must still be there before each of the five updates, so the run is neither
        // cut short nor ended at the turning point.
        ASSERT_FALSE(manager.actions.empty());
        manager.Update();
        EXPECT_EQ(target, v);
    }
    EXPECT_TRUE(manager.actions.empty());
    // With a delegate the same run would leave 2, the end value.
    EXPECT_EQ(target, 0.0f);
}

// There is no variable to write to; the delegate is the only way out for the values 1, 2 and 3.
TEST_F(TweenTest, InterpolateValueReportsWithoutTarget) {
    GameActionManager manager;
    RecordingDelegate rec;
    manager.InterpolateValue(MakeDef(0, 1, 3, 2), &rec);
    for (int i = 0; i < 3; ++i) manager.Update();
    EXPECT_EQ(rec.Values(), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(rec.Finishes(), 1);
}

TEST_F(TweenTest, RepeatZeroOrBelowRunsForEver) {
    for (int repeat : {0, -1, -7}) {
        GameActionManager manager;
        RecordingDelegate rec;
        // The run with repeat -1 also goes back and forth, so endless running is tried in both
        // forms.
        manager.InterpolateValue(MakeDef(0, 0, 3, 3, 0, repeat, repeat == -1), &rec);
        for (int i = 0; i < 1000; ++i) manager.Update();
        EXPECT_EQ(rec.Finishes(), 0) << "repeat " << repeat;
        // One report per tick over a thousand ticks: turning round or starting again costs no
        // silent tick.
        EXPECT_EQ(rec.Values().size(), 1000u) << "repeat " << repeat;
        ASSERT_EQ(manager.actions.size(), 1u);
        EXPECT_TRUE(manager.actions[0]->running);
    }
}

TEST_F(TweenTest, FractionalDelayIsCountedDownByTheAdvance) {
    // 1.5 takes two ticks (1.5 -> 0.5 -> -0.5); the third tick starts the run.
    GameActionManager manager;
    RecordingDelegate rec;
    manager.InterpolateValue(MakeDef(0, 0, 1, 1, 0, 1, false, 1.5f), &rec);
    manager.Update();
    manager.Update();
    EXPECT_EQ(rec.Count(), 0u);
    // The 0.5 by which the delay was overrun is dropped, not carried over: the run starts at 0 and
    // not at 0.5.
    manager.Update();
    manager.Update();
    EXPECT_EQ(rec.Values(), (std::vector<float>{0, 1}));
    EXPECT_EQ(rec.Finishes(), 1);
}

TEST_F(TweenTest, FrameFactorScalesEveryAdvance) {
    // At 120 frames a second the factor is 0.5: twice the ticks for the same frame units,
    // delay included.
    context->frameFactor = 0.5f;
    GameActionManager manager;
    RecordingDelegate rec;
    manager.InterpolateValue(MakeDef(0, 0, 1, 1, 0, 1, false, 1.0f), &rec);
    // Two updates of 0.5 use up the delay of 1. The next three report 0, 0.5 and 1, so five
    // updates do what three would do at a factor of 1.
    manager.Update();
    manager.Update();
    EXPECT_EQ(rec.Count(), 0u);
    for (int i = 0; i < 3; ++i) manager.Update();
    EXPECT_EQ(rec.Values(), (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(rec.Finishes(), 1);
}

// A tween of one frame unit (linear 0 to 1) under a game speed: how many ticks it takes.
struct SpeedCase {
    const char* name;
    // Without it neither the game speed nor the manager's speed affects the tween.
    bool followSpeed;
    float worldSpeed;
    float managerSpeed;  // set before every tick; 0 leaves the game speed in charge
    // Includes the first tick, which shows the start and does not advance.
    int ticks;
};

// At speed 0.25 the values are 0, 0.25, 0.5, 0.75 and 1, hence five ticks; at 0.5 there are three,
// at full speed two. When both speeds are set the manager's replaces the game's, it does not
// multiply it: 0.25 with a manager speed of 1 takes two ticks.
const SpeedCase kSpeeds[] = {
    {"plain_ignores_slow_motion", false, 0.25f, 0.0f, 2},
    {"follower_slowed_four_times", true, 0.25f, 0.0f, 5},
    {"follower_half_speed", true, 0.5f, 0.0f, 3},
    {"follower_full_speed", true, 1.0f, 0.0f, 2},
    {"manager_speed_overrides_game_speed", true, 1.0f, 0.25f, 5},
    {"manager_speed_over_slow_motion", true, 0.25f, 1.0f, 2},
    {"plain_ignores_manager_speed", false, 1.0f, 0.25f, 2},
};

class TweenSpeedTest : public ActionTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TweenSpeedTest, TicksUntilFinished) {
    const SpeedCase& c = GetParam();
    WORLD_SPEED_RATIO = c.worldSpeed;
    GameActionManager manager;
    RecordingDelegate rec;
    manager.InterpolateValue(MakeDef(0, 0, 1, 1, 0, 1, false, 0, c.followSpeed), &rec);
    int ticks = 0;
    // The limit of 100 turns a tween that never finishes into a failed comparison instead of an
    // endless loop.
    while (rec.Finishes() == 0 && ticks < 100) {
        // Set again on each round because an update resets it; set once, it would affect only the
        // first tick, which does not advance.
        manager.SetSpeed(c.managerSpeed);
        manager.Update();
        ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks);
}

INSTANTIATE_TEST_SUITE_P(Speeds, TweenSpeedTest, ::testing::ValuesIn(kSpeeds),
                         [](auto const& info) { return std::string(info.param.name); });

// The second update advances by 0.5 and the third by a full 1, which gives 0.5 and then 1.5. Had
// the speed stayed, the third value would be 1.
TEST_F(TweenTest, ManagerSpeedLastsOneTick) {
    GameActionManager manager;
    RecordingDelegate rec;
    manager.InterpolateValue(MakeDef(0, 0, 4, 4, 0, 1, false, 0, true), &rec);
    manager.Update();  // starts the run
    manager.SetSpeed(0.5f);
    manager.Update();
    EXPECT_EQ(manager.Speed(), 0.0f) << "reset after the tick";
    manager.Update();  // back to WORLD_SPEED_RATIO 1
    EXPECT_EQ(rec.Values(), (std::vector<float>{0, 0.5f, 1.5f}));
}

// A timer of d frame units reports its elapsed units and finishes on update d + 1.
struct TimerCase {
    const char* name;
    float duration;
    // Counted from 1. A length that is not whole is rounded up first, so 2.5 finishes on update 4.
    int finishUpdate;
};

// The timer of 2.5 reports 0, 1, 2 and then 2.5: the last step would reach 3 but is held at the
// length. The timer of 0 reports 0 and finishes in the same update.
const TimerCase kTimers[] = {
    {"one", 1, 2}, {"three", 3, 4}, {"ten", 10, 11}, {"zero", 0, 1}, {"fraction", 2.5f, 4},
};

class TimerTest : public ActionTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTest, FinishesOnItsDurationPlusFirstUpdate) {
    const TimerCase& c = GetParam();
    // At game speed 1 the two kinds of timer must agree, so both are held to the same numbers.
    for (bool world : {false, true}) {
        GameActionManager manager;
        RecordingDelegate rec;
        const int id = world ? manager.WorldSchedule(c.duration, &rec)
                             : manager.AddItem(std::make_unique<ActionScheduleItem>(c.duration, false), &rec);
        int updates = 0;
        while (rec.Finishes() == 0 && updates < 100) {
            manager.Update();
            ++updates;
        }
        EXPECT_EQ(updates, c.finishUpdate) << (world ? "WorldSchedule" : "ActionScheduleItem");
        ASSERT_FALSE(rec.events.empty());
        EXPECT_EQ(rec.events.back().id, id);
        const std::vector<float> values = rec.Values();
        // One report in each update, the finishing one included.
        ASSERT_EQ(values.size(), static_cast<size_t>(c.finishUpdate));
        EXPECT_EQ(values.front(), c.duration > 0 ? 0.0f : c.duration);
        EXPECT_EQ(values.back(), c.duration) << "the last report is the whole duration";
        EXPECT_TRUE(manager.actions.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Timers, TimerTest, ::testing::ValuesIn(kTimers),
                         [](auto const& info) { return std::string(info.param.name); });

// Uses the parameterised fixture without a parameter, so GetParam must not be called here. Both
// timers sit in one manager and get the same updates; only the way they were added differs.
TEST_F(TimerTest, WorldScheduleFollowsTheGameSpeedAndAPlainTimerDoesNot) {
    WORLD_SPEED_RATIO = 0.5f;
    GameActionManager manager;
    RecordingDelegate world;
    RecordingDelegate plain;
    manager.WorldSchedule(2, &world);
    manager.AddItem(std::make_unique<ActionScheduleItem>(2, false), &plain);
    int worldDone = 0;
    int plainDone = 0;
    for (int update = 1; update <= 10; ++update) {
        manager.Update();
        // Notes only the first update at which the finish is seen, since the count stays at 1 for
        // the rest of the loop.
        if (worldDone == 0 && world.Finishes() == 1) worldDone = update;
        if (plainDone == 0 && plain.Finishes() == 1) plainDone = update;
    }
    EXPECT_EQ(plainDone, 3);
    EXPECT_EQ(worldDone, 5);  // 0, 0.5, 1, 1.5, 2
    EXPECT_EQ(world.Values(), (std::vector<float>{0, 0.5f, 1, 1.5f, 2}));
}

using PointTweenTest = ActionTest;

TEST_F(PointTweenTest, MovesAlongTheLineAndEndsExactlyOnTheEndPoint) {
    GameActionManager manager;
    RecordingDelegate rec;
    ActionItemDef def = MakeDef(0, 0, 0, 5);
    def.startPoint = b2Vec2(1, 1);
    // With length 5 and duration 5 each tick moves one unit, which is 0.6 in x and 0.8 in y.
    def.endPoint = b2Vec2(4, 5);  // length 5, direction (0.6, 0.8)
    b2Vec2 target(-9, -9);
    // Built apart from the add call so that the checks below see what the constructor alone writes
    // to the target.
    auto item = std::make_unique<ActionV2Item>(&target, def);
    EXPECT_EQ(target.x, 1.0f) << "the target starts at the start point";
    EXPECT_EQ(target.y, 1.0f);
    const int id = manager.AddItem(std::move(item), &rec);

    std::vector<b2Vec2> points;
    for (int i = 0; i < 6; ++i) {
        manager.Update();
        // The sixth update reports the last point and then the finish, so its latest event is the
        // finish. That makes six points and one finish, seven events.
        ASSERT_EQ(rec.events.back().type, i < 5 ? ActionEvent::POINT : ActionEvent::FINISH);
        points.push_back(target);
    }
    ASSERT_EQ(rec.events.size(), 7u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(points[i].x, 1 + 0.6f * i, 1e-5f) << i;
        EXPECT_NEAR(points[i].y, 1 + 0.8f * i, 1e-5f) << i;
        EXPECT_EQ(rec.events[i].id, id);
        // The target and the reported point carry the same number, so the comparison is exact;
        // only the comparison with the hand-computed line needs a tolerance.
        EXPECT_EQ(rec.events[i].point.x, points[i].x);
    }
    // The last point must match without tolerance: rounding built up along the line may not show
    // at the end.
    EXPECT_EQ(rec.events[5].point.x, 4.0f);
    EXPECT_EQ(rec.events[5].point.y, 5.0f);
    EXPECT_EQ(target.x, 4.0f);
    EXPECT_EQ(target.y, 5.0f);
    EXPECT_EQ(rec.Finishes(), 1);
    EXPECT_TRUE(manager.actions.empty());
}

TEST_F(PointTweenTest, EaseInFollowsTheCurveOfTheDistance) {
    // distance 0 + (10 / 2^2) t^2 along +x: 0, 2.5, 10
    GameActionManager manager;
    RecordingDelegate rec;
    ActionItemDef def = MakeDef(2, 0, 0, 2, 0);
    // Both points have y = 3, so the whole movement is in x and the distance can be read off
    // directly.
    def.startPoint = b2Vec2(0, 3);
    def.endPoint = b2Vec2(10, 3);
    manager.AddItem(std::make_unique<ActionV2Item>(nullptr, def), &rec);
    for (int i = 0; i < 3; ++i) manager.Update();
    ASSERT_EQ(rec.events.size(), 4u);
    EXPECT_NEAR(rec.events[0].point.x, 0.0f, 1e-5f);
    EXPECT_NEAR(rec.events[1].point.x, 2.5f, 1e-5f);
    EXPECT_EQ(rec.events[2].point.x, 10.0f);
    EXPECT_EQ(rec.events[2].point.y, 3.0f);
    EXPECT_EQ(rec.events[3].type, ActionEvent::FINISH);
}

// A float tween of this shape reports 0 last. Here the fifth tick would likewise be back at the
// start, but the target gets the end point instead: 0, 1, 2, 1, 2.
TEST_F(PointTweenTest, PingPongEndsOnTheEndPointNotTheStart) {
    GameActionManager manager;
    RecordingDelegate rec;
    ActionItemDef def = MakeDef(0, 0, 0, 2, 0, 1, true);
    def.endPoint = b2Vec2(2, 0);
    b2Vec2 target(0, 0);
    manager.AddItem(std::make_unique<ActionV2Item>(&target, def), &rec);
    const float xs[] = {0, 1, 2, 1, 2};
    for (float x : xs) {
        manager.Update();
        EXPECT_NEAR(target.x, x, 1e-5f);
    }
    EXPECT_EQ(rec.Finishes(), 1);
}

TEST_F(PointTweenTest, CoincidentPointsStayAtTheStartAndFinishOnTheEnd) {
    // 1e-8 apart is below the float epsilon: no direction, distance 0 throughout.
    GameActionManager manager;
    RecordingDelegate rec;
    ActionItemDef def = MakeDef(0, 0, 0, 2);
    def.startPoint = b2Vec2(0, 0);
    def.endPoint = b2Vec2(1e-8f, 0);
    // Starts away from both points, so the later 0 shows that the start point was written.
    b2Vec2 target(5, 5);
    manager.AddItem(std::make_unique<ActionV2Item>(&target, def), &rec);
    manager.Update();
    manager.Update();
    EXPECT_EQ(target.x, 0.0f);
    manager.Update();
    // Exact on purpose: a tolerance would not tell 1e-8 from the 0 of the ticks before.
    EXPECT_EQ(target.x, 1e-8f);
    EXPECT_EQ(rec.Finishes(), 1);
}

// A single update is enough to reach the end and finish, and no point between the two is passed
// through.
TEST_F(PointTweenTest, ZeroDurationJumpsToTheEndPoint) {
    GameActionManager manager;
    RecordingDelegate rec;
    ActionItemDef def = MakeDef(0, 0, 0, 0);
    def.startPoint = b2Vec2(1, 2);
    def.endPoint = b2Vec2(3, 4);
    b2Vec2 target(0, 0);
    manager.AddItem(std::make_unique<ActionV2Item>(&target, def), &rec);
    manager.Update();
    EXPECT_EQ(target.x, 3.0f);
    EXPECT_EQ(target.y, 4.0f);
    EXPECT_EQ(rec.Finishes(), 1);
    EXPECT_TRUE(manager.actions.empty());
}

}  // namespace
