#pragma once

#include "app/graphics/GameColor.h"
#include "fighters/skills/RDSkillElement.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

class GameSprite;

// The lightning skill: two arcs flicker over the fighter's body. Its limb strikes hit 1.2
// times harder and shock the victim (an elemental hit stunning 90); each hand strike leaves
// a lightning bolt in the striking hand that the same strike casts.
class RDSkillLightning : public RDSkillElement {
public:
    std::unique_ptr<GameSprite> sprite;        // "lightning_aura"
    float refreshTimer = 0.0f;                 // frames until the arcs take new parts
    GameColor tint{0.45f, 0.68f, 0.77f, 0.0f};  // alpha: the glow's strength
    std::vector<b2Body*> auraParts;            // head, hand 4, neck, hand 5, hip, feet 8 and 9
    int32_t arcOrder[6] = {0, 1, 2, 3, 4, 5};

    // A lightning skill whose bolts live in `physics`; with `onlyAura` it only shows its arcs.
    RDSkillLightning(PhysicWorld* physics, bool onlyAura);
    ~RDSkillLightning() override;

    void StartSkill() override;
    void StopSkill() override;
    // The arcs' refresh and the strike rules, on for 20 frames after every stop.
    void Update(GameContext* context) override;
    // The arcs while on or fading.
    void Draw(GameGraphic* graphic) override;
    // Picks six of the seven parts, in a random order, for the two arcs.
    void UpdateAuraLightningPoint();
    // Two arcs of three parts each, every point jittered, by the segment rule.
    void DrawAura(GameGraphic* graphic);

protected:
    std::unique_ptr<RDItem> MakeStrikeItem() override;
};
