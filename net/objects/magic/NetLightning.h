#pragma once

#include "net/objects/magic/NetMagicItem.h"

class LightningFireAura;
class LightningItemAura;

// The lightning: x, y (the point it is cast from), alpha, duration, remaining, fired,
// target x, target y.
class NetLightning : public NetMagicItem {
public:
    NetLightning();
    ~NetLightning() override;
    void Update() override;
    void Draw(GameGraphic* graphic) override;

    LightningItemAura* aura = nullptr;  // owned; gone at the cast
    LightningFireAura* bolt = nullptr;  // owned; made at the cast
    b2Vec2 target{0.0f, 0.0f};          // changes only with a record

protected:
    void Mirror(RDItem* item) override;
    void Store(Record& record) const override;
    void Take(Record const& record) override;
};
