/*
 * Turns the owner's strikes into head strikes and rewrites the hits they queue. Between strikes,
 * Update decides whether the next one is to be left alone; during a strike it swaps the attack if
 * needed, then lets CheckHitTarget convert and push whatever has been hit so far. All of this
 * depends on Update running while the strike is still in progress.
 */
#include "fighters/plugins/RDPHeadbutt.h"

#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/RDControlAI.h"

#include <algorithm>

RDPHeadbutt::RDPHeadbutt(float damageValue) : RDPlugin(PLUGIN_HEADBUTT)
{
    value = damageValue;
}

void RDPHeadbutt::SetGameSoundText(SoundText* words) { soundText = words; }

void RDPHeadbutt::Update(GameContext* /*context*/)
{
    RDBone* bone = delegate != nullptr ? delegate->GetBone() : nullptr;
    if (bone == nullptr)
        return;
    // The answer from the last update without a strike holds for the whole strike, so a target
    // stunned by the headbutt itself doesn't switch the conversion off halfway. Fighters without
    // AI control never skip.
    if (bone->Striker() == nullptr) {
        skipAttack = false;
        RDControl* control = delegate->GetControl();
        if (control != nullptr && control->controlType == CONTROL_KIND_AI) {
            Ragdoll* enemy = static_cast<RDControlAI*>(control)->enemy;
            RDBone* target = enemy != nullptr ? enemy->bone : nullptr;
            if (target != nullptr && (target->FreezeTimer() > 0.0f || target->PainTimer() > 0.0f))
                skipAttack = true;
        }
        return;
    }
    if (skipAttack)
        return;
    // The old strike has to end before the new one starts, and its target is read first so the
    // headbutt keeps the same aim. Health and striker are checked again after the stop.
    if (bone->AttackType() != ATTACK_HEAD) {
        const b2Vec2 target = bone->AttackTarget();
        bone->ForceStopAttack();
        if (bone->Health() > 0.0f && bone->Striker() == nullptr)
            bone->Attack(ATTACK_HEAD, target, 1.0f);
    }
    // The strike's own touches queue empty hits; this plug-in fills them in.
    if (bone->Striker() != nullptr)
        bone->MakeThrowStrike(false);
    CheckHitTarget();
}

void RDPHeadbutt::Draw(GameGraphic* /*graphic*/) {}

void RDPHeadbutt::CheckHitTarget()
{
    RDBone* bone = delegate != nullptr ? delegate->GetBone() : nullptr;
    if (bone == nullptr || bone->Striker() == nullptr)
        return;
    const b2Vec2 p = bone->Striker()->GetPosition();
    for (size_t i = bone->HitFighters().size(); i-- > 0;) {
        RDBone* victim = bone->HitFighters()[i];
        HitEntry* entry = victim->NewestQueuedHit(bone, {HIT_NORMAL});
        if (entry == nullptr)
            continue;
        // The search above asks for HIT_NORMAL only, so retyping the entry keeps later updates of
        // this strike from converting it and pushing the victim again.
        entry->hitType = HIT_STUN;
        entry->stun = 300.0f;
        entry->damage = value + bone->Strength();
        const b2Vec2 push = (bone->Size() * 100.0f) * entry->direction;
        for (size_t b = victim->Bodies().size(); b-- > 0;) {
            b2Body* part = victim->Bodies()[b];
            if (part == nullptr || part->GetType() != b2_dynamicBody)
                continue;
            // The push fades linearly with distance from the striking part: at height 4, a part 1
            // away gets 0.75 of it, and one 4 or more away gets none.
            float f = 0.0f;
            if (victim->Height() > 0.0f)
                f = std::clamp(1.0f - (part->GetPosition() - p).Length() / victim->Height(), 0.0f, 1.0f);
            const float mass = part->GetMass();
            // Dividing by mass makes the push act as an impulse, so lighter parts gain more speed.
            const float inverseMass = mass > 0.0f ? 1.0f / mass : 0.0f;
            part->SetAwake(true);
            part->SetLinearVelocity(part->GetLinearVelocity() + (f * inverseMass) * push);
        }
    }
}
