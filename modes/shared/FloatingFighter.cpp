/*
 * Holds a fighter in the air at a point and makes it bob. Settle prepares the body once, StartBob
 * starts a tween that swings speed, and Hover, called each frame, adds speed to offset and places
 * the body by it. The tween works on this object's speed field, so StopBob has to run before the
 * object goes away while a bob is still running.
 */
#include "modes/shared/FloatingFighter.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/ui/ActionItemDef.h"
#include "app/ui/GameActionManager.h"
#include "fighters/body/RDBone.h"
#include "fighters/physics/PhysicWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <iterator>

RDBoneDef FloatingFighter::Pose()
{
    RDBoneDef pose;
    const float values[18] = {0.65f,   1.2f,    0.86f,   0.76f,    1.2f,    1.1f,     0.4f,     0.3f,     1.5708f,
                              1.5708f, 3.3416f, -2.0708f, -0.2f,   -1.0708f, -2.9708f, -0.1708f, -0.1708f, -2.9708f};
    std::copy(std::begin(values), std::end(values), std::begin(pose.values));
    return pose;
}

void FloatingFighter::Settle(RDBone* body, b2Vec2 at)
{
    if (body == nullptr)
        return;
    body->DisableAllAction();
    for (b2Body* part : body->Bodies()) {
        if (part == nullptr)
            continue;
        part->SetAwake(false);
        part->SetAwake(true);
    }
    body->SetPosition(at);
    body->Stun(kLastingStun);
    body->SetRagdollPose(Pose());
}

void FloatingFighter::StartBob(GameActionManager* manager, ActionItemDelegate* delegate)
{
    offset = 0.0f;
    speed = 0.0f;
    if (manager == nullptr)
        return;
    // A tween left running from an earlier start would write speed alongside the new one.
    manager->StopAction(tween);
    ActionItemDef swing;
    swing.startValue = -kBobSpeed;
    swing.endValue = kBobSpeed;
    swing.duration = kBobHalfPeriod;
    swing.repeat = 0;
    swing.pingPong = true;
    tween = manager->AddAction(speed, swing, delegate);
}

void FloatingFighter::StopBob(GameActionManager* manager)
{
    if (manager != nullptr)
        manager->StopAction(tween);
    tween = 0;
}

void FloatingFighter::Hover(RDBone* body, PhysicWorld* physics, b2Vec2 point, float height)
{
    if (body == nullptr)
        return;
    const b2Vec2 gravity =
        physics != nullptr && physics->world != nullptr ? physics->world->GetGravity() : b2Vec2(0.0f, 0.0f);
    for (b2Body* part : body->Bodies()) {
        // The world adds its own gravity, so the force carries the difference: with gravity at -50
        // it is +20 per unit of mass, and the two sum to the pull of -30.
        if (part != nullptr && part->GetType() == b2_dynamicBody)
            part->ApplyForceToCenter(part->GetMass() * (b2Vec2(0.0f, kPull) - gravity), true);
    }
    offset += (GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f) * speed;
    body->SetPosition(point + b2Vec2(0.0f, height + offset));
    for (b2Body* part : body->Bodies()) {
        // Clearing the velocity each frame keeps the pull from building up, so the limbs sag
        // slowly instead of falling ever faster.
        if (part != nullptr && part->GetType() != b2_staticBody)
            part->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
}
