// Recorded touches: what a recording may hold, how its touches come out by frame at another
// surface size, and that a recorded line reads back as the touch it was.
#include "platform/InputScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/TestFiles.h"

namespace {

using platform::InputRecorder;
using platform::InputScript;
using platform::ScriptedTouch;

// One malformed recording and the words its refusal must contain; `name` becomes part of the test
// name, so it may hold just letters, digits and underscores and must be unique.
struct BadScript {
    const char* name;
    const char* text;
    const char* problem;  // part of the message
};

const BadScript kBadScripts[] = {
    {"frames_go_back", "10 down 0 5 5\n9 up 0 5 5\n", "line 2: frame 9 comes after frame 10"},
    {"frame_zero", "0 down 0 5 5\n", "line 1: a touch is"},
    {"unknown_kind", "# a comment\n10 press 0 5 5\n", "line 2: \"press\" is not down, move or up"},
    {"fourth_finger", "10 down 3 5 5\n", "line 1: the finger is 0, 1 or 2"},
    {"position_not_a_number", "10 down 0 5x 5\n", "line 1: a position is a number"},
    {"position_beyond_any_surface", "10 down 0 5 1e9\n", "line 1: a position is a number"},
    {"missing_field", "10 down 0 5\n", "line 1: a touch is"},
    {"size_after_touches", "10 down 0 5 5\nsize 640 360\n", "line 2: the size line comes before"},
    {"size_of_nothing", "size 0 360\n", "line 1: a size line is"},
};

class BadScripts : public ::testing::TestWithParam<BadScript> {};

// The message is searched for the fragment, not compared whole, so its remaining wording can
// change freely.
TEST_P(BadScripts, AreRefusedNamingTheLine) {
    InputScript script;
    std::string problem;
    EXPECT_FALSE(script.Parse(GetParam().text, problem));
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(Lines, BadScripts, ::testing::ValuesIn(kBadScripts),
                         [](const testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

TEST(InputScriptTest, TouchesComeOutByFrameScaledToTheSurface) {
    InputScript script;
    std::string problem;
    // The text also covers a comment, a CRLF line ending, a blank line and two touches in one
    // frame, all of which must be accepted.
    ASSERT_TRUE(script.Parse("# made at 1280 x 720\r\nsize 1280 720\n\n5 down 0 640 360\n5 down 1 100 100\n"
                             "7 move 0 700 360\n20 up 0 700 360\n",
                             problem))
        << problem;
    // The first touches belong to frame 5, so asking for frame 4 must neither return them nor use
    // them up.
    EXPECT_TRUE(script.Take(4, 640, 360).empty());
    const auto five = script.Take(5, 640, 360);
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[0].kind, ScriptedTouch::Kind::Down);
    // The recorded position is scaled by the ratio of the surfaces: 640 * 640 / 1280 = 320, and in
    // height 360 * 360 / 720 = 180.
    EXPECT_FLOAT_EQ(five[0].x, 320.0f);
    EXPECT_FLOAT_EQ(five[0].y, 180.0f);
    EXPECT_EQ(five[1].finger, 1);
    // A frame that was skipped hands its touches to the next one asked for.
    const auto late = script.Take(30, 640, 360);
    // Frames 7 and 20 were both passed over, so frame 30 receives both touches, still in recorded
    // order.
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0].kind, ScriptedTouch::Kind::Move);
    EXPECT_EQ(late[1].kind, ScriptedTouch::Kind::Up);
    EXPECT_TRUE(script.Done());

    // Without a size line the positions are played as they stand.
    ASSERT_TRUE(script.Parse("3 down 2 11.5 7\n", problem));
    // Parsing again must forget the earlier size line; if 1280 x 720 still applied, 11.5 would
    // come out as 5.75.
    const auto plain = script.Take(3, 640, 360);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_FLOAT_EQ(plain[0].x, 11.5f);
}

TEST(InputScriptTest, ARecordingPlaysBackAsItWasMade) {
    testsupport::ScopedTempDir dir;
    const std::string path = dir.Path() + "run.input";
    // Two touches share frame 13, since frame numbers may repeat but not go back, and 50.25 needs
    // more than the one decimal that is kept.
    const ScriptedTouch made[] = {
        {12, ScriptedTouch::Kind::Down, 0, 100.5f, 50.0f},
        {13, ScriptedTouch::Kind::Move, 0, 120.0f, 50.25f},
        {13, ScriptedTouch::Kind::Down, 2, 10.0f, 10.0f},
        {40, ScriptedTouch::Kind::Up, 0, 120.0f, 50.0f},
    };
    {
        // The recorder lives in its own block and is never closed explicitly, so its destruction
        // must leave a complete file before `Load` opens it.
        InputRecorder recorder;
        std::string problem;
        ASSERT_TRUE(recorder.Open(path, 480, 270, problem)) << problem;
        for (const ScriptedTouch& touch : made)
            recorder.Write(touch);
    }
    InputScript script;
    std::string problem;
    ASSERT_TRUE(script.Load(path, problem)) << problem;
    EXPECT_FLOAT_EQ(script.Width(), 480.0f);
    // Frame 100 lies past the last touch, so one call returns the whole recording. The surface
    // equals the recorded one, which makes the scale 1.
    const auto played = script.Take(100, 480, 270);
    ASSERT_EQ(played.size(), 4u);
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].frame, made[i].frame);
        EXPECT_EQ(played[i].kind, made[i].kind);
        EXPECT_EQ(played[i].finger, made[i].finger);
        // Positions are kept to a tenth of a point.
        EXPECT_NEAR(played[i].x, made[i].x, 0.05f);
        EXPECT_NEAR(played[i].y, made[i].y, 0.05f);
    }

    InputRecorder blocked;
    // The folder `missing` does not exist and the recorder must not create it; opening fails with
    // a reason instead.
    EXPECT_FALSE(blocked.Open(dir.Path() + "missing/run.input", 480, 270, problem));
    EXPECT_NE(problem, "");
}

}  // namespace
