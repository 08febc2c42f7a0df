// Delivery ships frame by frame: boarding, the flight down, the hover as a platform only its
// fighter stands on, the jump off towards the middle and the flight away; where the
// controller lets them start and land; fighters released or gone early.

#include "ship_fixture.h"

#include "fighters/body/RDControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

using ship_test::ShipScene;

// The lowest of the fighter's parts the ship seats it by (the blocks left out).
float LowestJoint(RDBone* body)
{
    float lowest = std::numeric_limits<float>::max();
    for (b2Body* part : body->JointBodies())
        lowest = std::min(lowest, part->GetPosition().y);
    return lowest;
}

// What the ship is doing in one frame.
std::string Phase(SpaceShip const* ship)
{
    if (!ship->isActive)
        return "gone";
    if (ship->leaveAction != 0)
        return "leaving";
    if (ship->platformBody != nullptr || ship->jumpTimer != 0)
        return "hovering";
    if (ship->flyAction != 0)
        return "flying";
    return "waiting";
}

class ShipFlight : public ShipScene {
protected:
    ShipFlight() { scene->ChangeMap(SCENE_MAP_FLAT_SHIP, false); }
};

TEST_F(ShipFlight, WaitsFliesDownHoversLetsTheFighterJumpAndFliesAway)
{
    Ragdoll* fighter = AddFighter(0.0f, -2);
    fighter->controlEnabled = true;
    ships->AddShip(fighter, b2Vec2(10.0f, 0.0f), 20.0f);
    ASSERT_EQ(ships->ships.size(), 1u);
    SpaceShip* ship = ships->ships.front();
    EXPECT_FALSE(fighter->controlEnabled) << "carried fighters do not steer";
    EXPECT_FLOAT_EQ(ship->startPoint.y, 80.0f) << "10 above the 140 high map";
    const b2Vec2 start = ship->startPoint;
    const b2Vec2 landing = ship->landingPoint;

    std::vector<std::string> phases;
    b2Vec2 jumpedFrom(0.0f, 0.0f);
    for (int frame = 0; frame < 300 && !ships->ships.empty(); ++frame) {
        // The ship seats its fighter before its tween moves it on in the same frame.
        const b2Vec2 seatedAt = ship->position;
        const bool seating = ship->flyAction != 0 || ship->startTimer != 0;
        Frame();
        if (ships->ships.empty())
            break;
        const std::string phase = Phase(ship);
        if (phases.empty() || phases.back() != phase)
            phases.push_back(phase);
        if (seating) {
            // Seated every frame: its lowest joint one joint radius above the deck.
            EXPECT_NEAR(LowestJoint(fighter->bone), seatedAt.y + fighter->bone->Radius(), 0.05f) << frame;
            EXPECT_NEAR(fighter->bone->Hip()->GetPosition().x, seatedAt.x, 1e-3f) << frame;
        }
        if (phase == "waiting") {
            EXPECT_EQ(ship->position, start) << frame;
        }
        if (ship->ragdoll == nullptr && jumpedFrom.y == 0.0f)
            jumpedFrom = ship->position;
    }
    EXPECT_TRUE(ships->ships.empty()) << "a ship that has flown away is deleted";
    EXPECT_EQ(phases, (std::vector<std::string>{"waiting", "flying", "hovering", "leaving", "gone"}));
    EXPECT_EQ(jumpedFrom, landing) << "the fighter jumps off where the ship landed";
    EXPECT_TRUE(fighter->controlEnabled);
    // Down on the big ship's deck below, alive.
    Frames(60);
    EXPECT_GT(LowestJoint(fighter->bone), scene->fixedPoint.y);
    EXPECT_LT(LowestJoint(fighter->bone), scene->fixedPoint.y + 2.0f);
    EXPECT_GT(fighter->bone->Health(), 0.0f);
}

