// The programs that build whole main screens get them as the game does: with the floors wired.
#include "game/GameWiring.h"

#include <gtest/gtest.h>

namespace {

class WiredGame : public ::testing::Environment {
public:
    void SetUp() override { WireGame(); }
};

const ::testing::Environment* const kWired = ::testing::AddGlobalTestEnvironment(new WiredGame());

}  // namespace
