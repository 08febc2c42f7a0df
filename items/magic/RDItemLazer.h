#pragma once

#include "items/magic/RDItemMagic.h"

#include <memory>

class LazerBeam;

// The laser (type 11): cast by the holder's strike, a beam 500 long and 2 wide stands from
// the striking hand along the strike for 25 frame units of game time, hitting everyone it
// crosses once and freezing those who stand on their feet under control. The only magic
// that cuts. The beam fades at its own rate whether or not its caster is still there.
class RDItemLazer : public RDItemMagic {
public:
    std::unique_ptr<LazerBeam> beam;

    // A laser lying at `position` in `physics`.
    RDItemLazer(PhysicWorld* physics, b2Vec2 position);
    ~RDItemLazer() override;

    bool IsInstantFire() override;
    bool IsCutItem() override;
    bool IsMultiCutItem() override;
    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;
    // The hits of one update of the beam.
    void CheckHitTarget();

private:
    void Cast();
};
