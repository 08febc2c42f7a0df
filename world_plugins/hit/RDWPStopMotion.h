#pragma once

#include "fighters/RDWorldPlugin.h"

#include <memory>
#include <vector>

class StopMotionWatcher;

// Hit stop: a strong blow landing after the first quarter of its strike freezes attacker and
// victim for a moment. Switched by the saved camera-shaking setting; draws nothing.
class RDWPStopMotion : public RDWorldPlugin {
public:
    RDWPStopMotion();
    // Deletes the watchers without giving anybody its motion back.
    ~RDWPStopMotion() override;
    RDWPStopMotion(const RDWPStopMotion&) = delete;
    RDWPStopMotion& operator=(const RDWPStopMotion&) = delete;

    // While enabled: every hit first ends the hit stops of its victim; a strong hit may start one.
    void RagdollBeAttacked(Ragdoll* victim, b2Body* body, float damage, b2Vec2 const& direction, HitType type,
                           void* source) override;
    // Ends the fighter's hit stops, giving the victims their motion back.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    // Every hit stop the fighter takes part in ends; each victim gets its saved motion back.
    void RemoveWatcher(Ragdoll* fighter);
    // Deletes every watcher at once, giving nothing back (the setting was switched off).
    void ClearWatchers();
    // Steps every watcher; ended ones are deleted.
    void Update(GameContext* context) override;

    std::vector<std::unique_ptr<StopMotionWatcher>> watchers;
    bool enabled = false;
};
