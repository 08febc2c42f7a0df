/*
 * Turns the owner's strikes into elemental ones. A subclass calls HandleStrikes once per update;
 * it detects new strikes from the strike timer, then sends limb strikes to CheckHitTarget and
 * gives hand strikes an item from MakeStrikeItem, passed to the delegate. The strikeArmed flag and
 * lastStrikeTime carry the state from one update to the next.
 */
#include "fighters/skills/RDSkillElement.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "fighters/body/RDBone.h"
#include "fighters/held/RDItem.h"

#include <cmath>
#include <utility>

RDSkillElement::RDSkillElement(SkillTypeEnum type, float stun, HitType hitType, PhysicWorld* physics, bool onlyAura)
    : RDSkill(type), physicWorld(physics), auraOnly(onlyAura), elementStun(stun), elementHit(hitType)
{
    if (GAME_CONTEXT != nullptr)
        soundManager = GAME_CONTEXT->soundManager;
}

bool RDSkillElement::IsShotSkill() { return true; }

void RDSkillElement::SetGameSoundText(SoundText* words) { soundText = words; }

bool RDSkillElement::IsActive() { return active; }

void RDSkillElement::HandleStrikes()
{
    RDBone* bone = Bone();
    if (auraOnly || bone == nullptr)
        return;
    if (bone->Striker() == nullptr) {
        // Back to 0 so that the next strike's first positive timer value counts as a rise.
        lastStrikeTime = 0.0f;
        return;
    }
    // A rise of the strike timer is a new strike.
    const float t = bone->StrikeTimer();
    if (lastStrikeTime < t)
        strikeArmed = true;
    lastStrikeTime = t;
    if (bone->AttackType() != ATTACK_LEFT_HAND && bone->AttackType() != ATTACK_RIGHT_HAND) {
        CheckHitTarget();
        return;
    }
    if (strikeArmed && (bone->StrikeTimer() <= 0.0f || !bone->HitFighters().empty())) {
        // Cleared before the item is made, so later updates of the same strike do not produce a
        // second one.
        strikeArmed = false;
        std::unique_ptr<RDItem> item = MakeStrikeItem();
        if (item == nullptr)
            return;
        item->SetGameSoundText(soundText);
        item->power = damage;
        delegate->TakeItem(std::move(item), bone->AttackType() == ATTACK_LEFT_HAND ? BODY_LEFT_HAND_BLOCK : BODY_RIGHT_HAND_BLOCK);
    }
}

void RDSkillElement::CheckHitTarget()
{
    RDBone* bone = Bone();
    if (bone == nullptr)
        return;
    for (auto it = bone->HitFighters().rbegin(); it != bone->HitFighters().rend(); ++it) {
        RDBone* victim = *it;
        if (victim == nullptr)
            continue;
        HitEntry* entry = victim->NewestQueuedHit(bone, {HIT_NORMAL, HIT_STRONG});
        if (entry == nullptr)
            continue;
        // Rounded to a whole number: 10 becomes 12, and 7 becomes 8 (from 8.4).
        entry->damage = std::round(entry->damage * 1.2f);
        HitEntry element;
        element.body = entry->body;
        element.direction = entry->direction;
        // The elemental hit adds stun and its hit type but no damage, since the strengthened hit
        // above already carries it.
        element.damage = 0.0f;
        element.stun = elementStun;
        element.hitType = elementHit;
        element.source = nullptr;
        victim->QueueHit(element);
    }
}
