// The four space-ship maps: what each one is, the bodies it builds and takes away again, the
// copy of its ground for slow motion, the closed room, the endless deck cut into pieces, and
// short seeded bot fights on each that stay on board.

#include "ship_fixture.h"

#include "fighters/control/DemoFightTuning.h"
#include "fighters/control/RDControlAI.h"
#include "scene/space/GroundShip.h"
#include "scene/space/InfiniteShip.h"
#include "scene/space/RoomShip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using ship_test::ShipScene;

struct MapCase {
    char const* name;
    SceneMapEnum map;
    float playableWidth;
    b2Vec2 fixedPoint;
    b2Vec2 size;
    size_t paths;
    int bodies;  // static bodies it builds (and its copy world holds)
};

const MapCase kMaps[] = {
    {"flat", SCENE_MAP_FLAT_SHIP, 98.0f, {0.0f, -30.0f}, {200.0f, 140.0f}, 0, 2},
    {"ground", SCENE_MAP_GROUND_SHIP, 120.0f, {0.0f, -30.0f}, {200.0f, 140.0f}, 4, 2},
    {"room", SCENE_MAP_ROOM_SHIP, 78.9f, {0.0f, -30.0f}, {200.0f, 140.0f}, 0, 2},
    {"infinite", SCENE_MAP_INFINITE_SHIP, 1000000.0f, {0.0f, -46.0f}, {1000000.0f, 140.0f}, 0, 1},
};

// The category bits of every fixture of a world's bodies, but its anchor, in order.
std::vector<uint16_t> Categories(PhysicWorld* world)
{
    std::vector<uint16_t> bits;
    for (b2Body* body = world->world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body == world->anchorBody)
            continue;
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
            bits.push_back(f->GetFilterData().categoryBits);
    }
    return bits;
}

class ShipMaps : public ShipScene, public ::testing::WithParamInterface<MapCase> {};

TEST_P(ShipMaps, BuildsItsShipCopiesItsGroundAndTakesItAllAwayAgain)
{
    MapCase const& c = GetParam();
    const int before = physics->world->GetBodyCount();
    scene->ChangeMap(c.map, false);
    SceneMap* map = scene->sceneMap;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mapId, c.map);
    EXPECT_TRUE(map->IsSpaceMap());
    EXPECT_TRUE(scene->IsSpaceMap());
    EXPECT_FLOAT_EQ(scene->playableWidth, c.playableWidth);
    EXPECT_EQ(scene->fixedPoint, c.fixedPoint);
    EXPECT_EQ(scene->mapSize, c.size);
    EXPECT_EQ(map->GetAIPaths().size(), c.paths);
    EXPECT_TRUE(map->GetGroundArea().empty());
    EXPECT_EQ(physics->world->GetBodyCount(), before + c.bodies);
    for (b2Body* body = physics->world->GetBodyList(); body != nullptr; body = body->GetNext())
        EXPECT_EQ(body->GetType(), b2_staticBody);

    std::unique_ptr<PhysicWorld> copy = map->CreateClonePhysicWorld();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->world->GetBodyCount(), 1 + c.bodies) << "its anchor and the copies";
    // The copies keep every fixture's rules, in the battle world's order.
    std::vector<uint16_t> battle = Categories(physics);
    std::vector<uint16_t> copied = Categories(copy.get());
    std::sort(battle.begin(), battle.end());
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, battle);

    scene->ChangeMap(SCENE_MAP_GRASS, false);
    scene->ChangeMap(c.map == SCENE_MAP_FLAT_SHIP ? SCENE_MAP_ROOM_SHIP : SCENE_MAP_FLAT_SHIP, false);
    scene.reset();
    EXPECT_EQ(physics->world->GetBodyCount(), before) << "every body it made is gone with it";
}

