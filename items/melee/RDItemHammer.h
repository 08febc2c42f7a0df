#pragma once

#include "items/melee/RDItemMelee.h"

// A war hammer drawn in its own colours: it spins at 0.4 radians a frame unit for as long
// as its hand strikes, slows by 0.02 an update afterwards, and knocks the whole victim
// away on a random line 30 to 80 degrees above the horizontal.
class RDItemHammer : public RDItemMelee {
public:
    // Standing head down at `position` in `physics`.
    RDItemHammer(PhysicWorld* physics, b2Vec2 const& position);

protected:
    // The spin begins toward the attack's side; a wind word, no slash.
    void StartAttack() override;
    // Turns by the spin and places the hammer on the hand.
    void UpdateAttackBodyTransform() override;
    // The spin runs down, then the hammer rests on the hand at its hold angle.
    void RestOnHand() override;
    // Knocks every part of the victim away, nearer parts harder, then the common hit.
    void HitPart(b2Body* part, RDBone* victim) override;
};
