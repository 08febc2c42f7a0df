#pragma once

#include "net/objects/magic/NetMagicItem.h"

#include <memory>

class KiBall;

// The ki ball: x, y, alpha, duration, remaining, fired, exploded.
class NetKiball : public NetMagicItem {
public:
    NetKiball();
    ~NetKiball() override;
    void Update() override;
    void Draw(GameGraphic* graphic) override;

    std::unique_ptr<KiBall> ball;
    bool exploded = false;

protected:
    void Mirror(RDItem* item) override;
    void Store(Record& record) const override;
    void Take(Record const& record) override;
};
