#pragma once

#include "fighters/physics/PhysicEventDelegate.h"

class PhysicWorld;
class b2World;

// A joint an item made and keeps (a lying item's slide joint, the axe's two-hand grip). It
// remembers the physics world the joint was made in, hears through that world when Box2D
// frees the joint with one of its bodies, and destroys it at most once. The world must
// outlive the joint's bodies, as every owner of bodies in it must.
class ItemJoint : public PhysicEventDelegate {
public:
    // `mirror`, when given, is a pointer field of the owner that always shows the joint
    // (and is cleared with it).
    explicit ItemJoint(b2Joint** mirror = nullptr);
    // Destroys the joint when it still exists.
    ~ItemJoint() override;
    ItemJoint(const ItemJoint&) = delete;
    ItemJoint& operator=(const ItemJoint&) = delete;

    // Keeps `joint`, made in `world`, after destroying the one kept before. Null forgets.
    void Keep(PhysicWorld* world, b2Joint* joint);
    // Destroys the kept joint when it still exists; afterwards nothing is kept.
    void Destroy();
    // The kept joint, or null once destroyed (also by Box2D with a body).
    b2Joint* Get() const { return joint; }
    // Whether the kept joint was made in `world`; false when nothing is kept.
    bool IsIn(PhysicWorld const* world) const;

    // The world tells that the joint is going; it is forgotten.
    void JointDestruction(b2Joint* gone) override;

private:
    void Forget();

    b2Joint** mirror = nullptr;
    b2Joint* joint = nullptr;
    PhysicWorld* world = nullptr;  // where the joint was made
    b2World* boxWorld = nullptr;   // that world's Box2D world when it was made
};
