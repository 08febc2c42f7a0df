// The versus host's waiting room: who is listed, who may strike, and how the fight starts
// past it (the play button, or by itself with enough joiners).

#include "VersusRoom.h"

#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "net/lobby/LobbyView.h"
#include "net/lobby/NetPlayerInfo.h"

#include <gtest/gtest.h>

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
            if (fighter->GetBone()->noAttack != harmless)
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

}  // namespace
