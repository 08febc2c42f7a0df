#include "fighters/control/RDControlAI.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The reaction times a level gives, already scaled by 8/9 (hand-computed from the raw
// values 170c + 30, 100c + 50, 200c + 100, 40c + 30, 40c + 60 and 55c + 45 with their floors).
struct SpeedCase {
    const char* name;
    int level;
    bool telegraph;
    int storedLevel;
    float attackDelayBase;
    float attackWaitBase;
    float strikeReaction;
    float trackDelayBase;
    float skillDelayBase;
    float throwReaction;
    float slashReaction;
};

std::ostream& operator<<(std::ostream& out, const SpeedCase& c) { return out << c.name; }

class AISpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(AISpeed, LevelSetsEveryReactionTime)
{
    const SpeedCase& c = GetParam();
    RDControlAI ai(nullptr);
    ai.telegraph = c.telegraph;
    ai.UpdateAISpeed(c.level);
    EXPECT_EQ(ai.level, c.storedLevel);
    EXPECT_NEAR(ai.attackDelayBase, c.attackDelayBase, 1e-3f);
    EXPECT_NEAR(ai.attackWaitBase, c.attackWaitBase, 1e-3f);
    EXPECT_NEAR(ai.strikeReaction, c.strikeReaction, 1e-3f);
    EXPECT_NEAR(ai.trackDelayBase, c.trackDelayBase, 1e-3f);
    EXPECT_NEAR(ai.skillDelayBase, c.skillDelayBase, 1e-3f);
    EXPECT_NEAR(ai.throwReaction, c.throwReaction, 1e-3f);
    EXPECT_NEAR(ai.slashReaction, c.slashReaction, 1e-3f);
}

// With telegraphing the pause falls after a strike (attack delay) and the strike is held
// for its reaction; without, the wait comes before the limb is chosen and the hold is short.
INSTANTIATE_TEST_SUITE_P(
    Levels, AISpeed,
    ::testing::Values(
        SpeedCase{"Level0Telegraph", 0, true, 0, 177.7778f, 0.0f, 62.2222f, 133.3333f, 266.6667f, 88.8889f, 88.8889f},
        SpeedCase{"Level0Plain", 0, false, 0, 0.0f, 62.2222f, 13.3333f, 133.3333f, 266.6667f, 88.8889f, 88.8889f},
        SpeedCase{"Level100Telegraph", 100, true, 100, 26.6667f, 0.0f, 26.6667f, 44.4444f, 88.8889f, 53.3333f,
                  40.0f},
        SpeedCase{"Level100Plain", 100, false, 100, 0.0f, 26.6667f, 13.3333f, 44.4444f, 88.8889f, 53.3333f, 40.0f},
        // Below 0 counts as 0.
        SpeedCase{"NegativeLevel", -20, true, 0, 177.7778f, 0.0f, 62.2222f, 133.3333f, 266.6667f, 88.8889f,
                  88.8889f},
        // Past the scale the floors hold, except for the attack delay, which has none.
        SpeedCase{"Level200Telegraph", 200, true, 200, -124.4444f, 0.0f, 13.3333f, 26.6667f, 53.3333f, 26.6667f,
                  26.6667f}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

}  // namespace
