// A joiner's small ships under the fighters the host says ride one.

#include "FighterReplicaScene.h"

#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "net/objects/ships/NetShip.h"
#include "net/objects/ships/NetShipController.h"
#include "scene/space/Propeller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using fighter_replica::FighterReplicaScene;

class ShipReplica : public FighterReplicaScene {
protected:
    // The whole fighter moved by delta, as a record would place it.
    static void Move(NetRagdoll* fighter, b2Vec2 delta)
    {
        for (b2Body* part : fighter->bone->Bodies())
            part->SetTransform(part->GetPosition() + delta, part->GetAngle());
    }
    static float Lowest(NetRagdoll* fighter)
    {
        float lowest = 1e9f;
        for (b2Body* part : fighter->bone->JointBodies())
            lowest = std::min(lowest, part->GetPosition().y);
        return lowest;
    }
    // One joiner frame: the mode boards the riders, then the ships and the tweens move.
    void Frame()
    {
        ships.BoardShips(joinerWorld->GetRagdollList());
        ships.Update();
        GameActionManager::Process();
    }
    NetRagdoll* Rider(int id, float x)
    {
        NetRagdoll* rider = JoinerFighter(id);
        Move(rider, b2Vec2(x - rider->GetPosition().x, 0.0f));
        rider->onShip = true;
        return rider;
    }

    NetShipController ships;
};

TEST_F(ShipReplica, AShipComesUnderAFighterOnBoardAndFollowsItUpItsLeaveLine)
{
    // A fighter of size 1 whose lowest joint is at y = 10.
    auto bone = std::make_unique<RDBone>();
    bone->CreateRagdollBone(joinerPhysics, b2Vec2(-30.0f, 12.0f), 1.0f, -5, RDBoneDef());
    auto* rider = new NetRagdoll(nullptr);
    rider->SetBone(std::move(bone));
    joinerWorld->AddRagdoll(std::unique_ptr<Ragdoll>(rider));
    Move(rider, b2Vec2(0.0f, 10.0f - Lowest(rider)));
    rider->onShip = true;
    Frame();
    ASSERT_EQ(ships.ships.size(), 1u);
    NetShip* ship = ships.ships[0];
    EXPECT_NEAR(ship->position.y, 9.55f, 1e-4f);
    EXPECT_NEAR(ship->position.x, rider->GetPosition().x, 1e-4f);
    EXPECT_EQ(ship->hullSprite->size, b2Vec2(25.0f, 7.0f));
    EXPECT_NEAR(ship->propellers[0]->position.y, 9.55f - 6.4f, 1e-4f);
    Frame();
    EXPECT_EQ(ships.ships.size(), 1u);  // one ship per rider

    // Straight up it carries the ship straight up; past 1 unit the ship keeps to that line
    // although the fighter drifts sideways.
    Move(rider, b2Vec2(0.0f, 0.5f));
    Frame();
    EXPECT_NEAR(ship->position.y, 10.05f, 1e-4f);
    EXPECT_FLOAT_EQ(ship->leaveDirection.Length(), 0.0f);
    Move(rider, b2Vec2(0.0f, 1.0f));
    Frame();
    EXPECT_NEAR(ship->leaveDirection.y, 1.0f, 1e-4f);
    Move(rider, b2Vec2(6.0f, 2.0f));
    Frame();
    EXPECT_NEAR(ship->position.x, -30.0f, 1e-3f);
    EXPECT_NEAR(ship->position.y, 13.05f, 1e-3f);
    EXPECT_EQ(ship->hullSprite->position, ship->position);
}

TEST_F(ShipReplica, ALevelLeaveLineKeepsTheShipUnderTheRiderAtItsStartHeight)
{
    NetRagdoll* rider = Rider(1, 0.0f);
    Frame();
    NetShip* ship = ships.ships[0];
    float const height = ship->position.y;
    Move(rider, b2Vec2(3.0f, 0.0f));
    Frame();
    ASSERT_NEAR(ship->leaveDirection.x, 1.0f, 1e-4f);
    ASSERT_NEAR(ship->leaveDirection.y, 0.0f, 1e-4f);
    Move(rider, b2Vec2(2.0f, 4.0f));
    Frame();
    EXPECT_TRUE(std::isfinite(ship->position.x) && std::isfinite(ship->position.y));
    EXPECT_NEAR(ship->position.x, rider->GetPosition().x, 1e-3f);
    EXPECT_NEAR(ship->position.y, height, 1e-3f);
}

TEST_F(ShipReplica, AShipLeftByItsRiderFliesToTheMirroredStartAndIsRemoved)
{
    NetRagdoll* rider = Rider(1, -30.0f);
    Frame();
    b2Vec2 const start = ships.ships[0]->start;
    rider->onShip = false;
    std::vector<float> xs;
    for (int i = 0; i < 80 && !ships.ships.empty(); ++i) {
        Frame();
        if (!ships.ships.empty()) {
            xs.push_back(ships.ships[0]->position.x);
            EXPECT_NEAR(ships.ships[0]->position.y, start.y, 1e-4f);
        }
    }
    EXPECT_TRUE(ships.ships.empty());
    ASSERT_GE(xs.size(), 55u);
    EXPECT_LE(xs.size(), 62u);
    EXPECT_NEAR(xs.back(), -start.x, 0.5f);
    // Speeding up: the first half of the time covers less than half of the way.
    EXPECT_LT(xs[xs.size() / 2] - start.x, 30.0f);
    // The rider, off its ship, gets none again until it boards anew.
    Frame();
    EXPECT_TRUE(ships.ships.empty());
    rider->onShip = true;
    Frame();
    EXPECT_EQ(ships.ships.size(), 1u);
}

TEST_F(ShipReplica, WhileThePauseHoldsShipsNeitherMoveNorSpin)
{
    NetRagdoll* rider = Rider(1, 0.0f);
    Frame();
    NetShip* ship = ships.ships[0];
    float const angle = ship->propellers[0]->angle;
    context->paused = true;
    Move(rider, b2Vec2(0.0f, 5.0f));
    b2Vec2 const at = ship->position;
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(ship->position, at);
    EXPECT_FLOAT_EQ(ship->propellers[0]->angle, angle);
    context->paused = false;
    Frame();
    EXPECT_GT(ship->position.y, at.y + 4.0f);
    EXPECT_NE(ship->propellers[0]->angle, angle);
}

TEST_F(ShipReplica, EachRiderHasItsShipAndOnlyTheLeaversShipFliesOff)
{
    NetRagdoll* first = Rider(1, -20.0f);
    NetRagdoll* second = Rider(2, 20.0f);
    JoinerFighter(3);  // on foot: no ship
    Frame();
    ASSERT_EQ(ships.ships.size(), 2u);
    EXPECT_TRUE(ships.Carries(first));
    EXPECT_TRUE(ships.Carries(second));
    // The first fighter leaves the world: its ship lets it go before it is freed.
    ships.GoodbyeRagdoll(first);
    for (int i = 0; i < 70; ++i) {
        ships.Update();
        GameActionManager::Process();
    }
    ASSERT_EQ(ships.ships.size(), 1u);
    EXPECT_EQ(ships.ships[0]->fighter, second);
    ClearDrawn();
    ships.DrawShips(context->graphic);
    std::vector<std::string> const drawn = DrawnPictures();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "game_images/ship_small"), 1);
}

}  // namespace
