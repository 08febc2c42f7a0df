#pragma once

#include "fighters/RDWorldPlugin.h"

#include <memory>
#include <vector>

class GameSprite;

// Lightning running over a fighter struck by lightning, for as long as it is frozen or in
// pain, shown in short random bursts that also shake its figure.
class ElectricShock {
public:
    static constexpr int kParts = 7;

    explicit ElectricShock(Ragdoll* fighter);
    ~ElectricShock();
    ElectricShock(const ElectricShock&) = delete;
    ElectricShock& operator=(const ElectricShock&) = delete;

    // Restarts the reshuffle timer and deals the parts into a new random order.
    void InitLightning();
    // A burst this frame, or none; nothing while inactive.
    void Draw(GameGraphic* graphic);
    // The bolts between the parts in their current order, in tiled pieces.
    void DrawAura(GameGraphic* graphic);
    // Deals the current order anew.
    void Shuffle();

    Ragdoll* ragdoll = nullptr;    // not owned
    std::unique_ptr<GameSprite> sprite;
    // The parts the bolts join (head, left hand, neck, right hand, hip, both feet), looked
    // up in the fighter's current body each time they are drawn.
    int parts[kParts] = {1, 4, 2, 5, 3, 8, 9};
    int order[kParts] = {};
    float reshuffleTimer = 0.0f;  // frame units
    float flickerTimer = 0.0f;    // frame units
    bool active = true;
};

// Keeps one electric shock per fighter struck by lightning (an item of the lightning kind or
// the lightning skill).
class RDWPZapEffect : public RDWorldPlugin {
public:
    RDWPZapEffect() = default;
    ~RDWPZapEffect() override;
    RDWPZapEffect(const RDWPZapEffect&) = delete;
    RDWPZapEffect& operator=(const RDWPZapEffect&) = delete;

    void RagdollBeAttacked(Ragdoll* victim, b2Body* body, float damage, b2Vec2 const& direction, HitType type,
                           void* source) override;
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    // Reshuffles the running shocks; a shock whose fighter is neither frozen nor in pain ends.
    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;

    std::vector<std::unique_ptr<ElectricShock>> shocks;
};
