// The versus host's waiting room: who is listed, who may strike, and how the fight starts
// past it (the play button, or by itself with enough joiners).

#include "LobbyToasts.h"
#include "VersusRoom.h"

#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "net/lobby/LobbyView.h"
#include "net/lobby/NetPlayerInfo.h"
#include "net/transport/NetPorts.h"
#include "net/modes/LanHostRoom.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using versus_room::Joiner;
using versus_room::VersusMatch;

class VersusWaitingRoom : public VersusMatch {
protected:
    std::vector<NetRagdoll*> Rows() const
    {
        std::vector<NetRagdoll*> out;
        for (NetPlayerInfo const* row : host->lobbyView->rows)
            out.push_back(row->ragdoll);
        return out;
    }
    bool AllHarmless(bool harmless) const
    {
        for (NetRagdoll* fighter : Rows()) {
            if (RDBoneTestAccess::Attack(fighter->GetBone()).noAttack != harmless)
                return false;
        }
        return true;
    }
    NetRagdoll* OnHost(Joiner& joiner) { return host->FindPlayer(joiner.mode->OwnFighter()->ownerId); }
};

TEST_F(VersusWaitingRoom, JoinersAreListedInTheirOrderUntilTheyLeaveAndPlayStartsTheFight)
{
    host->InitProcess();
    ASSERT_EQ(Rows(), std::vector<NetRagdoll*>{host->ownFighter});
    Joiner& first = AddJoiner("192.168.77.2");
    ASSERT_TRUE(FramesUntil(900, [&] { return Rows().size() == 2; }));
    AddJoiner("192.168.77.3");
    ASSERT_TRUE(FramesUntil(900, [&] { return Rows().size() == 3; }));
    EXPECT_EQ(Rows()[1], OnHost(first));
    Frame();
    EXPECT_TRUE(AllHarmless(true)) << "nobody strikes while the room waits";

    // The second joiner goes: its row goes before its fighter is deleted.
    joiners.pop_back();
    ASSERT_TRUE(FramesUntil(300, [&] { return Rows().size() == 2; }));
    EXPECT_EQ(Rows(), (std::vector<NetRagdoll*>{host->ownFighter, OnHost(first)}));
    for (int i = 0; i < 200; ++i)
        Frame();  // the leaver's fighter is removed from the world meanwhile
    EXPECT_EQ(Rows().size(), 2u);

    host->lobbyView->ButtonClickEventHandler(host->lobbyView->playButton);
    EXPECT_FALSE(host->started) << "the fight waits for the end of the slide";
    ASSERT_TRUE(FramesUntil(120, [&] {
        host->lobbyView->actionManager->Update();
        return host->started;
    }));
    EXPECT_FALSE(host->lobbyView->visible);
    EXPECT_TRUE(AllHarmless(false));
    EXPECT_TRUE(FramesUntil(60, [&] { return first.mode->started; }));
}

TEST_F(VersusWaitingRoom, ARoomThatStartsByItselfHidesTheWaitingRoom)
{
    host->startWithJoiners = 1;
    host->InitProcess();
    AddJoiner("192.168.77.2");
    ASSERT_TRUE(FramesUntil(900, [&] { return host->started; }));
    Frame();
    EXPECT_FALSE(host->lobbyView->visible);
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_TRUE(AllHarmless(false)) << "the fighters may strike once the fight runs";
}

// A room that cannot open says why on its plate and once in a toast, for as long as it cannot,
// and shows its number once a retry opens it.
TEST_F(VersusWaitingRoom, ARoomThatCannotOpenSaysWhyUntilItOpens)
{
    lobby_toasts::LobbyToasts toasts;
    auto const toasted = [&toasts](char const* start) {
        std::vector<std::string> const texts = toasts.Texts();
        return std::any_of(texts.begin(), texts.end(), [start](std::string const& t) { return t.rfind(start, 0) == 0; });
    };
    std::vector<NetInterface> const usable = hostMachine.interfaces;
    auto squatter = hostMachine.Listen(kReliablePort);  // another game on this phone
    ASSERT_TRUE(squatter);
    host->InitProcess();
    EXPECT_FALSE(host->room->serverOpen);
    EXPECT_EQ(host->lobbyView->closedText, LanHostRoom::kPortsInUseLabel);
    EXPECT_TRUE(toasted("The LAN ports are in use"));

    // Only a carrier address is up: nobody could hear the room.
    squatter.reset();
    NetAddress::ParseIp("100.64.0.7", hostMachine.interfaces.front().address);
    ASSERT_TRUE(FramesUntil(120, [&] { return host->lobbyView->closedText == LanHostRoom::kNoNetworkLabel; }));
    EXPECT_TRUE(toasted("No private network found"));
    EXPECT_FALSE(host->room->serverOpen);

    hostMachine.interfaces = usable;
    ASSERT_TRUE(FramesUntil(120, [&] { return host->room->serverOpen; }));
    EXPECT_TRUE(host->lobbyView->closedText.empty());
    Joiner& joiner = AddJoiner("192.168.77.2");
    EXPECT_TRUE(FramesUntil(600, [&] { return Rows().size() == 2; })) << "the room opened at the retry takes a joiner";
    (void)joiner;
}

}  // namespace