// The times of each stage, counted in frames at game speed 1.
TEST_F(ShipFlight, TakesSixtyFramesToLandThirtyToHoverAndSixtyToLeave)
{
    Ragdoll* fighter = AddFighter(0.0f, -2);
    ships->AddShip(fighter, b2Vec2(0.0f, 0.0f), 0.0f);
    SpaceShip* ship = ships->ships.front();
    std::vector<std::pair<std::string, int>> stages;
    for (int frame = 0; frame < 300 && !ships->ships.empty(); ++frame) {
        Frame();
        const std::string phase = ships->ships.empty() ? "gone" : Phase(ship);
        if (stages.empty() || stages.back().first != phase)
            stages.emplace_back(phase, 0);
        ++stages.back().second;
    }
    ASSERT_GE(stages.size(), 3u);
    auto length = [&](std::string const& name) {
        for (auto const& s : stages)
            if (s.first == name)
                return s.second;
        return -1;
    };
    EXPECT_NEAR(length("flying"), 60, 2);
    EXPECT_NEAR(length("hovering"), 30, 2);
    EXPECT_NEAR(length("leaving"), 60, 2);
}

// Where the ships may start and land: the start within 100 of the target inside the map's
// width, the landing within 30 inside the playable width less 16 (98 on the flat ship).
struct WindowCase {
    char const* name;
    float target;
    float startLow, startHigh;
    float landLow, landHigh;
};

