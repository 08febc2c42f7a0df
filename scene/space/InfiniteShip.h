#pragma once

#include "scene/space/SpaceShipMap.h"

// Map 3: a deck without end, a million units wide, drawn as a tiled hull in two rows around
// the camera.
class InfiniteShip : public SpaceShipMap {
public:
    static constexpr float kWidth = 1000000.0f;
    static constexpr float kSegmentLength = 100000.0f;

    explicit InfiniteShip(PhysicWorld* physics);
    ~InfiniteShip() override;

    // A copy of the deck; there are no bounds.
    std::unique_ptr<PhysicWorld> CreateClonePhysicWorld() override;
    // The tiled hull, two rows.
    void DrawForceground(GameGraphic* graphic) override;

    b2Body* groundBody = nullptr;
};
