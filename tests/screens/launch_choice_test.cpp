// The game's own command-line options: which mode, map and stage a run starts with.

#include "screens/LaunchChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LaunchChoice, OptionsReadIntoTheChoiceOrAreRefused)
{
    const struct {
        char const* name;
        char const* value;
        // 2 means the option and its value were both used, 0 that the name is not a launch option,
        // -1 that the value was refused.
        int taken;
        // A field the row's option does not set keeps its default: mode -1, map -1, stage 1.
        // Refused rows expect all three defaults, so "--map" "12" must leave map at -1.
        int mode;
        int map;
        int stage;
    } cases[] = {
        {"--mode", "waves", 2, PROCESS_WAVES, -1, 1},
        {"--mode", "story", 2, PROCESS_STORY, -1, 1},
        {"--mode", "Waves", -1, -1, -1, 1},
        {"--mode", "", -1, -1, -1, 1},
        {"--mode", nullptr, -1, -1, -1, 1},
        {"--map", "0", 2, -1, 0, 1},
        {"--map", "11", 2, -1, 11, 1},
        {"--map", "12", -1, -1, -1, 1},
        {"--map", "4x", -1, -1, -1, 1},
        {"--map", nullptr, -1, -1, -1, 1},
        {"--stage", "5", 2, -1, -1, 5},
        {"--stage", "6", -1, -1, -1, 1},
        {"--speed", "1", 0, -1, -1, 1},
    };
    for (auto const& c : cases) {
        LaunchChoice choice;
        std::string wanted;
        char const* shown = c.value != nullptr ? c.value : "(none)";
        EXPECT_EQ(ParseLaunchOption(c.name, c.value, wanted, choice), c.taken) << c.name << " " << shown;
        EXPECT_EQ(choice.mode, c.mode) << c.name;
        EXPECT_EQ(choice.map, c.map) << c.name;
        EXPECT_EQ(choice.stage, c.stage) << c.name;
        // An unknown name is no refusal: "--speed" returns 0 and must leave the text empty.
        EXPECT_EQ(wanted.empty(), c.taken >= 0) << "a refusal says what the option takes";
    }
}

TEST(LaunchChoice, EveryModeOfTheTableIsNamedInTheRefusal)
{
    LaunchChoice choice;
    std::string wanted;
    ASSERT_EQ(ParseLaunchOption("--mode", "nothing", wanted, choice), -1);
    // Walking the table itself means a mode added there must also appear in the refusal text.
    for (int i = 0; i < kLaunchModeCount; ++i)
        EXPECT_NE(wanted.find(kLaunchModes[i].name), std::string::npos) << kLaunchModes[i].name;
}

// Only the story has stages: a stage beside any other mode (or none) is refused once every
// option is read, whichever came first.
TEST(LaunchChoice, AStageNeedsTheStory)
{
    const struct {
        char const* mode;
        // The "practice" row passes "1", which is also the default stage, yet is refused: the
        // check cannot rest on the stage number alone.
        char const* stage;
        bool accepted;
    } cases[] = {
        {"story", "3", true}, {"story", nullptr, true}, {nullptr, nullptr, true}, {"waves", nullptr, true},
        {nullptr, "2", false}, {"waves", "2", false},   {"practice", "1", false},
    };
    for (auto const& c : cases) {
        LaunchChoice choice;
        std::string wanted;
        // The stage is read first, while the mode is still -1, and must be accepted; the pair is
        // judged only by CheckLaunchChoice.
        if (c.stage != nullptr) {
            ASSERT_EQ(ParseLaunchOption("--stage", c.stage, wanted, choice), 2);
        }
        if (c.mode != nullptr) {
            ASSERT_EQ(ParseLaunchOption("--mode", c.mode, wanted, choice), 2);
        }
        std::string problem;
        EXPECT_EQ(CheckLaunchChoice(choice, problem), c.accepted) << (c.mode ? c.mode : "no mode");
        EXPECT_EQ(problem.empty(), c.accepted) << problem;
    }
}

}  // namespace
