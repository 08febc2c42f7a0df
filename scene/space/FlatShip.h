#pragma once

#include "scene/space/SpaceShipMap.h"

class Propeller;

// Map 0: a flat deck 98 wide carried by three propellers under it.
class FlatShip : public SpaceShipMap {
public:
    explicit FlatShip(PhysicWorld* physics);
    ~FlatShip() override;

    // A copy of the deck and the bounds.
    std::unique_ptr<PhysicWorld> CreateClonePhysicWorld() override;
    // Keeps the value and spins the propellers 1, 2, 3.
    void Update(float value) override;
    // Propellers 1, 2, 3 under the ship picture.
    void DrawForceground(GameGraphic* graphic) override;

    std::unique_ptr<Propeller> propeller1;  // left
    std::unique_ptr<Propeller> propeller3;  // middle
    std::unique_ptr<Propeller> propeller2;  // right
    b2Body* shipGround = nullptr;
    b2Body* bounderBody = nullptr;
};
