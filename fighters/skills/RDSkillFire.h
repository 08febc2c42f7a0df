#pragma once

#include "app/graphics/GameColor.h"
#include "fighters/skills/RDSkillElement.h"

#include <memory>

class FireAura;

// The fire skill: the fighter burns. Its limb strikes hit 1.2 times harder and set the
// victim alight (an elemental hit stunning 60); each hand strike leaves a fireball in the
// striking hand that the same strike throws.
class RDSkillFire : public RDSkillElement {
public:
    std::unique_ptr<FireAura> aura;
    GameColor tint{1.0f, 0.3f, 0.0f, 1.0f};  // alpha: the strike rules' gate after a stop

    // A fire skill whose fireballs live in `physics`; with `onlyAura` it only shows its flames.
    RDSkillFire(PhysicWorld* physics, bool onlyAura);
    ~RDSkillFire() override;

    void StartSkill() override;
    void StopSkill() override;
    // The strike rules, while on and for 20 frames after the first stop.
    void Update(GameContext* context) override;
    // The flames along the fighter's limbs at half opacity.
    void Draw(GameGraphic* graphic) override;
    // Feeds the flames the fighter's five limb lines about its hip.
    void UpdateAura();

protected:
    std::unique_ptr<RDItem> MakeStrikeItem() override;
};
