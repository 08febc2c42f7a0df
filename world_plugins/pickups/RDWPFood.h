#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "fighters/RDWorldPlugin.h"

#include <memory>
#include <vector>

class DropSceneDelegate;
class GameActionManager;
class RDItem;

// One fighter's meal: the items it is eating.
struct EatingInfo {
    Ragdoll* fighter = nullptr;
    std::vector<std::unique_ptr<RDItem>> items;

    EatingInfo();
    ~EatingInfo();
    EatingInfo(const EatingInfo&) = delete;
    EatingInfo& operator=(const EatingInfo&) = delete;

    // Every item steps; those eaten up are deleted.
    void Update(GameContext* context);
};

// Food and mana potions dropped from above near the player every 500 to 800 frame units of
// game time, eaten by a player's fighter that strikes one with its head. Installed by the
// waves and story modes and the LAN versus and co-op games.
class RDWPFood : public RDWorldPlugin, public ActionItemDelegate {
public:
    // Drops into `scene` (not owned: drop points, physics and ragdoll world) the kinds asked
    // for; each kind's first drop comes 60 to 1200 frame units after this.
    RDWPFood(DropSceneDelegate* scene, bool dropFood, bool dropMana);
    // Deletes the meals with their items and the timers.
    ~RDWPFood() override;
    RDWPFood(const RDWPFood&) = delete;
    RDWPFood& operator=(const RDWPFood&) = delete;

    // The leaving fighter's meal goes with it.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    // Every fighter may eat, then every meal steps.
    void Update(GameContext* context) override;
    // The items being eaten; lying ones are drawn by the world.
    void Draw(GameGraphic* graphic) override;
    // A drop timer ended: its kind drops and the next timer starts.
    void DidFinishAction(int actionId) override;

    // One food from the bag, refilled and shuffled when empty.
    void SpawFood();
    // One potion worth 60, 80 or 100.
    void SpawMana();
    // A player's fighter whose last strike was a head strike eats the nearest usable item at
    // its head, if that is eatable, and gains up to its gauge's maximum.
    void EatingFoodUpdate(Ragdoll* fighter);

    DropSceneDelegate* scene = nullptr;                // not owned
    std::unique_ptr<GameActionManager> actionManager;  // follows the game speed
    std::vector<std::unique_ptr<EatingInfo>> eating;   // the LAN registry reads it
    std::vector<int> foodBag;                          // kinds still to drop, next first
    int foodAction = 0;                                // 0 when food is off
    int manaAction = 0;                                // 0 when potions are off

private:
    int StartTimer(int base, int spread);
};
