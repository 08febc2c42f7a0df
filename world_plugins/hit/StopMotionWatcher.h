#pragma once

#include <box2d/b2_math.h>

#include <vector>

class RDBone;
class Ragdoll;

// One body's saved state.
struct MotionBackup {
    b2Vec2 linearVelocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
};

// One hit stop: waits up to 3 frame units for the strike to push on, then pins attacker and
// victim where they are for 12 frame units and gives the victim its momentum back 1.2 times
// stronger. Frame units on the frame factor alone; a change of the world speed ends it
// without giving anything back.
class StopMotionWatcher {
public:
    // Watches `attacker` (whose strike just landed) and `victim`; neither is owned.
    StopMotionWatcher(Ragdoll* attacker, Ragdoll* victim);

    // One step; sets `active` false once the hit stop is over.
    void Update();
    // Saves both fighters' bodies: the attacker's at rest, the victim's with 1.2 x its speed.
    void BackupMotion();
    // Stops the fighters' bodies and puts them back where they were saved.
    void StopMotion();
    // Adds the victim's saved speeds to its bodies; nothing before BackupMotion.
    void RestoreMotion();

    Ragdoll* attacker = nullptr;
    Ragdoll* victim = nullptr;
    float freezeTimer = 0.0f;  // frame units
    float delay = 3.0f;        // frame units
    bool active = true;
    std::vector<MotionBackup> attackerBackup;
    std::vector<MotionBackup> victimBackup;
    float worldSpeed = 1.0f;  // WORLD_SPEED_RATIO when the watcher was made
    float lastTimeLeft = 0.0f;

private:
    // The body the backup was taken of, so that a fighter given a new body (the speed
    // force swaps in a copy) is never pinned to the old one's places.
    RDBone* attackerBone = nullptr;
    RDBone* victimBone = nullptr;
    // The bodies of `bone`; `moving` keeps their speeds (x 1.2), otherwise they are saved at rest.
    static void Save(RDBone* bone, bool moving, std::vector<MotionBackup>& out);
    static bool Matches(Ragdoll* fighter, RDBone* saved, std::vector<MotionBackup> const& backup);
};
