// The LAN options as the game's option reader hands them over: a name, the argument after it
// (null after the last), and how many arguments each takes.

#include "net/modes/LanLaunch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(LanLaunch, OptionsTakeTheirValues)
{
    LanLaunch launch;
    std::string wanted;
    EXPECT_EQ(ParseLanOption("--lan-host", "versus", wanted, launch), 2);
    EXPECT_EQ(ParseLanOption("--lan-levels", "50,1", wanted, launch), 2);
    EXPECT_EQ(ParseLanOption("--lan-start", "2", wanted, launch), 2);
    EXPECT_EQ(ParseLanOption("--event-log", "/tmp/x.log", wanted, launch), 2);
    EXPECT_EQ(ParseLanOption("--map", "6", wanted, launch), 0) << "not a LAN option";
    EXPECT_TRUE(launch.host);
    EXPECT_EQ(launch.levels[0], 50);
    EXPECT_EQ(launch.levels[1], 1);
    EXPECT_EQ(launch.startWithJoiners, 2);
    EXPECT_EQ(launch.eventLog, "/tmp/x.log");
    EXPECT_TRUE(launch.Wanted());
}

TEST(LanLaunch, JoinTakesAnAddressOnlyWhenOneFollows)
{
    struct Case {
        char const* value;
        int taken;
        char const* address;
    };
    Case const cases[] = {
        {nullptr, 1, ""},          // the last argument
        {"--frames", 1, ""},       // another option follows
        {"192.168.77.1", 2, "192.168.77.1"},
        {"10.0.0.9", 2, "10.0.0.9"},
    };
    for (Case const& c : cases) {
        LanLaunch launch;
        std::string wanted;
        EXPECT_EQ(ParseLanOption("--lan-join", c.value, wanted, launch), c.taken) << (c.value ? c.value : "null");
        EXPECT_TRUE(launch.join);
        EXPECT_EQ(launch.joinAddress, c.address);
    }
}

TEST(LanLaunch, BadValuesAreRefusedWithWhatTheOptionTakes)
{
    struct Case {
        char const* name;
        char const* value;
    };
    // A name would need a lookup that may leave the network; a public or loopback address
    // is no room of a local network.
    Case const cases[] = {
        {"--lan-host", "coop"},      {"--lan-host", nullptr},   {"--lan-levels", "0,1"},
        {"--lan-levels", "1,51"},    {"--lan-levels", "5"},     {"--lan-levels", "1,2,3"},
        {"--lan-levels", ",1"},      {"--lan-start", "0"},      {"--lan-start", "9"},
        {"--lan-start", "2x"},       {"--lan-join", "8.8.8.8"}, {"--lan-join", "127.0.0.1"},
        {"--lan-join", "router.lan"}, {"--event-log", ""},      {"--event-log", nullptr},
    };
    for (Case const& c : cases) {
        LanLaunch launch;
        std::string wanted;
        EXPECT_EQ(ParseLanOption(c.name, c.value, wanted, launch), -1) << c.name << " " << (c.value ? c.value : "null");
        EXPECT_FALSE(wanted.empty()) << c.name;
    }
    LanLaunch both;
    std::string wanted;
    ASSERT_EQ(ParseLanOption("--lan-join", nullptr, wanted, both), 1);
    EXPECT_EQ(ParseLanOption("--lan-host", "versus", wanted, both), -1) << "host and join at once";
}

// The room's own settings mean nothing to a joiner or a game that hosts nothing: refused, not
// silently ignored, whichever order the options came in.
TEST(LanLaunch, RoomSettingsNeedAHostedRoom)
{
    const struct {
        std::vector<std::pair<char const*, char const*>> options;
        bool accepted;
    } cases[] = {
        {{{"--lan-host", "versus"}, {"--lan-start", "1"}, {"--lan-levels", "1,50"}}, true},
        {{{"--lan-levels", "2,2"}, {"--lan-start", "3"}, {"--lan-host", "waves"}}, true},
        {{{"--lan-join", nullptr}}, true},
        {{}, true},
        {{{"--lan-start", "1"}}, false},
        {{{"--lan-levels", "1,1"}}, false},
        {{{"--lan-join", nullptr}, {"--lan-levels", "5,5"}}, false},
    };
    for (auto const& c : cases) {
        LanLaunch launch;
        std::string wanted;
        for (auto const& [name, value] : c.options)
            ASSERT_GT(ParseLanOption(name, value, wanted, launch), 0) << name;
        std::string problem;
        EXPECT_EQ(CheckLanLaunch(launch, problem), c.accepted) << c.options.size() << " options";
        EXPECT_EQ(problem.empty(), c.accepted) << problem;
        if (!c.accepted) {
            EXPECT_NE(problem.find("--lan-host"), std::string::npos) << problem;
        }
    }
}

}  // namespace
