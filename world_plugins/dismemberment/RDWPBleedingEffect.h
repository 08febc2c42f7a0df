#pragma once

#include "fighters/RDWorldPlugin.h"
#include "fighters/body/BodyTypeEnum.h"
#include "world_plugins/dismemberment/StructBlood.h"

#include <cstdint>
#include <memory>
#include <vector>

class GameSprite;

// A stab wound: it drips from its part for 200 frame units at the game speed, and stops at
// once when the part is cut off.
class BloodEmiter {
public:
    BloodEmiter(RDBloodEmiterDelegate* feed, Ragdoll* fighter, BodyTypeEnum wounded)
        : delegate(feed), ragdoll(fighter), part(static_cast<uint8_t>(wounded))
    {
    }
    virtual ~BloodEmiter() = default;

    // One step: the first drop comes at once, then one every 5 to 10 frame units. Nothing
    // once the life is 0 or below.
    void Update();

    RDBloodEmiterDelegate* delegate = nullptr;  // not owned
    float life = 200.0f;                        // frame units
    float timer = 0.0f;                         // frame units to the next drop
    Ragdoll* ragdoll = nullptr;                 // not owned; the wound ends when it leaves
    uint8_t part = 0;                           // BodyTypeEnum 1-15
};

// Stab wounds bleed: red drops fall from the hit part under a light gravity, turned along
// their flight, and fade.
class RDWPBleedingEffect : public RDWorldPlugin, public RDBloodEmiterDelegate {
public:
    RDWPBleedingEffect();
    ~RDWPBleedingEffect() override;
    RDWPBleedingEffect(const RDWPBleedingEffect&) = delete;
    RDWPBleedingEffect& operator=(const RDWPBleedingEffect&) = delete;

    // An item hit by a stabbing item on one of the fighter's parts opens a wound there.
    void RagdollBeAttacked(Ragdoll* victim, b2Body* body, float damage, b2Vec2 const& direction, HitType type,
                           void* source) override;
    // The fighter's wounds end; their drops fall on.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;
    void SpawBlood(StructBlood const& drop) override;

    std::unique_ptr<GameSprite> sprite;
    std::vector<std::unique_ptr<BloodEmiter>> emiters;
    std::vector<StructBlood> drops;
};
