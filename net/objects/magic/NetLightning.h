#pragma once

#include "net/objects/magic/NetMagicItem.h"

#include <memory>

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

    std::unique_ptr<LightningItemAura> aura;  // gone at the cast
    std::unique_ptr<LightningFireAura> bolt;  // made at the cast
    b2Vec2 target{0.0f, 0.0f};          // changes only with a record

protected:
    void Mirror(RDItem* item) override;
    void Store(Record& record) const override;
    void Take(Record const& record) override;
};
