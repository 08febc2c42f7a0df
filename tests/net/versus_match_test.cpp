// A versus room in one process: the real host and joiner modes over the in-memory network.

#include "VersusRoom.h"

#include "net/transport/UDPClient.h"
#include "net/transport/UDPConnection.h"
#include "modes/shared/SimpleInfoDisplayer.h"
#include "net/modes/versus/VersusMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lan_room::RawPeer;
using versus_room::Joiner;
using versus_room::VersusMatch;

TEST_F(VersusMatch, TwoJoinersPlayToTheLastFighterStandingAndGoBackToTheLobby)
{
    host->startWithJoiners = 2;
    host->InitProcess();
    ASSERT_TRUE(host->room->serverOpen);
    EXPECT_FALSE(lobby->active) << "the host's own fighter takes the lobby fighter's place";
    Joiner& first = AddJoiner("192.168.77.2");
    Joiner& second = AddJoiner("192.168.77.3");

    ASSERT_TRUE(FramesUntil(900, [&] {
        return host->started && first.mode->started && second.mode->started && first.Fighters() == 3 &&
               second.Fighters() == 3;
    }));
    std::vector<NetRagdoll*> fighters = HostFighters();
    ASSERT_EQ(fighters.size(), 3u);
    for (NetRagdoll* fighter : fighters) {
        EXPECT_FLOAT_EQ(fighter->bone->MaxHealth(), 900.0f);
        EXPECT_FLOAT_EQ(fighter->bone->Strength(), 50.0f);
    }
    // Each joiner's own fighter is the host's fighter of its connection, built once.
    NetRagdoll* firstOnHost = host->FindPlayer(first.mode->room->netClient->ownId);
    NetRagdoll* secondOnHost = host->FindPlayer(second.mode->room->netClient->ownId);
    ASSERT_NE(firstOnHost, nullptr);
    ASSERT_NE(secondOnHost, nullptr);
    EXPECT_EQ(first.mode->OwnFighter()->objectId, firstOnHost->objectId);
    EXPECT_EQ(second.mode->OwnFighter()->objectId, secondOnHost->objectId);
    EXPECT_EQ(firstOnHost->address, "192.168.77.2");

    FatalHit(firstOnHost);
    EXPECT_FALSE(host->gameOver) << "two fighters still stand";
    FatalHit(secondOnHost);
    EXPECT_TRUE(host->gameOver);
    // Hits on the dead repeat nothing.
    FatalHit(secondOnHost);
    EXPECT_EQ(host->ending.begun, 1);

    ASSERT_TRUE(FramesUntil(400, [&] {
        return first.mode->gameOvers == 1 && second.mode->gameOvers == 1 && !host->ending.Running() &&
               !first.mode->ending.Running() && !second.mode->ending.Running();
    }));
    EXPECT_EQ(host->ending.winnerMessages, 1) << "the host's player is the last one standing";
    EXPECT_EQ(first.mode->ending.winnerMessages, 0);
    EXPECT_EQ(second.mode->ending.winnerMessages, 0);
    EXPECT_LE(first.mode->OwnFighter()->bone->Health(), 0.0f) << "the joiner saw its own fighter fall";
    EXPECT_FLOAT_EQ(hostScreen.speed, 1.0f) << "the slow motion eased back to the room's speed";

    // The host leaves: every joiner goes back to the LAN lobby.
    CloseHost();
    ASSERT_TRUE(FramesUntil(200, [&] { return first.mode->room->leftRoom && second.mode->room->leftRoom; }));
    EXPECT_EQ(first.screen.switches, std::vector<ProcessMode>{PROCESS_LAN});
    EXPECT_EQ(second.screen.switches, std::vector<ProcessMode>{PROCESS_LAN});
    EXPECT_FLOAT_EQ(first.screen.delayedAds, 60.0f);
}

