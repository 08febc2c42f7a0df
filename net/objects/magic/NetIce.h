#pragma once

#include "net/objects/magic/NetMagicItem.h"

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

    IceItemAura* aura = nullptr;       // owned; before and after the cast
    IceFireAura* stream = nullptr;     // owned; made at the cast
    IceFrozenEffect* frost = nullptr;  // owned; made at the freeze
    float angle = 0.0f;
    bool frozen = false;

protected:
    void Mirror(RDItem* item) override;
    void Store(Record& record) const override;
    void Take(Record const& record) override;
};
