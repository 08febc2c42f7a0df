/*
 * Re-arms one hand of a fighter over successive updates. Each Update first rules out a dead,
 * striking or already armed owner, then either runs the countdown or draws a random weapon type,
 * has the base class make it and hands it over. The timer starts at zero, so the first weapon
 * needs no wait.
 */
#include "fighters/plugins/RDPFire.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "fighters/body/RDBone.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/held/RDItem.h"
#include "fighters/physics/FrameClock.h"

#include <cstdlib>
#include <utility>

RDPFire::RDPFire(RDItemCreator* itemCreator, BodyTypeEnum handSlot, float delay, std::vector<RDItemTypeEnum> choices)
    : RDPluginHand(PLUGIN_WEAPON_REARMER, itemCreator, handSlot), rearmDelay(delay), itemChoices(std::move(choices))
{
}

bool RDPFire::HandBusyInLimbStrike()
{
    // Update calls this only after it has found a bone, which proves that `delegate` is set.
    RDControl* control = delegate->GetControl();
    if (control == nullptr || control->controlType != CONTROL_KIND_AI)
        return false;
    auto* ai = static_cast<RDControlAI*>(control);
    if (ai->state != AI_STATE_ATTACK)
        return false;
    return (ai->attackType == ATTACK_RIGHT_HAND && hand == BODY_RIGHT_HAND_BLOCK) ||
           (ai->attackType == ATTACK_LEFT_HAND && hand == BODY_LEFT_HAND_BLOCK);
}

void RDPFire::Update(GameContext* context)
{
    RDBone* bone = delegate != nullptr ? delegate->GetBone() : nullptr;
    if (bone == nullptr || bone->Health() <= 0.0f || bone->Striker() != nullptr || !IsHandSlot() ||
        delegate->GetUsingItem(hand) != nullptr)
        return;
    if (HandBusyInLimbStrike())
        return;
    // The early returns above pause the countdown without resetting it. The update that brings it
    // to zero still returns, so arming happens on the next one.
    if (rearmTimer > 0.0f) {
        const float ff = context != nullptr ? context->frameFactor : FrameClock::FrameFactor();
        rearmTimer -= ff * WORLD_SPEED_RATIO;
        return;
    }
    std::unique_ptr<RDItem> item;
    if (creator != nullptr && !itemChoices.empty())
        item = MakeWeapon(itemChoices[static_cast<size_t>(std::rand()) % itemChoices.size()]);
    delegate->TakeItem(std::move(item), hand);
    rearmTimer = rearmDelay;
}

void RDPFire::Draw(GameGraphic* /*graphic*/) {}
