#pragma once

#include "app/GameScreen.h"
#include "fighters/RDWorldDelegate.h"

#include <memory>

class GameSprite;
class PhysicWorld;
class Ragdoll;
class RagdollWorld;
class b2Body;

// The main screen of the game (screen 1). For now a practice ground under the game's name:
// flat ground, the player's stickman steered by touch, a training dummy that comes back after
// each knock-out and practice sticks to pick up, with the camera following the player. It
// owns the battle's physics world and ragdoll world and hears every hit.
class ScreenMain : public GameScreen, public RDWorldDelegate {
public:
    ScreenMain();
    // Deletes the ragdoll world before its physics world.
    ~ScreenMain() override;

    // Makes the background and the practice ground with its fighters and sticks.
    void StartScreen() override;
    // Follows the player with the camera, steps the physics world, then the ragdoll world.
    void Update() override;
    // Fills the screen, draws the ground and the battle, then the title at the screen's centre.
    void Draw(GameGraphic* graphic) override;

    // A hit of the battle; no game mode keeps score yet.
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    // A fighter leaves: a knocked-out dummy comes back a little later.
    void GoodbyeRagdoll(Ragdoll* fighter) override;

    // The battle and its two fighters (owned by the world; null when absent), for tests.
    RagdollWorld* GetWorld() const { return world.get(); }
    Ragdoll* GetPlayer() const { return player; }
    Ragdoll* GetDummy() const { return dummy; }

private:
    void BuildGround();
    void AddPlayer();
    void AddDummy(float x);
    void AddSticks();

    // A plain white picture stretched over the visible world, tinted when drawn.
    std::unique_ptr<GameSprite> background;
    // Declared before the ragdoll world so that it is destroyed after it.
    std::unique_ptr<PhysicWorld> physics;
    std::unique_ptr<RagdollWorld> world;
    Ragdoll* player = nullptr;
    Ragdoll* dummy = nullptr;
    float dummyReturn = 0.0f;  // frame units until a knocked-out dummy returns
};
