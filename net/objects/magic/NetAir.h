#pragma once

#include "net/objects/magic/NetMagicItem.h"

#include <memory>

class AirFireAura;
class AirItemAura;

// The air blade: x, y, angle, blade length, blade breadth, alpha, duration, remaining,
// fired, struck count.
class NetAir : public NetMagicItem {
public:
    NetAir();
    ~NetAir() override;
    void Draw(GameGraphic* graphic) override;

    std::unique_ptr<AirItemAura> aura;  // gone at the cast
    std::unique_ptr<AirFireAura> stream;  // made at the cast
    float angle = 0.0f;
    float bladeBreadth = 10.0f;
    float bladeLength = 15.0f;
    int32_t struckCount = 0;

protected:
    void Mirror(RDItem* item) override;
    void Store(Record& record) const override;
    void Take(Record const& record) override;
};
