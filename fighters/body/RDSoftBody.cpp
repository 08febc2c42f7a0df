/*
 * Ties two bodies into a limb segment of Box2D joints, measured from where the bodies stand when
 * it is built. The spring can be retuned later, while rope and slide stay as built. HitTest reads
 * both bodies' present positions, so the segment must have been created first.
 */
#include "fighters/body/RDSoftBody.h"

#include "fighters/physics/PhysicBridge.h"
#include "fighters/physics/PhysicWorld.h"

#include <cfloat>
#include <cmath>

namespace {

// How far a segment may stretch before its rope holds it.
constexpr float kRopeStretch = 1.4f;
// The closest a hand or foot may come to its elbow or knee along the limb.
constexpr float kEndSegmentMinLength = 0.1f;

}  // namespace

void RDSoftBody::CreateRDSoftBody(PhysicWorld* pw, b2Body* a, b2Body* b, bool endSegment, int, float f, float d)
{
    world = pw;
    bodyA = a;
    bodyB = b;
    b2World* w = pw->world;
    const b2Vec2 pa = a->GetPosition();
    const b2Vec2 pb = b->GetPosition();
    const float length = b2Distance(pa, pb);
    const float theta = std::atan2(pb.y - pa.y, pb.x - pa.x);

    // A segment 2 long at rest can stretch to 2.8.
    PhysicBridge::CreateRope(w, a, b, pa, pb, kRopeStretch * length, false);

    if (endSegment) {
        // Has to precede the joint: it points a's local x axis, the slide's axis, at b and makes
        // the reference angle of 0 true.
        a->SetTransform(pa, theta);
        b->SetTransform(pb, theta);
        b2PrismaticJointDef slide;
        slide.bodyA = a;
        slide.bodyB = b;
        slide.localAnchorA.SetZero();
        slide.localAnchorB.SetZero();
        slide.localAxisA.Set(1.0f, 0.0f);
        slide.referenceAngle = 0.0f;
        slide.enableLimit = true;
        slide.lowerTranslation = kEndSegmentMinLength;
        // No upper limit is needed here, as the rope already stops the stretch.
        slide.upperTranslation = FLT_MAX;
        slide.enableMotor = false;
        slide.collideConnected = false;
        w->CreateJoint(&slide);
    }

    frequency = f;
    dampingRatio = d;
    spring = PhysicBridge::CreateSpring(w, a, b, pa, pb, length, f, d);
}

void RDSoftBody::SetFrequency(float hz)
{
    frequency = hz;
    if (spring != nullptr)
        PhysicBridge::SetSpringFrequency(spring, frequency, dampingRatio);
}

int RDSoftBody::HitTest(const b2Vec2& p, float r) const
{
    const b2Vec2 a = bodyA->GetPosition();
    const b2Vec2 b = bodyB->GetPosition();
    // Where both ends are in reach, bodyA wins.
    if (b2Distance(p, a) < r)
        return 1;
    if (b2Distance(p, b) < r)
        return 2;
    const b2Vec2 ab = b - a;
    const float lengthSquared = ab.LengthSquared();
    if (lengthSquared <= 0.0f)
        return -1;
    const float t = b2Dot(p - a, ab) / lengthSquared;
    if (t < 0.0f || t > 1.0f)
        return -1;
    const b2Vec2 o = a + t * ab;
    if (b2Distance(o, p) >= r)
        return -1;
    // A point beside the bar still counts as an end if its foot on the bar is close to one. On a
    // bar from 0 to 10 with r 2, (1.5, 1.5) is 2.12 from a, but its foot is only 1.5 away, giving
    // 1.
    if (b2Distance(o, a) < r)
        return 1;
    if (b2Distance(o, b) < r)
        return 2;
    return 0;
}
