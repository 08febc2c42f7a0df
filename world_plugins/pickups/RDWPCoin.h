#pragma once

#include "fighters/RDWorldPlugin.h"

#include <memory>
#include <vector>

class GameSoundManager;
class PhysicWorld;
class RDCoin;

// What the mode does with a collected coin (adds it to the saved coins).
class RDWPCoinDelegate {
public:
    virtual ~RDWPCoinDelegate() = default;
    // A coin worth `value` was collected.
    virtual void TakeCoin(int value) = 0;
};

// Coins spilled by departing fighters, collected by fighters that are not steered by the
// bot AI. Installed by the waves and story modes, which are its delegate.
class RDWPCoin : public RDWorldPlugin {
public:
    // Coins in `physics` (not owned) for `coinDelegate` (not owned; may be null), dropped by
    // `dropChance` percent of the departures.
    RDWPCoin(PhysicWorld* physics, RDWPCoinDelegate* coinDelegate, int dropChance);
    // Deletes every coin with its body.
    ~RDWPCoin() override;
    RDWPCoin(const RDWPCoin&) = delete;
    RDWPCoin& operator=(const RDWPCoin&) = delete;

    // Keeps the world and remembers the enemies already in it: they leave without coins.
    void SetDelegate(RDWPDelegate* world) override;
    // Spills coins where the fighter stands, unless it was there before the plug-in.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    // Ages and removes the coins, then lets every fighter not steered by the AI collect.
    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;

    // One to five coins fanned out upwards from `position`, with the sound "gold"; nothing
    // when the drop chance says no.
    void SpawCoin(b2Vec2 const& position);
    // Collects every coin touching `fighter`'s body box: the delegate hears of each, "gold"
    // plays for each.
    void CollectCoins(Ragdoll* fighter);

    GameSoundManager* soundManager = nullptr;  // not owned
    bool enabled = true;
    PhysicWorld* physicWorld = nullptr;         // not owned
    std::vector<std::unique_ptr<RDCoin>> coins;
    RDWPCoinDelegate* coinDelegate = nullptr;   // not owned
    int dropChance = 100;                       // percent
    // The enemies present when the plug-in arrived, each forgotten when it leaves; not owned.
    std::vector<Ragdoll*> skipped;
};