class ShipWindows : public ShipFlight, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ShipWindows, StartAndLandingStayInsideTheMap)
{
    WindowCase const& c = GetParam();
    for (int i = 0; i < 40; ++i) {
        Ragdoll* fighter = AddFighter(0.0f, -2);
        ships->AddShip(fighter, b2Vec2(c.target, 0.0f), 1000.0f);
        SpaceShip* ship = ships->ships.back();
        EXPECT_GE(ship->startPoint.x, c.startLow);
        EXPECT_LE(ship->startPoint.x, c.startHigh);
        EXPECT_GE(ship->landingPoint.x, c.landLow);
        EXPECT_LE(ship->landingPoint.x, c.landHigh);
        EXPECT_GE(ship->landingPoint.y, -20.0f);
        EXPECT_LE(ship->landingPoint.y, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, ShipWindows,
                         ::testing::Values(WindowCase{"middle", 0.0f, -100.0f, 100.0f, -30.0f, 30.0f},
                                           WindowCase{"right_edge", 95.0f, -100.0f, 100.0f, -19.0f, 41.0f},
                                           WindowCase{"left_edge", -95.0f, -100.0f, 100.0f, -41.0f, 19.0f},
                                           WindowCase{"beyond", 300.0f, -100.0f, 100.0f, -19.0f, 41.0f}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(ShipFlight, TwoShipsForOneTargetLandApart)
{
    int spaced = 0;
    for (int i = 0; i < 20; ++i) {
        ships->AddShip(AddFighter(0.0f, -2), b2Vec2(0.0f, 0.0f), 1000.0f);
        ships->AddShip(AddFighter(0.0f, -2), b2Vec2(0.0f, 0.0f), 1000.0f);
        SpaceShip* first = ships->ships[ships->ships.size() - 2];
        SpaceShip* second = ships->ships.back();
        spaced += b2Distance(first->landingPoint, second->landingPoint) >= ShipController::kLandingSpacing ? 1 : 0;
        for (SpaceShip* ship : ships->ships)
            delete ship;
        ships->ships.clear();
    }
    // Ten tries in a 60 by 20 window fail only rarely.
    EXPECT_GE(spaced, 19);
}

// A fighter right of the middle jumps off to the left, one left of it to the right.
struct JumpCase {
    char const* name;
    float x;
    float low, high;
};

class ShipJump : public ShipFlight, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(ShipJump, JumpsTowardsTheMiddle)
{
    JumpCase const& c = GetParam();
    for (int i = 0; i < 10; ++i) {
        Ragdoll* fighter = AddFighter(c.x, -2);
        ships->AddReviveShip(fighter, 1000.0f);
        ships->ships.back()->RagdollJumpOut();
        const float vx = fighter->bone->Hip()->GetLinearVelocity().x;
        EXPECT_GE(vx, c.low);
        EXPECT_LE(vx, c.high);
        EXPECT_GT(fighter->bone->Hip()->GetLinearVelocity().y, 30.0f);
        EXPECT_EQ(ships->ships.back()->ragdoll, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, ShipJump,
                         ::testing::Values(JumpCase{"right", 5.0f, -10.0f, 0.0f},
                                           JumpCase{"left", -5.0f, 0.0f, 10.0f}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(ShipFlight, AFighterDeadBeforeTheJumpIsReleasedWithoutOne)
{
    Ragdoll* fighter = AddFighter(5.0f, -2);
    ships->AddReviveShip(fighter, 1000.0f);
    fighter->bone->SetHealth(0.0f);
    fighter->bone->Hip()->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    ships->RagdollJumpOut();
    EXPECT_EQ(fighter->bone->Hip()->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(ships->ships.front()->ragdoll, nullptr);
}

TEST_F(ShipFlight, ReleasedDuringTheFlightTheFighterFallsAndTheShipLeavesNextFrame)
{
    Ragdoll* fighter = AddFighter(0.0f, -2);
    ships->AddShip(fighter, b2Vec2(0.0f, 0.0f), 0.0f);
    SpaceShip* ship = ships->ships.front();
    Frames(20);
    ASSERT_NE(ship->flyAction, 0);
    const b2Vec2 at = ship->position;
    ships->RagdollJumpOut();
    Frame();
    EXPECT_NE(ship->leaveAction, 0);
    EXPECT_EQ(ship->platformBody, nullptr);
    // It jumps off where it is and comes down on the deck below.
    Frames(90);
    EXPECT_LT(fighter->bone->Hip()->GetPosition().y, at.y - 5.0f) << "no longer seated on the ship";
    EXPECT_GT(LowestJoint(fighter->bone), scene->fixedPoint.y);
}

// The fighter leaving the battle (a mode change vanishes the old mode's fighters at once)
// must not leave the ship holding a freed fighter.
TEST_F(ShipFlight, AFighterRemovedWhileCarriedIsForgottenAndTheShipLeaves)
{
    Ragdoll* fighter = AddFighter(0.0f, -2);
    ships->AddShip(fighter, b2Vec2(0.0f, 0.0f), 0.0f);
    SpaceShip* ship = ships->ships.front();
    Frames(10);
    // As the main screen does when the world says goodbye; the world deletes it next.
    ships->GoodbyeRagdoll(fighter);
    fighter->bone->ResetHealth(0.0f);
    fighter->dyingTime = -1.0f;
    Frame();
    ASSERT_TRUE(world->Ragdolls().empty());
    EXPECT_EQ(ship->ragdoll, nullptr);
    EXPECT_NE(ship->leaveAction, 0);
    Frames(70);
    EXPECT_TRUE(ships->ships.empty());
}

TEST_F(ShipFlight, ThePlatformCarriesOnlyItsOwnFighter)
{
    Ragdoll* carried = AddFighter(0.0f, -2);
    ships->AddShip(carried, b2Vec2(0.0f, 0.0f), 0.0f);
    SpaceShip* ship = ships->ships.front();
    ASSERT_TRUE(testsupport::RunTicksUntil(120, [&] { Frame(); }, [&] { return ship->platformBody != nullptr; }));
    // Another fighter dropped onto the hovering ship falls through its deck.
    Ragdoll* other = AddFighter(ship->position.x + 9.0f, -1);
    other->bone->SetPosition(ship->position + b2Vec2(9.0f, 6.0f));
    // Free fall takes it 5 below its start within the hover's 30 frames.
    Frames(28);
    ASSERT_NE(ship->platformBody, nullptr) << "still hovering";
    EXPECT_LT(LowestJoint(other->bone), ship->position.y - 2.0f);
    // Its own fighter still stands on it.
    EXPECT_GT(LowestJoint(carried->bone), ship->position.y);
}

}  // namespace
