/*
 * Sets up a flat deck with its bounds and three propellers, then spins and draws those along with
 * the ship. The bodies live in the battle's world and are taken out again by the destructor.
 */
#include "scene/space/FlatShip.h"

#include "app/graphics/GameSprite.h"
#include "fighters/physics/PhysicWorld.h"
#include "scene/space/Propeller.h"
#include "scene/space/ShipHull.h"

namespace {

constexpr float kBlade = 7.0f;
constexpr float kStick = 3.0f;

}  // namespace

FlatShip::FlatShip(PhysicWorld* physics) : SpaceShipMap(physics)
{
    mapId = SCENE_MAP_FLAT_SHIP;
    playableWidth = 98.0f;
    fixedPoint.Set(0.0f, -30.0f);
    mapSize.Set(200.0f, 140.0f);
    MakeShipSprite("game_images/map/flat_ship/ship", 100.0f, b2Vec2(0.0f, 0.33f));
    const b2Vec2 f = fixedPoint;
    propeller1 = std::make_unique<Propeller>(b2Vec2(f.x - 40.0f, f.y - 5.5f), kBlade, kStick, false);
    // Needs the ship sprite to exist already, as the offset is a share of its width: 100 wide puts
    // this one at 40, mirroring the left one at -40.
    propeller2 = std::make_unique<Propeller>(b2Vec2(f.x + 0.4f * shipSprite->size.x, f.y - 5.5f), kBlade, kStick, false);
    propeller3 = std::make_unique<Propeller>(b2Vec2(f.x, f.y - 7.5f), kBlade, kStick, false);
    // Propellers come before this check because Update and DrawForceground use them even on a map
    // without a world.
    if (physicWorld == nullptr)
        return;
    // Half of 98 is 49, so the deck runs from -49 to 49 at height -30.
    const float half = 0.5f * playableWidth;
    shipGround = ShipHull::Create(
        physicWorld->world,
        {ShipHull::Chain(ShipHull::GROUND_EDGES, {b2Vec2(f.x - half, f.y), b2Vec2(f.x + half, f.y)})});
    bounderBody = CreateBounderBody();
}

FlatShip::~FlatShip()
{
    DestroyBody(shipGround);
    DestroyBody(bounderBody);
}

std::unique_ptr<PhysicWorld> FlatShip::CreateClonePhysicWorld() { return CloneWorld({shipGround, bounderBody}); }

void FlatShip::Update(float value)
{
    SpaceShipMap::Update(value);
    propeller1->Spin();
    propeller2->Spin();
    propeller3->Spin();
}

void FlatShip::DrawForceground(GameGraphic* graphic)
{
    propeller1->Draw(graphic);
    propeller2->Draw(graphic);
    propeller3->Draw(graphic);
    SpaceShipMap::DrawForceground(graphic);
}
