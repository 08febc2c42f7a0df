#pragma once

#include "net/objects/magic/NetMagicItem.h"

#include <memory>

class LazerBeam;

// The laser: x, y, alpha, fired, struck count. The cast moves the host's body from the hand
// to the middle of the beam; that jump between two records gives the beam its direction.
class NetLazer : public NetMagicItem {
public:
    static constexpr float kBeamLength = 500.0f;

    NetLazer();
    ~NetLazer() override;
    void Draw(GameGraphic* graphic) override;

    std::unique_ptr<LazerBeam> beam;
    int32_t struckCount = 0;

protected:
    void Mirror(RDItem* item) override;
    void Store(Record& record) const override;
    void Take(Record const& record) override;
};
