// The programs that build whole main screens get them as the game does: with the floors wired.
#include "game/GameWiring.h"
#include "net/modes/LanLaunch.h"
#include "platform/net/MemoryNetwork.h"

#include <gtest/gtest.h>

namespace {

class WiredGame : public ::testing::Environment {
public:
    void SetUp() override
    {
        WireGame();
        // A LAN lobby a test builds listens on a network of its own, never the machine's.
        SetLanSocketLayer(&phone);
    }
    void TearDown() override { SetLanSocketLayer(nullptr); }
    MemoryNetwork network;
    MemoryHost phone{network, "192.168.77.1"};
};

const ::testing::Environment* const kWired = ::testing::AddGlobalTestEnvironment(new WiredGame());

}  // namespace
