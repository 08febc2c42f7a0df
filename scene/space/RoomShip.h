#pragma once

#include "scene/space/SpaceShipMap.h"

// Map 2: a closed room 78.9 wide and 48.5 high inside the ship.
class RoomShip : public SpaceShipMap {
public:
    static constexpr float kRoomHeight = 48.5f;

    explicit RoomShip(PhysicWorld* physics);
    ~RoomShip() override;

    // A copy of the room and the bounds.
    std::unique_ptr<PhysicWorld> CreateClonePhysicWorld() override;

    b2Body* groundBody = nullptr;
    b2Body* bounderBody = nullptr;
};
