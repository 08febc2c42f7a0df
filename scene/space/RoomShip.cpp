/*
 * Builds a closed room as the playable space of the ship, from a single chain of edges, and adds
 * the outer bounds as a second body. Without a physics world only the picture and the sizes are
 * set.
 */
#include "scene/space/RoomShip.h"

#include "fighters/physics/PhysicWorld.h"
#include "scene/space/ShipHull.h"

RoomShip::RoomShip(PhysicWorld* physics) : SpaceShipMap(physics)
{
    mapId = SCENE_MAP_ROOM_SHIP;
    playableWidth = 78.9f;
    fixedPoint.Set(0.0f, -30.0f);
    mapSize.Set(200.0f, 140.0f);
    MakeShipSprite("game_images/map/room_ship/ship", 90.0f, b2Vec2(0.0f, -0.41f));
    if (physicWorld == nullptr)
        return;
    const b2Vec2 f = fixedPoint;
    const float half = 0.5f * playableWidth;
    // From -30 the ceiling comes to 18.5, and the walls stand at -39.45 and 39.45. The chain below
    // repeats its first corner at the end; without that the room would have no ceiling.
    const float top = f.y + kRoomHeight;
    // Left wall, floor, right wall, ceiling: the inside lies on the left of every edge, so
    // nothing inside can pass out.
    groundBody = ShipHull::Create(physicWorld->world,
                                  {ShipHull::Chain(ShipHull::GROUND_EDGES,
                                                   {b2Vec2(f.x - half, top), b2Vec2(f.x - half, f.y),
                                                    b2Vec2(f.x + half, f.y), b2Vec2(f.x + half, top),
                                                    b2Vec2(f.x - half, top)})});
    bounderBody = CreateBounderBody();
}

RoomShip::~RoomShip()
{
    DestroyBody(groundBody);
    DestroyBody(bounderBody);
}

std::unique_ptr<PhysicWorld> RoomShip::CreateClonePhysicWorld() { return CloneWorld({groundBody, bounderBody}); }
