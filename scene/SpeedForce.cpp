/*
 * Lets the player fight on in a copy of its body that lives in a separate physics world with its
 * own speed. Entering hands the ragdoll from its own bone to the copy and disables the own bodies;
 * leaving carries the attributes back and enables them again. Which bone the ragdoll currently
 * uses is the only record of being inside. The copy must be left before it or its world is
 * destroyed, so Rebuild and ForgetRagdoll both begin by leaving.
 */
#include "scene/SpeedForce.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/ui/GameActionManager.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/PhysicWorld.h"

#include <algorithm>
#include <vector>

namespace {

// The player's speed setting: what the copy world runs at.
float PlayerSpeed()
{
    Setting* setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    // A missing setting or a speed of zero or less counts as 1, so the copy world never stands
    // still because of it.
    return setting != nullptr && setting->speed > 0.0f ? setting->speed : 1.0f;
}

void SetWorldSpeed(PhysicWorld* world, float speed)
{
    // Factor and step must change together: speed 1 gives a step of 1/60, speed 0.5 one of 1/120.
    world->speedFactor = speed;
    world->stepTime = speed / 60.0f;
}

}  // namespace

SpeedForce::SpeedForce(std::unique_ptr<PhysicWorld> copyWorld, Ragdoll* player)
    : actionManager(std::make_unique<GameActionManager>()), world(std::move(copyWorld)), ragdoll(player)
{
    ownBone = player != nullptr ? player->GetBone() : nullptr;
    MakeClone();
}

// The player must be out already, as SlowMotion's destructor sees to. The copy's bodies belong to
// the world, so the bone goes before it.
SpeedForce::~SpeedForce()
{
    actionManager.reset();
    cloneBone.reset();
    world.reset();
}

void SpeedForce::MakeClone()
{
    // Without a player bone or a world there is no copy, and EnterSpeedForce then returns at once.
    if (ownBone == nullptr || world == nullptr)
        return;
    cloneBone = ownBone->Clone(world.get());
    // The copy strikes the fighters of the battle's world through a sensor there.
    cloneBone->AddSubAttackSensor(ownBone->Physics());
}

bool SpeedForce::IsInside() const { return ragdoll != nullptr && cloneBone != nullptr && ragdoll->bone == cloneBone.get(); }

void SpeedForce::ForgetRagdoll()
{
    OutSpeedForce();
    ragdoll = nullptr;
    ownBone = nullptr;
}

void SpeedForce::Rebuild(std::unique_ptr<PhysicWorld> copyWorld)
{
    OutSpeedForce();
    // A ramp left running would write the old speed course into the new world.
    actionManager->StopAction(speedAction);
    speedAction = 0;
    cloneBone.reset();
    world = std::move(copyWorld);
    MakeClone();
}

// Cuts the joints that tie this body to anything else, such as another fighter, and keeps those
// between its own parts. They are gathered first because destroying a joint changes the edge lists
// being walked, and each is listed once so that none is destroyed twice.
void SpeedForce::ReleaseForeignJoints(RDBone* body)
{
    std::vector<b2Joint*> foreign;
    for (size_t i = body->Bodies().size(); i-- > 0;) {
        b2Body* part = body->Bodies()[i];
        if (part == nullptr)
            continue;
        for (b2JointEdge* edge = part->GetJointList(); edge != nullptr; edge = edge->next) {
            if (RDBone::FromBody(edge->other) != body &&
                std::find(foreign.begin(), foreign.end(), edge->joint) == foreign.end())
                foreign.push_back(edge->joint);
        }
    }
    for (b2Joint* joint : foreign)
        body->Physics()->DestroyJoint(joint);
}

void SpeedForce::EnterSpeedForce()
{
    if (ragdoll == nullptr || cloneBone == nullptr || ragdoll->bone == cloneBone.get())
        return;
    ownBone->DisableAllAction();
    ownBone->DisableAllAction();
    // Ties and queued hits belong to the body being left behind, so they are dropped before the
    // copy takes over its attributes.
    ReleaseForeignJoints(ownBone);
    ownBone->DropQueuedHits();
    cloneBone->CoppyAttribute(ownBone);
    ownBone->DisableAllAction();
    // Disabled bodies are neither simulated nor hit, so the empty body does not take part in the
    // battle.
    for (size_t i = ownBone->Bodies().size(); i-- > 0;)
        ownBone->Bodies()[i]->SetEnabled(false);
    ragdoll->UseBone(cloneBone.get());
    cloneBone->SetDelegate(ragdoll);
    if (ownBone->PainTimer() > 0.0f || ownBone->FreezeTimer() > 0.0f)
        cloneBone->Stun(kMinCopyPain);
    PhysicWorld* battle = ownBone->Physics();
    // The copy starts at the battle's present speed and climbs to the player's setting, so the
    // change of world shows no jump. From 0.025 to 1 the step grows from 0.025/60 to 1/60.
    const float from = battle != nullptr ? battle->speedFactor : WORLD_SPEED_RATIO;
    SetWorldSpeed(world.get(), from);
    actionManager->StopAction(speedAction);
    ActionItemDef def;
    def.startValue = from;
    def.endValue = PlayerSpeed();
    def.duration = kSpeedRampTime;
    speedAction = actionManager->InterpolateValue(def, this);
}

void SpeedForce::OutSpeedForce()
{
    if (ragdoll == nullptr || ownBone == nullptr || ragdoll->bone == ownBone)
        return;
    cloneBone->DisableAllAction();
    cloneBone->DisableAllAction();
    ReleaseForeignJoints(cloneBone.get());
    // Pain left from before the entry is ended first, then the copy's attributes are taken over.
    ownBone->EndPain();
    ownBone->CoppyAttribute(cloneBone.get());
    for (size_t i = ownBone->Bodies().size(); i-- > 0;)
        ownBone->Bodies()[i]->SetEnabled(true);
    ragdoll->UseBone(nullptr);
    ownBone->SetDelegate(ragdoll);
}

void SpeedForce::DidFinishAction(int id)
{
    if (id == speedAction)
        speedAction = 0;
}

void SpeedForce::ActionStateChange(int id, float value)
{
    // The id test ignores a ramp that has been replaced, and the world may be null after a rebuild
    // without a map.
    if (id == speedAction && world != nullptr)
        SetWorldSpeed(world.get(), value);
}
