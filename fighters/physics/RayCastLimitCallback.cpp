/*
 * Filters the fixtures a Box2D ray cast reports and appends each accepted point and fixture
 * together, so the two lists stay parallel.
 */
#include "fighters/physics/RayCastLimitCallback.h"

float RayCastLimitCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float)
{
    if (skipSensors && fixture->IsSensor())
        return -1.0f;
    // With a body set, categoryMask and allHits are not consulted.
    if (onlyBody != nullptr) {
        if (fixture->GetBody() != onlyBody)
            return -1.0f;
        points.push_back(point);
        fixtures.push_back(fixture);
        return 0.0f;
    }
    if (categoryMask == 0 || (fixture->GetFilterData().categoryBits & categoryMask) != 0) {
        points.push_back(point);
        fixtures.push_back(fixture);
        return allHits ? 1.0f : 0.0f;
    }
    return -1.0f;
}
