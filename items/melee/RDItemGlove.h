#pragma once

#include "items/melee/RDItemMelee.h"

// A round boxing glove worn one a hand: it stays on the fist, ends the holder's strike
// within 1.9 frame units of touching a fighter, and pushes the whole victim along the
// attack. Tossed back into the world it stands upright again where it lands.
class RDItemGlove : public RDItemMelee {
public:
    // Lying with its centre at `position` in `physics`.
    RDItemGlove(PhysicWorld* physics, b2Vec2 const& position);

    // A glove has no reach beyond the fist.
    float GetMeleeDistance() override;
    // As every melee weapon; a tossed glove that has landed gets a new slide joint.
    void Update(GameContext* context) override;

protected:
    // Cuts the strike short, also on a fighter already hit by this strike.
    void TouchPart(b2Body* part, RDBone* victim) override;
    // Pushes every part of the victim, nearer parts harder, then the common hit.
    void HitPart(b2Body* part, RDBone* victim) override;
};