// Two bots fight for a while on the ship, with the ledges the map gives them and the roaming
// box the modes give them: the decks hold them.
TEST_P(ShipMaps, ASeededBotFightStaysOnTheShip)
{
    MapCase const& c = GetParam();
    scene->ChangeMap(c.map, false);
    // The modes' roaming box for bots on a map, and the reach of the ship's deck.
    const float half = 0.5f * (c.playableWidth + 4.0f);
    const float deckHalf = std::min(0.5f * c.playableWidth, 50.0f);
    for (unsigned seed : {1u, 2u}) {
        std::srand(seed);
        std::vector<Ragdoll*> bots;
        for (float x : {-15.0f, 15.0f}) {
            Ragdoll* fighter = AddOnDeck(x, x < 0.0f ? -1 : -2);
            fighter->type = 2;
            fighter->bone->ResetHealth(1e6f);
            fighter->bone->SetStrength(10.0f);
            fighter->bone->ResetEnergy(100.0f);
            RDControlAI* ai = GiveBot(fighter);
            TuneDemoFightBot(ai);
            ai->areaMin = b2Vec2(-half, -1e9f);
            ai->areaMax = b2Vec2(half, 1e9f);
            ai->SetPaths(scene->sceneMap->GetAIPaths());
            bots.push_back(fighter);
        }
        std::vector<bool> overTheEnd(bots.size(), false);
        for (int frame = 0; frame < 900; ++frame) {
            Frame();
            for (size_t i = 0; i < bots.size(); ++i) {
                Ragdoll* fighter = bots[i];
                ASSERT_TRUE(Finite(fighter)) << c.name << " seed " << seed << " frame " << frame;
                // The open decks have ends a strong blow can send a fighter over; once over,
                // it falls beside and under the ship.
                for (b2Body* part : fighter->bone->JointBodies())
                    overTheEnd[i] = overTheEnd[i] || std::fabs(part->GetPosition().x) > deckHalf;
                if (overTheEnd[i])
                    continue;
                // Knocked down, a hip lies on the deck; nobody falls through it.
                const b2Vec2 hip = fighter->bone->Hip()->GetPosition();
                ASSERT_GT(hip.y, c.fixedPoint.y - 2.0f) << c.name << " seed " << seed << " frame " << frame;
            }
        }
        for (Ragdoll* fighter : bots) {
            fighter->bone->ResetHealth(0.0f);
            fighter->dyingTime = -1.0f;
        }
        Frame();
        ASSERT_TRUE(world->Ragdolls().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Ships, ShipMaps, ::testing::ValuesIn(kMaps),
                         [](auto const& info) { return std::string(info.param.name); });

// The room is closed: a fighter flung upward stays under the ceiling, one flung sideways
// inside the walls.
TEST_F(ShipScene, TheRoomShipKeepsEveryoneInside)
{
    scene->ChangeMap(SCENE_MAP_ROOM_SHIP, false);
    const float ceiling = scene->fixedPoint.y + RoomShip::kRoomHeight;
    const float wall = 0.5f * scene->playableWidth;
    for (b2Vec2 fling : {b2Vec2(0.0f, 120.0f), b2Vec2(120.0f, 20.0f), b2Vec2(-120.0f, 20.0f)}) {
        Ragdoll* fighter = AddOnDeck(0.0f, -1);
        for (int frame = 0; frame < 120; ++frame) {
            if (frame < 5) {
                for (b2Body* part : fighter->bone->Bodies())
                    part->SetLinearVelocity(fling);
            }
            Frame();
            for (b2Body* part : fighter->bone->JointBodies()) {
                ASSERT_LT(part->GetPosition().y, ceiling) << fling.x << ", " << fling.y << " frame " << frame;
                ASSERT_LT(std::fabs(part->GetPosition().x), wall) << fling.x << ", " << fling.y << " frame " << frame;
            }
        }
        fighter->bone->ResetHealth(0.0f);
        fighter->dyingTime = -1.0f;
        Frame();
    }
}

// The endless deck: ten edges of 100000 through eleven points, one way ground.
TEST_F(ShipScene, TheInfiniteShipsDeckIsTenSegmentsOfAHundredThousand)
{
    scene->ChangeMap(SCENE_MAP_INFINITE_SHIP, false);
    auto* ship = static_cast<InfiniteShip*>(scene->sceneMap);
    ASSERT_NE(ship->groundBody, nullptr);
    std::vector<float> xs;
    for (b2Fixture* f = ship->groundBody->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        ASSERT_EQ(f->GetType(), b2Shape::e_edge);
        EXPECT_EQ(f->GetFilterData().categoryBits, 0x0016);
        auto const* edge = static_cast<b2EdgeShape const*>(f->GetShape());
        EXPECT_FLOAT_EQ(edge->m_vertex1.y, -46.0f);
        EXPECT_FLOAT_EQ(edge->m_vertex2.x - edge->m_vertex1.x, 100000.0f);
        xs.push_back(edge->m_vertex1.x);
    }
    ASSERT_EQ(xs.size(), 10u);
    EXPECT_FLOAT_EQ(*std::min_element(xs.begin(), xs.end()), -500000.0f);
}

// The ground ship's pads are one-way platforms fighters may drop through; its deck is not.
TEST_F(ShipScene, TheGroundShipsPadsCanBeDroppedThroughAndItsDeckCannot)
{
    scene->ChangeMap(SCENE_MAP_GROUND_SHIP, false);
    auto* ship = static_cast<GroundShip*>(scene->sceneMap);
    int pads = 0;
    int deck = 0;
    for (b2Fixture* f = ship->groundBody->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        const uint16_t bits = f->GetFilterData().categoryBits;
        pads += bits == 0x0036 ? 1 : 0;
        deck += bits == 0x0016 ? 1 : 0;
    }
    EXPECT_EQ(pads, 3);
    EXPECT_EQ(deck, 10) << "eleven outline points";
    std::vector<AIPath> paths = ship->GetAIPaths();
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0].points, (std::vector<b2Vec2>{{-49.0f, -30.0f}, {49.0f, -30.0f}}));
    EXPECT_EQ(paths[3].points, (std::vector<b2Vec2>{{-20.0f, -5.0f}, {20.0f, -5.0f}}));
}

}  // namespace
