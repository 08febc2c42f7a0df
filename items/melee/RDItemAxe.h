#pragma once

#include "items/melee/RDItemMelee.h"

// A two-handed axe: while held a grip joint ties the holder's two hand blocks together,
// and it chops clockwise to the right and counter-clockwise to the left, stopping 20
// degrees short of a wide attack.
class RDItemAxe : public RDItemMelee {
public:
    b2Joint* handJoint = nullptr;  // the two-hand grip, or null; cleared whenever it goes

    // Standing blade down at `position` in `physics`.
    RDItemAxe(PhysicWorld* physics, b2Vec2 const& position);
    // The grip goes with the axe (only when it still exists).
    ~RDItemAxe() override;

    // Lets go of the grip, then tosses the axe back.
    bool Respaw() override;

protected:
    // The grip is (re)made in the holder's present world: the fighter's body may have moved
    // into a world of its own for slow motion, or the grip gone with the hands.
    void BeforeUpdate() override;

private:
    ItemJoint handGrip{&handJoint};
};
