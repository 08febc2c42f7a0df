#pragma once

#include "net/objects/magic/NetMagicItem.h"

class FireItemAura;
class RDExploreEffect;

// The fireball: x, y, alpha, duration, remaining, fired, exploded.
class NetFire : public NetMagicItem {
public:
    NetFire();
    ~NetFire() override;
    void Update() override;
    void Draw(GameGraphic* graphic) override;

    FireItemAura* aura = nullptr;          // owned; before and after the cast
    RDExploreEffect* explosion = nullptr;  // owned; made at the burst
    bool exploded = false;

protected:
    void Mirror(RDItem* item) override;
    void Store(Record& record) const override;
    void Take(Record const& record) override;

private:
    // Sizes the glow by the pulse and moves the flames to the ball.
    void Pulse();
};
