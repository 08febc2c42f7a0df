#pragma once

#include "scene/maps/MaskEntity.h"

#include <vector>

class b2Body;

// The mask of a joint (types 10 to 15): joins the map's bodies under its point and makes no
// entity. 10 pins to the world, 11 welds, 12 hinges, 13 welds and turns the first body by a
// motor, 14 hinges with motors, 15 welds and slides the first body to and fro.
class JointMask : public MaskEntity {
public:
    float speed = 0.0f;  // motor factor: 0.05 pi rad/s (13, 14) or 0.1 units/s (15) per unit
    // The bodies this mask may join: the ones its own map layer made so far. A fighter or an
    // item that happens to stand under the point while the map is built is never joined.
    // Not owned; null joins nothing.
    const std::vector<b2Body*>* mapBodies = nullptr;

    using MaskEntity::MaskEntity;

    SceneEntity* Clone() override;
    float GetArea() override { return 0.0f; }
    void AddRangeToWidth(float) override {}
    void AddRangeToHeight(float) override {}
    // Makes the joints in `world` and enters them into its breakable-joint list (revolute)
    // or its ping-pong motor list (the slider). Returns null.
    SceneEntity* GenerateSimpleEntity(PhysicWorld* world) override;

    // The map bodies with a fixture over `point`, most recently made first.
    std::vector<b2Body*> FindBodies(PhysicWorld* world, b2Vec2 point) const;
};
