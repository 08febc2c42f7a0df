// Ships in a versus room: a fighter a ship carries on the host rides a ship of the joiner's
// own, which flies off once the host's ship has let the fighter go.

#include "VersusRoom.h"

#include "app/ui/GameActionManager.h"
#include "net/objects/ships/NetShip.h"
#include "net/objects/ships/NetShipController.h"
#include "scene/BattleScene.h"
#include "scene/BattleSceneDelegate.h"
#include "scene/space/ShipController.h"
#include "scene/space/SpaceShip.h"

#include <gtest/gtest.h>

namespace {

using versus_room::Joiner;
using versus_room::VersusMatch;

// Only the host's ships are touched here. The joiner's controller has to add and release its own
// ship from what reaches it over the network.
TEST_F(VersusMatch, AFighterOnAShipRidesOneOnTheJoinerUntilTheHostsShipLetsItGo)
{
    BattleSceneDelegate sceneDelegate;
    BattleScene scene(&sceneDelegate, physics, world);
    ShipController hostShips(&scene);
    host->shipController = &hostShips;
    host->InitProcess();
    Joiner& joiner = AddJoiner("192.168.77.2");
    ASSERT_TRUE(FramesUntil(900, [&] { return joiner.Fighters() == 2; }));
    NetShipController* joinerShips = joiner.mode->ships;
    EXPECT_TRUE(joinerShips->ships.empty()) << "nobody stands on a ship yet";

    NetRagdoll* carried = host->FindPlayer(joiner.mode->OwnFighter()->ownerId);
    ASSERT_NE(carried, nullptr);
    hostShips.AddShip(carried, b2Vec2(0.0f, 0.0f), 1000.0f);
    ASSERT_TRUE(FramesUntil(120, [&] { return joinerShips->ships.size() == 1u; }));
    // The wait above stops at the first frame with one ship; a further frame would show a second
    // one being added for the same rider.
    Frame();
    ASSERT_EQ(joinerShips->ships.size(), 1u) << "one ship per rider, not one a frame";
    // This pointer is good only while the ship is in the list, so the last wait looks at the list
    // alone.
    NetShip* ship = joinerShips->ships.front();
    EXPECT_EQ(ship->fighter, joiner.mode->OwnFighter());
    EXPECT_FALSE(host->ownFighter->onShip);

    hostShips.ships.front()->RagdollJumpOut();
    ASSERT_TRUE(FramesUntil(120, [&] { return ship->fighter == nullptr; })) << "the rider is let go";
    // Running the actions inside the check moves them on along with the frames.
    EXPECT_TRUE(FramesUntil(300, [&] {
        GameActionManager::Process();
        return joinerShips->ships.empty();
    })) << "the ship flies off and is done";
    // hostShips lives on this test's stack and the host belongs to the fixture, so the host must
    // let go of it before the body ends.
    host->shipController = nullptr;
}

}  // namespace
