/*
 * Moves a practice fighter by turns of walking and waiting. Update counts idleTimer down even
 * during a walk, finishes the walk under way first, and only then may draw a new spot near the
 * target.
 */
#include "fighters/control/DummyControl.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/RDControlDelegate.h"
#include "fighters/physics/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

DummyControl::DummyControl()
{
    controlType = CONTROL_KIND_TOUCH;
}

void DummyControl::Draw(GameGraphic* /*graphic*/) {}

void DummyControl::Update(GameContext* context)
{
    if (delegate == nullptr || delegate->GetBone() == nullptr)
        return;
    RDBone* bone = delegate->GetBone();
    const float ff = context != nullptr ? context->frameFactor : FrameClock::FrameFactor();
    idleTimer -= ff * WORLD_SPEED_RATIO;
    // Refilled on each hurt frame, so a new spot is drawn no sooner than 180 timer units after the
    // last one.
    if (bone->FreezeTimer() > 0.0f || bone->PainTimer() > 0.0f)
        idleTimer = 180.0f;
    if (!arrived) {
        const float dx = walkTargetX - delegate->GetPosition().x;
        if (std::fabs(dx) > bone->Height() * 0.5f) {
            delegate->Move(dx);
            arrived = false;
            return;
        }
        arrived = true;
    }
    if (idleTimer <= 0.0f) {
        Ragdoll* target = delegate->GetTargetRagdoll();
        if (target != nullptr) {
            const float t = target->GetPosition().x;
            // With a range of 0 to 400 and the target at 350, the spot falls within 250 to 385.
            const float lo = std::max(rangeLeft.x + 15.0f, t - 100.0f);
            const float hi = std::min(rangeRight.x - 15.0f, t + 100.0f);
            walkTargetX = lo + (hi - lo) * GameRandom();
            arrived = false;
        }
        // 60 to 180 units, whether or not there was a target.
        idleTimer = static_cast<float>(std::rand() % 121 + 60);
    }
}
