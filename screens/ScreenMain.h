#pragma once

#include "app/GameScreen.h"
#include "fighters/AIPath.h"
#include "fighters/RDWorldDelegate.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameSprite;
class PhysicWorld;
class RDControlAI;
class Ragdoll;
class RagdollWorld;
class b2Body;

// The main screen of the game (screen 1). For now a practice arena under the game's name:
// ground, platforms to drop through, higher ledges above them and a gap between two,
// with the bots' ledges and walkable outline as a fighting map will give them; the player's
// stickman steered by touch fights a sword-armed bot that comes back after each knock-out;
// practice sticks to pick up; the camera follows the player. It owns the battle's physics
// world and ragdoll world and hears every hit.
class ScreenMain : public GameScreen, public RDWorldDelegate {
public:
    ScreenMain();
    // Deletes the ragdoll world before its physics world.
    ~ScreenMain() override;

    // Makes the background and the arena with its fighters and sticks.
    void StartScreen() override;
    // Follows the player with the camera, steps the physics world, then the ragdoll world;
    // brings a knocked-out bot back and lays new sticks when none are left.
    void Update() override;
    // Fills the screen, draws the arena and the battle, then the title at the screen's centre.
    void Draw(GameGraphic* graphic) override;

    // A hit of the battle; no game mode keeps score yet.
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    // A fighter leaves: a knocked-out bot comes back a little later.
    void GoodbyeRagdoll(Ragdoll* fighter) override;

    // The battle and its two fighters (owned by the world; null when absent), for tests.
    RagdollWorld* GetWorld() const { return world.get(); }
    Ragdoll* GetPlayer() const { return player; }
    Ragdoll* GetBot() const { return bot; }
    // The bot's control, or null while no bot is in the arena.
    RDControlAI* GetBotControl() const;
    // The arena's ledges and walkable outline, as every bot is given them.
    std::vector<AIPath> const& GetArenaPaths() const { return arenaPaths; }
    std::vector<b2Vec2> const& GetGroundArea() const { return groundArea; }

private:
    // The ground, walls, step block and platforms, and the ledges and outline for the bots.
    void BuildArena();
    void AddPlayer();
    // A sword-armed bot on the higher platform on the side away from the player.
    void SpawnBot();
    // Gives a new bot its control: level, tuning, the arena's ledges and outline.
    void SetUpBotControl(Ragdoll* fighter);
    // A fresh sword in the bot's hand.
    void ArmBot(Ragdoll* fighter);
    void AddSticks();
    void DrawArena(GameGraphic* graphic);

    // A plain white picture stretched over the visible world, tinted when drawn.
    std::unique_ptr<GameSprite> background;
    // Declared before the ragdoll world so that it is destroyed after it.
    std::unique_ptr<PhysicWorld> physics;
    std::unique_ptr<RagdollWorld> world;
    Ragdoll* player = nullptr;
    Ragdoll* bot = nullptr;
    float botReturn = 0.0f;  // frame units until a knocked-out bot returns
    std::vector<AIPath> arenaPaths;
    std::vector<b2Vec2> groundArea;
};
