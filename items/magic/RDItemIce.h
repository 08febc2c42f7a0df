#pragma once

#include "items/magic/RDItemMagic.h"

#include <memory>

class IceFireAura;
class IceFrozenEffect;
class IceItemAura;

// The ice shot (type 33): cast by the holder's strike, it flies 1.2 per frame unit of game
// time for 100 frame units; the first fighters it touches are hit and frozen stiff for 300
// and it bursts into a frost puff, after which it hits nobody else.
class RDItemIce : public RDItemMagic {
public:
    std::unique_ptr<IceFrozenEffect> frost;
    std::unique_ptr<IceItemAura> aura;
    std::unique_ptr<IceFireAura> stream;  // made at the cast
    bool burst = false;
    float flightTime = 100.0f;
    float flightLeft = 0.0f;
    b2Vec2 direction{0.0f, 1.0f};
    b2Vec2 previousPosition{0.0f, 0.0f};

    // An ice shot lying at `position` in `physics`.
    RDItemIce(PhysicWorld* physics, b2Vec2 position);
    ~RDItemIce() override;

    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;
    // The cast along the unit `v`. Nothing once cast.
    void StartFire(b2Vec2 v);
    // The hits and the burst of one update of the flying shot.
    void CheckHitTarget();

protected:
    // Casts along the holder's strike.
    void CastFromHand() override;
};
