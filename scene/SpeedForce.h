#pragma once

#include "app/ui/ActionItemDelegate.h"

#include <memory>

class GameActionManager;
class PhysicWorld;
class RDBone;
class Ragdoll;

// The player's way through slow motion: a copy of its body in a world of its own that runs
// at the normal game speed while the battle's world is slowed. Entering moves the fighter
// into the copy and freezes its own body where it stands; leaving moves it back.
class SpeedForce : public ActionItemDelegate {
public:
    static constexpr float kSpeedRampTime = 30.0f;
    // A stunned or frozen fighter stays stunned in its copy at least this long.
    static constexpr float kMinCopyPain = 30.0f;

    // Takes `copyWorld` (may be null: no copy) and builds the copy of the player's body (not
    // owned) in it.
    SpeedForce(std::unique_ptr<PhysicWorld> copyWorld, Ragdoll* player);
    // Deletes its action manager, the copy body and the copy world.
    ~SpeedForce() override;
    SpeedForce(SpeedForce const&) = delete;
    SpeedForce& operator=(SpeedForce const&) = delete;

    // The fighter moves into the copy; nothing when it is already there.
    void EnterSpeedForce();
    // The fighter moves back into its own body; nothing when it is already there.
    void OutSpeedForce();
    // Whether the fighter's body is the copy now.
    bool IsInside() const;
    // The fighter leaves the battle and is deleted next: it goes back to its own body, which
    // goes with it, and is forgotten.
    void ForgetRagdoll();
    // A new copy world for a new map: the fighter leaves the old copy first, so nothing keeps
    // pointing at a freed body.
    void Rebuild(std::unique_ptr<PhysicWorld> copyWorld);

    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    std::unique_ptr<GameActionManager> actionManager;
    std::unique_ptr<PhysicWorld> world;          // the copy world
    Ragdoll* ragdoll = nullptr;                  // not owned
    RDBone* ownBone = nullptr;                   // the fighter's own body; not owned
    std::unique_ptr<RDBone> cloneBone;           // destroyed before the copy world
    int speedAction = 0;

private:
    void MakeClone();
    // Destroys every joint from one of `body`'s parts to a body that is not its own.
    static void ReleaseForeignJoints(RDBone* body);
};
