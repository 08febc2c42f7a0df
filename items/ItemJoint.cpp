/*
 * Tracks one joint from Keep until it is destroyed here or reported gone by its physics world;
 * Forget then clears the joint, both world pointers and the mirror. A joint is destroyed or
 * unobserved only while the b2World recorded by Keep is still the current one.
 */
#include "items/ItemJoint.h"

#include "fighters/physics/PhysicWorld.h"

ItemJoint::ItemJoint(b2Joint** field) : mirror(field) {}

ItemJoint::~ItemJoint()
{
    Destroy();
}

void ItemJoint::Keep(PhysicWorld* madeIn, b2Joint* made)
{
    Destroy();
    if (made == nullptr || madeIn == nullptr)
        return;
    joint = made;
    world = madeIn;
    boxWorld = madeIn->world;
    world->AddJointObserver(joint, this);
    if (mirror != nullptr)
        *mirror = joint;
}

void ItemJoint::Destroy()
{
    if (joint == nullptr)
        return;
    // A world rebuilt since (InitPhysicWorld) freed the joint without telling anyone.
    if (world->world == boxWorld)
        world->DestroyJoint(joint);  // tells us: JointDestruction forgets it
    // Needed when the world was rebuilt and no callback came; after a callback it only clears what
    // is already null.
    Forget();
}

bool ItemJoint::IsIn(PhysicWorld const* other) const
{
    return joint != nullptr && world == other && other->world == boxWorld;
}

void ItemJoint::JointDestruction(b2Joint* gone)
{
    if (gone == joint)
        Forget();
}

void ItemJoint::Forget()
{
    if (joint != nullptr && world != nullptr && world->world == boxWorld)
        world->RemoveJointObserver(joint, this);
    joint = nullptr;
    world = nullptr;
    boxWorld = nullptr;
    if (mirror != nullptr)
        *mirror = nullptr;
}
