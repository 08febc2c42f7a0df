/*
 * Turns a joint mask into Box2D joints between the map bodies that lie under its point. FindBodies
 * collects those bodies; the first one found becomes the hub, the others are joined to it by
 * revolute joints, and types 10, 13 and 15 also tie the hub to the world's anchor body. Bodies
 * must already stand in mapBodies when the mask runs, or they are not joined.
 */
#include "scene/maps/JointMask.h"

#include "app/graphics/GameSprite.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMotorTorque = 50000.0f;
constexpr float kSlideForce = 20000.0f;
// A speed of 2 turns at 2 * 0.05 pi, about 0.31 rad/s.
constexpr float kTurnPerSpeed = 0.1f * b2_pi * 0.5f;  // rad/s per unit of speed
constexpr float kSlidePerSpeed = 0.1f;                // units/s per unit of speed

enum JointKind { kPin = 10, kWeld = 11, kHinge = 12, kWeldTurn = 13, kMotor = 14, kWeldSlide = 15 };

b2RevoluteJoint* Revolute(PhysicWorld* physics, b2Body* a, b2Body* b, b2Vec2 p, bool weld, float motorSpeed,
                          bool motor)
{
    b2RevoluteJointDef def;
    def.Initialize(a, b, p);
    def.collideConnected = false;
    if (weld) {
        // Equal limits of 0 hold the two bodies at the angle they have to each other now, which
        // makes the hinge a weld.
        def.enableLimit = true;
        def.lowerAngle = 0.0f;
        def.upperAngle = 0.0f;
    }
    if (motor) {
        def.enableMotor = true;
        def.maxMotorTorque = kMotorTorque;
        def.motorSpeed = motorSpeed;
    }
    auto* joint = static_cast<b2RevoluteJoint*>(physics->world->CreateJoint(&def));
    physics->AddBreakableJoint(joint);
    return joint;
}

}  // namespace

SceneEntity* JointMask::Clone()
{
    auto* copy = new JointMask(type, new GameSprite(sprite));
    copy->shapeOffset = shapeOffset;
    copy->speed = speed;
    return copy;
}

std::vector<b2Body*> JointMask::FindBodies(PhysicWorld* physics, b2Vec2 point) const
{
    std::vector<b2Body*> found;
    if (mapBodies == nullptr)
        return found;
    for (b2Body* body = physics->world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body == physics->anchorBody ||
            std::find(mapBodies->begin(), mapBodies->end(), body) == mapBodies->end())
            continue;
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            if (f->TestPoint(point)) {
                found.push_back(body);
                // One hit is enough: a body listed twice would later be joined to itself.
                break;
            }
        }
    }
    return found;
}

SceneEntity* JointMask::GenerateSimpleEntity(PhysicWorld* physics)
{
    const b2Vec2 p = GetPosition();
    const std::vector<b2Body*> bodies = FindBodies(physics, p);
    if (bodies.empty())
        return nullptr;
    const int group = physics->NextGroup();
    for (b2Body* body : bodies)
        CorePhysicUtility::SetGroupForAllBodyRelate(group, body, physics->anchorBody);

    b2Body* first = bodies.front();
    const bool weld = type == kWeld || type == kWeldTurn || type == kWeldSlide;
    const bool motor = type == kMotor;
    if (type >= kPin && type <= kWeldSlide) {
        // The joints form a star: bodies A, B and C give A-B and A-C but not B-C. A single body
        // gets no joint here.
        for (size_t k = 1; k < bodies.size(); ++k)
            Revolute(physics, first, bodies[k], p, weld, speed * kTurnPerSpeed, motor);
    }
    b2Body* anchor = physics->anchorBody;
    // The anchor is body A, so a motor drives the hub relative to the world. Types 11, 12 and 14
    // get no joint to it.
    if (type == kPin)
        Revolute(physics, anchor, first, p, false, 0.0f, false);
    else if (type == kWeldTurn)
        Revolute(physics, anchor, first, p, false, speed * kTurnPerSpeed, true);
    else if (type == kWeldSlide) {
        b2PrismaticJointDef def;
        // The axis is a world direction taken from the mask's angle: at angle 0 the body slides
        // along x.
        def.Initialize(anchor, first, p, b2Vec2(std::cos(GetAngle()), std::sin(GetAngle())));
        def.enableMotor = true;
        def.maxMotorForce = kSlideForce;
        def.motorSpeed = speed * kSlidePerSpeed;
        def.enableLimit = false;
        def.collideConnected = false;
        physics->AddMotorJoint(static_cast<b2PrismaticJoint*>(physics->world->CreateJoint(&def)));
    }
    return nullptr;
}
