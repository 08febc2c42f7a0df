#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "fighters/physics/PhysicEventDelegate.h"

#include <box2d/b2_math.h>

#include <vector>

class GameActionManager;
class GameGraphic;
class GameSprite;
class NetRagdoll;
class Propeller;
class Ragdoll;

// A joiner's own small ship under a fighter the host says stands on one (the ships of the
// space maps are not replicated, only the fighter's on-ship flag). It follows its rider,
// first straight under it, then along the line it first left its start on; once the rider
// is off it flies to the start mirrored across x = 0 and is done. It has no physics body.
class NetShip : public ActionItemDelegate, public PhysicEventDelegate {
public:
    static constexpr float kLeaveTime = 60.0f;  // frame units of the fly-away

    // A ship right under the fighter (not owned), which must stay alive while it rides or
    // be forgotten (fighter = null) first.
    explicit NetShip(NetRagdoll* fighter);
    ~NetShip() override;
    NetShip(NetShip const&) = delete;
    NetShip& operator=(NetShip const&) = delete;

    // Once a frame: follows, lets go of a rider that left, flies off, spins its propeller.
    // Nothing while done or while the game is paused.
    void Update();
    // The fly-away ended: the ship is done.
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    // The top of the ship under a fighter: its lowest joint circle's bottom (the hand and
    // foot blocks do not count).
    static float FloorOf(NetRagdoll* fighter);

    GameActionManager* actionManager = nullptr;  // owned; its own, ticked with all others
    GameSprite* hullSprite = nullptr;            // owned
    std::vector<Propeller*> propellers;          // owned
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 leaveDirection{0.0f, 0.0f};  // (0, 0) until more than 1 unit from the start
    b2Vec2 start{0.0f, 0.0f};
    NetRagdoll* fighter;                // not owned; null once it has left
    b2Vec2 size{25.0f, 7.0f};
    int tweenId = 0;
    bool active = true;

private:
    void Follow();
};
