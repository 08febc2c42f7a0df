/*
 * Checks how GameInput turns touch and key events that arrive between two ticks into one state a
 * tick. State 1 is a down, 2 an up and 0 nothing new; a key also shows 3 in the tick after its
 * press. An event that meets a slot still showing the opposite one waits in a queue, and
 * ResetInput moves it in at the end of the tick. Readers therefore have to look at the slots
 * before ResetInput runs.
 */
#include "app/ui/GameInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One event as the engine layer hands it to the record between two ticks.
struct TouchEvent {
    enum Kind { Began, Moved, Ended } kind;
    int id;
    float x;
    float y;
};

// What a tick sees in one finger slot.
struct SlotView {
    int state;
    float x;
    float y;
};

struct SequenceCase {
    const char* name;
    std::vector<TouchEvent> events;  // all arrive before the first tick
    std::vector<SlotView> ticks;     // what slot 0 shows in consecutive ticks
};

void Apply(GameInput& input, const TouchEvent& e)
{
    switch (e.kind) {
    case TouchEvent::Began: input.TouchBegan(e.id, e.x, e.y); break;
    case TouchEvent::Moved: input.TouchMoved(e.id, e.x, e.y); break;
    case TouchEvent::Ended: input.TouchEnded(e.id, e.x, e.y); break;
    }
}

// In the tap, the down fills the slot and the up waits in the queue: the ticks show 1 at (10, 20),
// 2 at (15, 25), then 0 with the position kept. A move that follows a queued or shown up changes
// only the queue, and as no down came with it, the next tick keeps (5, 5).
const SequenceCase kSequences[] = {
    {"tap_within_one_frame",
     {{TouchEvent::Began, 0, 10, 20}, {TouchEvent::Ended, 0, 15, 25}},
     {{1, 10, 20}, {2, 15, 25}, {0, 15, 25}}},
    {"up_then_new_down_within_one_frame",
     {{TouchEvent::Ended, 0, 5, 5}, {TouchEvent::Began, 0, 50, 60}},
     {{2, 5, 5}, {1, 50, 60}, {0, 50, 60}}},
    {"move_after_up_goes_to_the_twin",
     {{TouchEvent::Ended, 0, 5, 5}, {TouchEvent::Moved, 0, 7, 9}},
     {{2, 5, 5}, {0, 5, 5}}},
    {"move_after_down_updates_the_slot",
     {{TouchEvent::Began, 0, 1, 1}, {TouchEvent::Moved, 0, 3, 4}},
     {{1, 3, 4}, {0, 3, 4}}},
    {"down_up_down_within_one_frame_keeps_the_first_down",
     // The second down meets a slot that already shows a down, so it replaces the slot's
     // position and clears the queued up.
     {{TouchEvent::Began, 0, 1, 1}, {TouchEvent::Ended, 0, 2, 2}, {TouchEvent::Began, 0, 3, 3}},
     {{1, 3, 3}, {0, 3, 3}}},
};

class InputSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(InputSequenceTest, TicksSeeEventsOneFrameEach)
{
    const SequenceCase& c = GetParam();
    GameInput input;
    for (const TouchEvent& e : c.events)
        Apply(input, e);
    for (size_t tick = 0; tick < c.ticks.size(); ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        // Compared before ResetInput, as a tick would read it; the reset then brings up the queued
        // event or clears the state.
        EXPECT_EQ(input.fingers[0].state, c.ticks[tick].state);
        EXPECT_FLOAT_EQ(input.fingers[0].x, c.ticks[tick].x);
        EXPECT_FLOAT_EQ(input.fingers[0].y, c.ticks[tick].y);
        input.ResetInput();
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, InputSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(InputRollOver, HeldFingerGoesQuietAndRemembersItsPosition)
{
    GameInput input;
    input.TouchBegan(1, 100, 200);
    input.ResetInput();
    // State 0 does not mean the finger is up, only that nothing began or ended in this tick.
    EXPECT_EQ(input.fingers[1].state, 0);
    EXPECT_FLOAT_EQ(input.fingers[1].prevX, 100);
    EXPECT_FLOAT_EQ(input.fingers[1].prevY, 200);

    input.TouchMoved(1, 130, 210);
    EXPECT_EQ(input.fingers[1].state, 0);
    // A move leaves prevX alone until the next ResetInput, so x - prevX is the way covered in this
    // frame, here 30.
    EXPECT_FLOAT_EQ(input.fingers[1].prevX, 100);
    EXPECT_FLOAT_EQ(input.fingers[1].x, 130);
    input.ResetInput();
    EXPECT_FLOAT_EQ(input.fingers[1].prevX, 130);
    EXPECT_FLOAT_EQ(input.fingers[1].prevY, 210);
}

TEST(InputRollOver, QueuedEventKeepsThePreviousPosition)
{
    // The queued up moves in, but prevX/prevY stay at the end of the frame before, so a
    // reader of the up still sees the whole stroke of the tap.
    GameInput input;
    input.TouchBegan(0, 10, 10);
    input.TouchEnded(0, 40, 10);
    input.ResetInput();
    EXPECT_EQ(input.fingers[0].state, 2);
    EXPECT_FLOAT_EQ(input.fingers[0].prevX, 0);
    EXPECT_FLOAT_EQ(input.fingers[0].x, 40);
    // Emptied once its event has moved in; otherwise the same up would show again in the next
    // tick.
    EXPECT_EQ(input.queuedFingers[0].state, 0);
}

TEST(InputSlots, FingersAreIndependentAndIdsAboveTwoAreIgnored)
{
    GameInput input;
    input.TouchBegan(0, 1, 1);
    input.TouchBegan(2, 3, 3);
    // A snapshot to compare with after the calls that must be ignored. Slots 0 and 2 already show
    // a down, so an up that went astray would land in the queue, which is why the loop compares
    // that too.
    const GameInput before = input;
    for (int id : {3, 4, 10, -1}) {
        input.TouchBegan(id, 99, 99);
        input.TouchMoved(id, 98, 98);
        input.TouchEnded(id, 97, 97);
    }
    for (int i = 0; i < GameInput::kFingerCount; ++i) {
        EXPECT_EQ(input.fingers[i].state, before.fingers[i].state) << i;
        EXPECT_FLOAT_EQ(input.fingers[i].x, before.fingers[i].x) << i;
        EXPECT_EQ(input.queuedFingers[i].state, before.queuedFingers[i].state) << i;
    }
    EXPECT_EQ(input.fingers[0].state, 1);
    EXPECT_EQ(input.fingers[1].state, 0);
    EXPECT_EQ(input.fingers[2].state, 1);
}

TEST(InputKeys, PressShowsOneThenThreeThenNothingAndReleaseShowsTwo)
{
    GameInput input;
    input.KeyPressed(65);
    EXPECT_EQ(input.keys[65], 1);
    input.ResetInput();
    EXPECT_EQ(input.keys[65], 3);
    input.ResetInput();
    // The key was never released: a held key goes quiet after two ticks and does not repeat.
    EXPECT_EQ(input.keys[65], 0);
    input.KeyReleased(65);
    EXPECT_EQ(input.keys[65], 2);
    input.ResetInput();
    EXPECT_EQ(input.keys[65], 0);
}

TEST(InputKeys, PressAndReleaseWithinOneFrameAreSeenInTurn)
{
    GameInput input;
    input.KeyPressed(10);
    input.KeyReleased(10);
    EXPECT_EQ(input.keys[10], 1);
    input.ResetInput();
    // The queued release takes the place of the 3 that a held key would show here.
    EXPECT_EQ(input.keys[10], 2);
    input.ResetInput();
    EXPECT_EQ(input.keys[10], 0);

    input.KeyReleased(11);
    input.KeyPressed(11);
    EXPECT_EQ(input.keys[11], 2);
    input.ResetInput();
    EXPECT_EQ(input.keys[11], 1);
    input.ResetInput();
    // The press arrived one tick late through the queue but then runs the usual course, 1 and then
    // 3.
    EXPECT_EQ(input.keys[11], 3);
}

TEST(InputKeys, CodesAreTakenModulo256EvenWhenNegative)
{
    GameInput input;
    input.KeyPressed(256 + 7);
    EXPECT_EQ(input.keys[7], 1);
    // A negative engine code must land inside the table, not before it.
    input.KeyPressed(-1);
    EXPECT_EQ(input.keys[255], 1);
    input.KeyReleased(-256 + 4);
    EXPECT_EQ(input.keys[4], 2);
}

}  // namespace
