#pragma once

#include "scene/space/SpaceShipMap.h"

#include <vector>

// Map 1: a long hull whose deck follows the picture's top outline, with three pads on legs
// above it that fighters can jump onto and drop through; the bots get four ledges.
class GroundShip : public SpaceShipMap {
public:
    static constexpr int kPictureWidth = 1000;  // pixels of the ship picture

    explicit GroundShip(PhysicWorld* physics);
    ~GroundShip() override;

    // The deck and the three pads.
    std::vector<AIPath> GetAIPaths() override;
    // A copy of the deck with its pads and the bounds.
    std::unique_ptr<PhysicWorld> CreateClonePhysicWorld() override;
    // The legs and pads, each leg before its pad.
    void DrawBackground(GameGraphic* graphic) override;

    b2Body* groundBody = nullptr;  // deck and pads
    b2Body* bounderBody = nullptr;
    std::vector<AIPath> aiPaths;
    std::vector<GameSprite*> decorSprites;  // owned; in drawing order
};
