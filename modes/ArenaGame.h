#pragma once

#include "fighters/control/AIPath.h"
#include "fighters/factories/BotDef.h"
#include "fighters/held/RDItemTypeEnum.h"
#include "modes/GameProcess.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <vector>

class RDControlAI;
class RDWPBoneBrokenEffect;

// The practice arena, the fight the main screen runs until the practice mode is built: a
// sword-armed bot that comes back after each knock-out, the bots of a wave fight's first wave,
// which come in one after another, practice sticks to pick up, and one of every weapon kind
// lying in rows left of the player, each laid anew a while after it is gone. The arena's
// ground is the screen's; the mode is given its ledges and walkable outline for the bots.
class ArenaGame : public GameProcess {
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

    // The arena's ledges and walkable outline, as every bot is given them.
    ArenaGame(std::vector<AIPath> paths, std::vector<b2Vec2> groundArea);
    // Takes its dismemberment plug-in out of the world and deletes it.
    ~ArenaGame() override;
    ArenaGame(const ArenaGame&) = delete;
    ArenaGame& operator=(const ArenaGame&) = delete;

    // Brings the first bot in and lays out the sticks and the weapons; the game at its speed;
    // blades sever limbs from now on.
    void InitProcess() override;
    // The view stays low over the arena's ground.
    float GetViewOffset() override;
    // Brings a knocked-out bot and the wave's next bots in, lays new sticks when none are left
    // lying and a fresh weapon of each kind whose laid one has been gone long enough.
    void Update() override;
    // A knocked-out bot comes back a little later.
    void GoodbyeRagdoll(Ragdoll* fighter) override;

    // The sparring bot (owned by the world; null while none is in the arena) and its control.
    Ragdoll* GetBot() const { return bot; }
    RDControlAI* GetBotControl() const;
    std::vector<AIPath> const& GetArenaPaths() const { return arenaPaths; }
    std::vector<b2Vec2> const& GetGroundArea() const { return groundArea; }
    // The wave's bots in the arena (owned by the world), and the recipes still to come.
    std::vector<Ragdoll*> const& GetWaveBots() const { return waveBots; }
    std::vector<BotDef> const& GetWaveQueue() const { return waveQueue; }
    // Every weapon kind laid out, in the order they were placed.
    std::vector<WeaponSpot> const& GetWeaponSpots() const { return weaponSpots; }

private:
    RDWPBoneBrokenEffect* boneBroken = nullptr;  // in the world's plug-ins while this mode runs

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
    bool PlayerOnLeft() const;

    std::vector<AIPath> arenaPaths;
    std::vector<b2Vec2> groundArea;
    Ragdoll* bot = nullptr;
    float botReturn = 0.0f;  // frame units until a knocked-out bot returns
    std::vector<Ragdoll*> waveBots;
    std::vector<BotDef> waveQueue;
    float waveTimer = 0.0f;  // frame units until the next bot of the wave may come in
    std::vector<WeaponSpot> weaponSpots;
};
