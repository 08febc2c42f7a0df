#pragma once

#include "app/GameScreen.h"
#include "fighters/AIPath.h"
#include "fighters/BotDef.h"
#include "fighters/RDWorldDelegate.h"
#include "items/RDItemTypeEnum.h"
#include "scene/BattleSceneDelegate.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>
#include <vector>

class BattleScene;
class BotFactory;
class PhysicWorld;
class RDControlAI;
class RagdollFactory;
class Ragdoll;
class RagdollWorld;
class b2Body;

// The main screen of the game (screen 1). For now a practice fight under the game's name on
// the battle scene's map (the practice arena until the maps are built): the player's
// stickman steered by touch fights a sword-armed bot that comes back after each knock-out,
// and the bots of a wave fight's first wave, which come in one after another; practice
// sticks to pick up, and one of every weapon kind lying in rows left of the player, each
// laid anew a while after it is gone; the scene's camera follows the player. It owns the
// battle's physics world, ragdoll world, the battle scene and the fighter factory and roster
// writer (kept in RD_FACTORY and BOT_FACTORY while it lives), which make every fighter; it
// hears every hit and draws the fighters from the scene's drawing hooks.
class ScreenMain : public GameScreen, public RDWorldDelegate, public BattleSceneDelegate {
public:
    // Frame units between the last laid weapon of a kind going and a fresh one lying there.
    static constexpr float kWeaponReturnTime = 300.0f;

    // One weapon kind laid out for practice: where it lies, the item now standing for it and
    // how long until a fresh one once that item is gone.
    struct WeaponSpot {
        RDItemTypeEnum type = ITEM_NONE;
        b2Vec2 place{0.0f, 0.0f};  // where its item is made, just above the surface
        // By id, not pointer: whoever holds an item deletes it. -1 while none is out.
        int32_t itemId = -1;
        float returnTimer = 0.0f;  // frame units
    };

    ScreenMain();
    // Deletes the scene (its map's bodies), then the ragdoll world before its physics world,
    // and the factories last.
    ~ScreenMain() override;

    // Makes the worlds, the player, the battle scene on the saved map, then the bots, sticks
    // and weapons.
    void StartScreen() override;
    // Steps the physics world, updates the scene and the ragdoll world, moves the camera to
    // the player; brings a knocked-out bot and the wave's next bots in, lays new sticks when
    // none are left lying and a fresh weapon of each kind whose laid one has been gone long
    // enough.
    void Update() override;
    // The battle scene, then the title at the screen's centre.
    void Draw(GameGraphic* graphic) override;

    // A hit of the battle; no game mode keeps score yet.
    void RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                           void* source) override;
    // A fighter leaves: a knocked-out bot comes back a little later.
    void GoodbyeRagdoll(Ragdoll* fighter) override;

    // The new map's ledges and outline for the bots; the player at the map's fixed point
    // raised by 12, the camera snapped to it.
    void DidLoadMap() override;
    // The fighters and items.
    void SufDrawLayer(GameGraphic* graphic) override;
    // While the game runs: the scene, then the ragdoll world in the fight layer's view.
    void UpdateScene();
    // The scene camera follows the centre of the player's body.
    void UpdateSceneCamera(bool immediate);

    BattleScene* GetScene() const { return scene.get(); }

    // The battle and its two fighters (owned by the world; null when absent), for tests.
    RagdollWorld* GetWorld() const { return world.get(); }
    Ragdoll* GetPlayer() const { return player; }
    Ragdoll* GetBot() const { return bot; }
    // The bot's control, or null while no bot is in the arena.
    RDControlAI* GetBotControl() const;
    // The map's ledges and walkable outline, as every bot is given them.
    std::vector<AIPath> const& GetArenaPaths() const { return arenaPaths; }
    std::vector<b2Vec2> const& GetGroundArea() const { return groundArea; }
    // The wave's bots in the arena (owned by the world), and the recipes still to come.
    std::vector<Ragdoll*> const& GetWaveBots() const { return waveBots; }
    std::vector<BotDef> const& GetWaveQueue() const { return waveQueue; }
    // Every weapon kind laid out, in the order they were placed.
    std::vector<WeaponSpot> const& GetWeaponSpots() const { return weaponSpots; }

private:
    void AddPlayer();
    // A sword-armed bot on the higher platform on the side away from the player.
    void SpawnBot();
    // Gives a new bot its control: level, tuning, the arena's ledges and outline.
    void SetUpBotControl(Ragdoll* fighter);
    // The arena's ledges, outline and search area for a bot's control.
    void TeachArena(RDControlAI* ai);
    // A fresh sword in the bot's hand.
    void ArmBot(Ragdoll* fighter);
    // Brings in the next bot of the wave while few are in the arena; a beaten wave is
    // followed by a fresh one.
    void UpdateWave(float ff);
    void SpawnWaveBot(BotDef const& recipe);
    void AddSticks();
    // Places one lying weapon of every kind the fighter factory makes side by side, without
    // overlap, on the ground left of the player and then on the platforms above it.
    void LayOutWeapons();
    // A fresh weapon of the spot's kind lying at its place.
    void LayWeapon(WeaponSpot& spot);
    // Notices laid weapons that are gone (used up, faded, or left with their holder) and lays
    // fresh ones once their time is up.
    void UpdateWeapons(float ff);
    // Whether an item with this id is still lying, flying or held in the battle.
    bool ItemInBattle(int32_t id) const;

    // The fighters' plug-ins keep using the factory: it is destroyed after the world.
    std::unique_ptr<RagdollFactory> factory;
    std::unique_ptr<BotFactory> rosters;
    // Declared before the ragdoll world so that it is destroyed after it.
    std::unique_ptr<PhysicWorld> physics;
    std::unique_ptr<RagdollWorld> world;
    // Holds the map, whose bodies live in the physics world: destroyed first.
    std::unique_ptr<BattleScene> scene;
    Ragdoll* player = nullptr;
    Ragdoll* bot = nullptr;
    float botReturn = 0.0f;  // frame units until a knocked-out bot returns
    std::vector<AIPath> arenaPaths;
    std::vector<b2Vec2> groundArea;
    std::vector<Ragdoll*> waveBots;
    std::vector<BotDef> waveQueue;
    float waveTimer = 0.0f;  // frame units until the next bot of the wave may come in
    std::vector<WeaponSpot> weaponSpots;
};
