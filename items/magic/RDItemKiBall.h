#pragma once

#include "items/magic/RDItemMagic.h"

#include <memory>

class KiBall;

// The ki ball (type 16): cast by the holder's strike, it swells from 4 to 8 where the hand
// let go, flies 1.8 per frame unit of game time once charged and bursts at the first
// fighter it touches; the burst then throws and hits every other-side fighter of its world
// within 25 once, on every update until it has faded. Its 70 frame units of time run from
// the cast, charge included; it fades over the last 30.
class RDItemKiBall : public RDItemMagic {
public:
    std::unique_ptr<KiBall> ball;
    float flightTime = 70.0f;
    float flightLeft = 0.0f;
    b2Vec2 direction{0.0f, 1.0f};

    // A ki ball lying at `position` in `physics`.
    RDItemKiBall(PhysicWorld* physics, b2Vec2 position);
    ~RDItemKiBall() override;

    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;
    // The cast along the unit `v`. Nothing once cast.
    void StartFire(b2Vec2 v);
    // The burst test and the blast of one update. The blast needs the world's fighter list:
    // without a world delegate it does nothing.
    void CheckHitTarget();

protected:
    // Casts along the holder's strike.
    void CastFromHand() override;
};
