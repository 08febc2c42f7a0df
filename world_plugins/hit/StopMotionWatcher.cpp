/*
 * Runs one hit stop in two phases: a short delay that lets the strike carry on, then a freeze that
 * pins both fighters to a saved pose. Update drives both phases and clears active when the stop is
 * over or has lost its cause. Motion is saved once, as the freeze begins, and only the victim gets
 * its speed back. RestoreMotion may be called in either phase, because without a backup it does
 * nothing.
 */
#include "world_plugins/hit/StopMotionWatcher.h"

#include "app/GameGlobals.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/FrameClock.h"

#include <box2d/box2d.h>

#include <cmath>
#include <utility>

namespace {

// The attacker's hold after the freeze: its hold base plus this.
constexpr float kHoldExtra = 2.0f;
// A strike must still have this much hold left to be worth freezing.
constexpr float kMinHold = 5.0f;

}  // namespace

StopMotionWatcher::StopMotionWatcher(Ragdoll* attackerFighter, Ragdoll* victimFighter)
    : attacker(attackerFighter), victim(victimFighter), worldSpeed(WORLD_SPEED_RATIO)
{
    // Starts the comparison from the running strike; otherwise the first Update could mistake it
    // for a new one.
    if (attacker != nullptr && attacker->bone != nullptr)
        lastTimeLeft = attacker->bone->StrikeTimer();
}

void StopMotionWatcher::Update()
{
    if (!active)
        return;
    RDBone* bone = attacker != nullptr ? attacker->bone : nullptr;
    if (bone == nullptr || victim == nullptr || victim->bone == nullptr) {
        active = false;
        return;
    }
    // Slow motion began or ended: the hit stop gives way without giving momentum back.
    if (std::fabs(WORLD_SPEED_RATIO - worldSpeed) >= 1e-5f) {
        active = false;
        return;
    }
    const float f = FrameClock::FrameFactor();
    const float timeLeft = bone->StrikeTimer();
    // The strike timer runs down, so a rise means that the attacker has begun another strike.
    const bool grew = timeLeft > lastTimeLeft;
    lastTimeLeft = timeLeft;
    if (delay > 0.0f) {
        delay -= f;
        // A strike that is already over cuts the delay short, and the freeze can begin in this
        // same call.
        if (bone->Striker() != nullptr && timeLeft <= 0.0f)
            delay = 0.0f;
        if (bone->Striker() != nullptr && !grew && bone->RecoveryTimer() >= kMinHold) {
            if (delay > 0.0f)
                return;
            bone->StopStrikeAndHold(kHoldExtra);
            // Read after the call above, so that the freeze lasts as long as the hold just set.
            freezeTimer = bone->RecoveryTimer();
            BackupMotion();
            return;
        }
        // Nothing has been saved in this phase, so there is no motion to give back.
        active = false;
        return;
    }
    // A new strike or a lost striker ends the freeze early, without forcing the attack to stop;
    // the victim's motion is still restored below.
    if (grew || bone->Striker() == nullptr) {
        active = false;
    } else {
        StopMotion();
        freezeTimer -= f;
        if (freezeTimer > 0.0f)
            return;
        active = false;
        bone->ForceStopAttack();
    }
    RestoreMotion();
}

void StopMotionWatcher::Save(RDBone* bone, bool moving, std::vector<MotionBackup>& out)
{
    out.clear();
    for (b2Body* body : bone->Bodies()) {
        MotionBackup b;
        if (moving) {
            // The victim leaves the freeze a fifth faster than it entered: (10, -5) is saved as
            // (12, -6). Its spin is saved unchanged.
            b.linearVelocity = 1.2f * body->GetLinearVelocity();
            b.angularVelocity = body->GetAngularVelocity();
        }
        b.position = body->GetPosition();
        b.angle = body->GetAngle();
        out.push_back(b);
    }
}

void StopMotionWatcher::BackupMotion()
{
    // Remembered so that Matches can tell when a fighter has been given another body since.
    attackerBone = attacker->bone;
    victimBone = victim->bone;
    Save(attackerBone, false, attackerBackup);
    Save(victimBone, true, victimBackup);
}

bool StopMotionWatcher::Matches(Ragdoll* fighter, RDBone* saved, std::vector<MotionBackup> const& backup)
{
    // The pointers are compared before the saved body is used, so a replaced one is never
    // followed. Equal counts matter because bodies and backups are paired by index.
    return fighter != nullptr && fighter->bone == saved && saved != nullptr && saved->Bodies().size() == backup.size();
}

void StopMotionWatcher::StopMotion()
{
    const std::pair<Ragdoll*, RDBone*> fighters[] = {{attacker, attackerBone}, {victim, victimBone}};
    const std::vector<MotionBackup>* backups[] = {&attackerBackup, &victimBackup};
    for (int k = 0; k < 2; ++k) {
        if (!Matches(fighters[k].first, fighters[k].second, *backups[k]))
            continue;
        std::vector<b2Body*> const& bodies = fighters[k].second->Bodies();
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (bodies[i]->GetType() != b2_staticBody)
                bodies[i]->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            // Repeated on every Update of the freeze, undoing any drift since the last one. Box2D
            // does not allow SetTransform during a world step, so this must run between steps.
            bodies[i]->SetTransform((*backups[k])[i].position, (*backups[k])[i].angle);
        }
    }
}

void StopMotionWatcher::RestoreMotion()
{
    if (victimBackup.empty() || !Matches(victim, victimBone, victimBackup))
        return;
    std::vector<b2Body*> const& bodies = victimBone->Bodies();
    for (size_t i = 0; i < bodies.size(); ++i) {
        b2Body* body = bodies[i];
        if (body->GetType() == b2_staticBody)
            continue;
        // Added to the present speed, not put in its place, so a push received since the last
        // Update survives: 12 saved and 3 gained give 15. The backup is not cleared, so a second
        // call would add it again.
        const b2Vec2 v = body->GetLinearVelocity() + victimBackup[i].linearVelocity;
        if (v.x != 0.0f || v.y != 0.0f)
            body->SetAwake(true);
        body->SetLinearVelocity(v);
        const float w = body->GetAngularVelocity() + victimBackup[i].angularVelocity;
        if (w != 0.0f)
            body->SetAwake(true);
        body->SetAngularVelocity(w);
    }
}
