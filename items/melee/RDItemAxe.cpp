/*
 * Adds a joint between the holder's hand blocks to the common melee behaviour. RDItemMelee::Update
 * calls BeforeUpdate ahead of the swing, which makes the joint when it is absent from the holder's
 * current world; Respaw and the destructor remove it.
 */
#include "items/melee/RDItemAxe.h"

#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/PhysicWorld.h"

RDItemAxe::RDItemAxe(PhysicWorld* physics, b2Vec2 const& position) : RDItemMelee(ITEM_AXE, physics, position) {}

RDItemAxe::~RDItemAxe()
{
    handGrip.Destroy();
}

bool RDItemAxe::Respaw()
{
    handGrip.Destroy();
    return RDItemMelee::Respaw();
}

void RDItemAxe::BeforeUpdate()
{
    if (owner == nullptr || owner->bone == nullptr)
        return;
    RDBone* holder = owner->bone;
    if (holder->Physics() == nullptr || holder->Physics()->world == nullptr || holder->LeftHandBlock() == nullptr ||
        holder->RightHandBlock() == nullptr)
        return;
    if (handGrip.IsIn(holder->Physics()))
        return;
    handGrip.Destroy();
    b2RevoluteJointDef grip;
    grip.bodyA = holder->LeftHandBlock();
    grip.bodyB = holder->RightHandBlock();
    // Zero anchors pin the two block origins to one point, and the blocks then overlap, which is
    // why collision between them is off.
    grip.localAnchorA.SetZero();
    grip.localAnchorB.SetZero();
    grip.enableLimit = false;
    grip.enableMotor = false;
    grip.collideConnected = false;
    handGrip.Keep(holder->Physics(), holder->Physics()->world->CreateJoint(&grip));
}
