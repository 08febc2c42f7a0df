#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "fighters/body/RDBoneDef.h"
#include "fighters/physics/PhysicEventDelegate.h"

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameActionManager;
class GameGraphic;
class GameSprite;
class PhysicWorld;
class Propeller;
class Ragdoll;
class b2Body;

// A small flying ship that delivers one fighter: it waits at its start point with the fighter
// seated on it, flies down to its landing point in 60 frames, hovers there for 30 as a
// platform that only its fighter stands on, lets the fighter jump off towards the middle and
// flies away to the mirrored start point. Its times follow the game speed of the world the
// fighter lives in. It never deletes the fighter.
class SpaceShip : public ActionItemDelegate, public PhysicEventDelegate {
public:
    static constexpr float kFlyTime = 60.0f;
    static constexpr float kHoverTime = 30.0f;
    static constexpr float kLeaveTime = 60.0f;
    static constexpr float kHalfDeck = 12.5f;

    // Seats `fighter` (not owned) at `start` with its control off; the flight starts after
    // `delay` frames.
    SpaceShip(Ragdoll* fighter, b2Vec2 const& start, b2Vec2 const& landing, float delay);
    // Deletes its sprites and propellers, the platform body and its action manager.
    ~SpaceShip() override;
    SpaceShip(SpaceShip const&) = delete;
    SpaceShip& operator=(SpaceShip const&) = delete;

    // Once per frame while active and the game runs: follows the fighter into another world,
    // starts leaving once the fighter is gone, seats it, builds the platform on arrival.
    void Update();
    // While flying or waiting: the fighter posed and seated again; on arrival the platform.
    void Moving();
    // The one-way platform under the deck, in the fighter's world.
    void CreateShipBody();
    // Releases the fighter at once: its control back on and, while it lives, a jump towards
    // the middle. Nothing without a fighter.
    void RagdollJumpOut();
    // Lets only the carried fighter touch the platform; always false.
    bool PreSolveContact(b2Body* own, b2Body* other, b2Contact* contact) override;
    void DidFinishAction(int id) override;
    // The propellers, then the ship.
    void Draw(GameGraphic* graphic);

    PhysicWorld* physicWorld = nullptr;  // the world of the carried fighter's body; not owned
    GameSprite* shipSprite = nullptr;    // owned
    std::vector<std::unique_ptr<Propeller>> propellers;
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 startPoint{0.0f, 0.0f};
    b2Vec2 landingPoint{0.0f, 0.0f};
    b2Body* platformBody = nullptr;  // while it hovers
    Ragdoll* ragdoll = nullptr;      // null once the fighter has jumped off; not owned
    b2Vec2 shipSize{25.0f, 7.0f};
    std::unique_ptr<GameActionManager> actionManager;  // follows the fighter's world speed
    int flyAction = 0;
    int jumpTimer = 0;
    int leaveAction = 0;
    int startTimer = 0;
    bool isActive = true;
    RDBoneDef pose;  // the fighter's seated pose

private:
    // The fighter's lowest part (but the hand and foot blocks) one joint radius above the
    // deck, at rest.
    void SeatFighter();
    void DestroyPlatform();
};