TEST_F(VersusMatch, NoFighterLeftAliveStillEndsTheGameWithoutAWinner)
{
    host->startWithJoiners = 1;
    host->InitProcess();
    Joiner& joiner = AddJoiner("192.168.77.2");
    ASSERT_TRUE(FramesUntil(900, [&] { return host->started && joiner.Fighters() == 2; }));
    NetRagdoll* other = host->FindPlayer(joiner.mode->room->netClient->ownId);
    ASSERT_NE(other, nullptr);
    // The lobby's switched-off fighter keeps its health; it is no fighter of the room.
    ASSERT_GT(lobby->bone->Health(), 0.0f);
    other->bone->SetHealth(0.0f);
    FatalHit(host->ownFighter);
    EXPECT_TRUE(host->gameOver);
    ASSERT_TRUE(FramesUntil(400, [&] { return !host->ending.Running() && joiner.mode->gameOvers == 1; }));
    EXPECT_EQ(host->ending.winnerMessages, 0);
}

TEST_F(VersusMatch, AJoinerThatComesAfterTheStartIsToldTheFightRuns)
{
    host->startWithJoiners = 1;
    host->InitProcess();
    Joiner& first = AddJoiner("192.168.77.2");
    ASSERT_TRUE(FramesUntil(900, [&] { return host->started && first.mode->started; }));
    Joiner& late = AddJoiner("192.168.77.3");
    ASSERT_TRUE(FramesUntil(900, [&] { return late.Fighters() == 3; }));
    // Without it, its power requests would never be sent for the whole match.
    EXPECT_TRUE(FramesUntil(60, [&] { return late.mode->started; }));
}

TEST_F(VersusMatch, AJoinersTouchesSteerItsOwnFighterOnTheHost)
{
    host->InitProcess();
    Joiner& joiner = AddJoiner("192.168.77.2");
    ASSERT_TRUE(FramesUntil(900, [&] {
        return joiner.mode->OwnFighter()->ownerId >= 0 && host->FindPlayer(joiner.mode->OwnFighter()->ownerId) != nullptr;
    }));
    NetRagdoll* steered = host->FindPlayer(joiner.mode->OwnFighter()->ownerId);
    // Let it land from the waiting pose.
    for (int i = 0; i < 120; ++i)
        Frame();
    float const startX = steered->GetPosition().x;
    float const hostX = host->ownFighter->GetPosition().x;

    // The joiner drags to the right of its fighter and holds.
    int frameNo = 0;
    for (int i = 0; i < 90; ++i) {
        Frame([&](Joiner& j) {
            if (&j != &joiner)
                return;
            b2Vec2 const at = j.mode->OwnFighter()->GetPosition();
            b2Vec2 const target = at + b2Vec2(8.0f, 0.0f);
            int const state = frameNo == 0 ? 1 : 0;
            SetFinger(0, state, frameNo == 0 ? at : target, frameNo <= 1 ? at : target);
            ++frameNo;
        });
    }
    EXPECT_GT(steered->GetPosition().x - startX, 1.5f) << "the host's copy walked where the joiner dragged";
    EXPECT_NEAR(host->ownFighter->GetPosition().x, hostX, 1.0f) << "the host's own player was not steered";
}

