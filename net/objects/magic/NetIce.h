#pragma once

#include "net/objects/magic/NetMagicItem.h"

#include <memory>

class IceFireAura;
class IceFrozenEffect;
class IceItemAura;

// The ice shot: x, y, angle, alpha, duration, remaining, fired, frozen.
class NetIce : public NetMagicItem {
public:
    NetIce();
    ~NetIce() override;
    void Update() override;
    void Draw(GameGraphic* graphic) override;

    std::unique_ptr<IceItemAura> aura;  // before and after the cast
    std::unique_ptr<IceFireAura> stream;  // made at the cast
    std::unique_ptr<IceFrozenEffect> frost;  // made at the freeze
    float angle = 0.0f;
    bool frozen = false;

protected:
    void Mirror(RDItem* item) override;
    void Store(Record& record) const override;
    void Take(Record const& record) override;
};
