#pragma once

#include "net/objects/magic/NetMagicItem.h"

#include <memory>

class FireItemAura;
class RDExploreEffect;

// The fireball: x, y, alpha, duration, remaining, fired, exploded.
class NetFire : public NetMagicItem {
public:
    NetFire();
    ~NetFire() override;
    void Update() override;
    void Draw(GameGraphic* graphic) override;

    std::unique_ptr<FireItemAura> aura;  // before and after the cast
    std::unique_ptr<RDExploreEffect> explosion;  // made at the burst
    bool exploded = false;

protected:
    void Mirror(RDItem* item) override;
    void Store(Record& record) const override;
    void Take(Record const& record) override;

private:
    // Sizes the glow by the pulse and moves the flames to the ball.
    void Pulse();
};