TEST_F(VersusMatch, AHostileJoinerIsDroppedWhileTheHonestOnePlaysOn)
{
    host->InitProcess();
    Joiner& honest = AddJoiner("192.168.77.2");
    ASSERT_TRUE(FramesUntil(900, [&] { return honest.Fighters() == 2; }));

    RawPeer hostile(network, "192.168.77.9");
    ASSERT_TRUE(Connect(hostile));
    // Two joins on one connection build one fighter.
    hostile.Send("2,25,0,0,0,0,65536,65536,2147483647*");
    hostile.Send("2,3,0,0,0,0,0,0,1*");
    ASSERT_TRUE(FramesUntil(300, [&] { return HostFighters().size() == 3; }));
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(HostFighters().size(), 3u);
    NetRagdoll* hostileFighter = host->FindPlayer(hostile.Id());
    ASSERT_NE(hostileFighter, nullptr);
    EXPECT_EQ(hostileFighter->skinInfo.skinType, 0) << "no picture of 64k x 64k is fetched";
    EXPECT_EQ(hostileFighter->level, JoinRequest::kMaxLevel);

    // Non-finite and huge touches change nothing; powers before the start do nothing.
    b2Vec2 const before = hostileFighter->GetPosition();
    hostile.Send("1,0*0,0,nan,1,5,5,0,0,0,0,0");
    hostile.Send("1,0*0,0,1,1,1e30,5,1,0,0,0,0");
    hostile.Send("1,0*0,0,1,1,999999999999999999999999999999999999999,5,1,0,0,0,0");
    hostile.Send("1,4*nan,3");
    hostile.Send("1,1*");
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_TRUE(std::isfinite(hostileFighter->GetPosition().x));
    EXPECT_NEAR(hostileFighter->GetPosition().x, before.x, 2.0f);

    // A flood in one frame: dropped, its fighter leaves, and the match goes on.
    for (int i = 0; i < 2 * LanHostRoom::kMessagesPerFrame; ++i)
        hostile.Send("1,3*");
    // All of it is in before the host's next frame reads: the connection's reader has queued
    // every record (it may lag on a busy machine; the queue holds far more than this).
    int const hostileId = hostile.Id();
    UDPConnection* const hostileOnHost = host->room->netServer->server->FindConnection(hostileId);
    ASSERT_NE(hostileOnHost, nullptr);
    size_t const flood = 2 * LanHostRoom::kMessagesPerFrame;
    auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (hostileOnHost->Queue().size() < flood && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(hostileOnHost->Queue().size(), flood);
    ASSERT_TRUE(FramesUntil(300, [&] { return host->FindPlayer(hostileId) == nullptr; }));
    EXPECT_EQ(host->room->droppedConnections, std::vector<int>{hostileId});
    ASSERT_TRUE(FramesUntil(300, [&] { return !hostile.client->IsConnected(); }));
    EXPECT_EQ(HostFighters().size(), 2u);
    EXPECT_FALSE(honest.mode->room->leftRoom);
    ASSERT_TRUE(FramesUntil(300, [&] { return honest.Fighters() == 2; })) << "the honest joiner saw the leaver go";
    // The honest joiner keeps getting the fight.
    float const healthBefore = honest.mode->OwnFighter()->bone->Health();
    host->FindPlayer(honest.mode->OwnFighter()->ownerId)->bone->SetHealth(healthBefore - 100.0f);
    ASSERT_TRUE(FramesUntil(120, [&] { return honest.mode->OwnFighter()->bone->Health() < healthBefore; }));
}

TEST_F(VersusMatch, GarbageFromAJoinerCountsUntilItIsDropped)
{
    host->InitProcess();
    RawPeer peer(network, "192.168.77.7");
    ASSERT_TRUE(Connect(peer));
    int const id = peer.Id();
    // A few a frame, below the flood limit: only the count of bad messages drops it.
    for (int round = 0; round < 10 && host->room->droppedConnections.empty(); ++round) {
        for (char const* text : {"not a record", "7,7*", "1,99*", "2,1*"})
            peer.Send(text);
        for (int i = 0; i < 3; ++i)
            Frame();
    }
    EXPECT_EQ(host->room->droppedConnections, std::vector<int>{id});
}

TEST_F(VersusMatch, EachPhoneShowsTheFightersCardsAndItsOwnLossWithNothingToRevive)
{
    host->startWithJoiners = 1;
    host->InitProcess();
    Joiner& joiner = AddJoiner("192.168.77.2");
    ASSERT_TRUE(FramesUntil(900, [&] { return host->started && joiner.Fighters() == 2; }));
    EXPECT_EQ(host->infoDisplayer->playerCards.size() + host->infoDisplayer->otherCards.size(), 2u);
    EXPECT_EQ(joiner.mode->infoDisplayer->playerCards.size() + joiner.mode->infoDisplayer->otherCards.size(), 2u);

    // The joiner's fighter falls on the host; the joiner sees its own loss, the host does not.
    FatalHit(host->FindPlayer(joiner.mode->OwnFighter()->ownerId));
    ASSERT_TRUE(FramesUntil(300, [&] { return joiner.mode->lostView->isShown; }));
    EXPECT_EQ(joiner.screen.lost, 1);
    EXPECT_EQ(joiner.mode->lostView->lifeCount, 0) << "a versus loss offers no revive";
    EXPECT_FALSE(host->lostView->isShown);
    EXPECT_EQ(hostScreen.lost, 0);
}

}  // namespace
