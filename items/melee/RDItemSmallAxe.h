#pragma once

#include "items/melee/RDItemMelee.h"

// A hatchet, handed out one a hand, held off its centre line: it chops like the axe and
// mirrors itself (picture and grip) to the way a wide chop turns.
class RDItemSmallAxe : public RDItemMelee {
public:
    // Standing blade down at `position` in `physics`.
    RDItemSmallAxe(PhysicWorld* physics, b2Vec2 const& position);

    // Undoes a mirrored state, then mirrors again for hand 12.
    void SetOwner(Ragdoll* fighter) override;

protected:
    // Mirrors to a counter-clockwise chop, back for a clockwise one.
    void MirrorToChop(float rel) override;

private:
    void Mirror(FlipEnum flip);
};
