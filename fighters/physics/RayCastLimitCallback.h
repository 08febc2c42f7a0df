#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

// A ray cast that collects hit points with filters; built by its user for one cast.
class RayCastLimitCallback : public b2RayCastCallback {
public:
    // Hit points in the order reported, and the fixtures hit, parallel to `points`.
    std::vector<b2Vec2> points;
    std::vector<b2Fixture*> fixtures;
    // Sensor fixtures are ignored.
    bool skipSensors = false;
    // When not 0, only fixtures whose category shares a bit with it count.
    uint16_t categoryMask = 0;
    // When set, only fixtures of this body count, and the first one ends the cast.
    b2Body* onlyBody = nullptr;
    // Every hit is collected; otherwise the cast ends at the first hit.
    bool allHits = false;

    // Box2D's answer: -1 ignore the fixture, 0 end the cast, 1 go on.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override;
};
