#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "fighters/RDWorldPlugin.h"

#include <memory>

class DropSceneDelegate;
class GameActionManager;

// A departing fighter's weapon comes back to the ground for anyone to pick up, and, once
// started (the LAN versus game), small rocks fall near the players every 600 to 1200 frame
// units of game time to be thrown.
class RDWPWeapon : public RDWorldPlugin, public ActionItemDelegate {
public:
    // Drops into `scene` (not owned: drop points and the ragdoll world); no rocks yet.
    explicit RDWPWeapon(DropSceneDelegate* scene);
    // Deletes the timer manager: no more rocks.
    ~RDWPWeapon() override;
    RDWPWeapon(const RDWPWeapon&) = delete;
    RDWPWeapon& operator=(const RDWPWeapon&) = delete;

    // Starts the rocks falling, the first 60 to 1200 frame units from now; once only.
    void StartRockDrops();
    // Drops one small rock near a living player.
    void SpawWeapon();
    // The item in hand 12 (else 13) is tossed out of the hand and lies again, renewed, when
    // it is one that is ever returned.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    // The rock timer ended: a rock falls and the next timer starts.
    void DidFinishAction(int actionId) override;

    DropSceneDelegate* scene = nullptr;                // not owned
    std::unique_ptr<GameActionManager> actionManager;  // follows the game speed
    int rockAction = 0;                                // 0 until the rocks are started
};
