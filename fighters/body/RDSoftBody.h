#pragma once

#include <box2d/box2d.h>

class PhysicWorld;

// One limb segment of a fighter: a rope that keeps the two joint bodies at most 1.4 times
// their rest distance apart, a length spring, and for end segments (forearm, shin) a slide
// joint that keeps the hand or foot in line with its elbow or knee.
class RDSoftBody {
public:
    PhysicWorld* world = nullptr;       // not owned
    b2Body* bodyA = nullptr;            // the end nearer the trunk; not owned
    b2Body* bodyB = nullptr;            // not owned
    b2DistanceJoint* spring = nullptr;  // owned by the Box2D world, freed with its bodies
    float targetFrequency = -1.0f;      // the frequency the spring returns to
    float recoverTime = 0.0f;           // frame units left to reach targetFrequency

    // Builds the segment between a and b at their current distance. An end segment first
    // turns both bodies to the segment's direction. `group` is the fighter's body group.
    void CreateRDSoftBody(PhysicWorld* world, b2Body* a, b2Body* b, bool endSegment, int group, float frequency,
                          float dampingRatio);

    // The spring's current frequency in Hz (Box2D keeps only the stiffness it implies).
    float GetFrequency() const { return frequency; }
    // Sets the spring's frequency, keeping its damping ratio.
    void SetFrequency(float hz);
    // The spring's damping ratio.
    float GetDampingRatio() const { return dampingRatio; }

    // Which end of the segment `point` is near, within r: 1 bodyA, 2 bodyB, 0 the middle,
    // -1 not near the segment.
    int HitTest(const b2Vec2& point, float r) const;

private:
    float frequency = 0.0f;
    float dampingRatio = 0.0f;
};
