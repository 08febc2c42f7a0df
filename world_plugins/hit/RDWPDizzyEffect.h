#pragma once

#include "fighters/RDWorldPlugin.h"

#include <memory>
#include <vector>

class GameSprite;

// Three stars circling over the head of a fighter stunned by a stunning blow or a hammer.
// The stars follow the fighter's pain timer down and go 10 frame units before it ends.
class RDWPDizzyEffect : public RDWorldPlugin {
public:
    struct DizzyItem {
        Ragdoll* ragdoll = nullptr;  // not owned; leaves the list on its departure
        float starTime = 0.0f;       // frame units
    };

    // Loads the star picture at 1.5 x 1.5.
    RDWPDizzyEffect();
    ~RDWPDizzyEffect() override;
    RDWPDizzyEffect(const RDWPDizzyEffect&) = delete;
    RDWPDizzyEffect& operator=(const RDWPDizzyEffect&) = delete;

    // A stunning hit or a hammer hit on a living fighter starts or refreshes its stars.
    void RagdollBeAttacked(Ragdoll* victim, b2Body* body, float damage, b2Vec2 const& direction, HitType type,
                           void* source) override;
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    // Turns the ring on the frame factor alone; drops the spent and the dead.
    void Update(GameContext* context) override;
    // Counts the stars down with their fighter's world speed and draws them.
    void Draw(GameGraphic* graphic) override;

    std::unique_ptr<GameSprite> sprite;
    float angle = 0.0f;            // radians
    float spin;                    // radians per frame unit
    float squash = 0.20791216f;    // the ring's height over its width
    std::vector<DizzyItem> items;
};
