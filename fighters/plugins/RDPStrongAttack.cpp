/*
 * Keeps the owner's strength multiplied and upgrades the hits of strikes made without a held
 * weapon. The base and boosted strengths are remembered as a pair: a current strength equal to the
 * boosted one means the boost is still in place, and any other value becomes the new base.
 */
#include "fighters/plugins/RDPStrongAttack.h"

#include "fighters/body/RDBone.h"

RDPStrongAttack::RDPStrongAttack(float strengthValue) : RDPlugin(PLUGIN_STRONG_ATTACK)
{
    value = strengthValue;
}

RDPStrongAttack::~RDPStrongAttack()
{
    RDBone* bone = delegate != nullptr ? delegate->GetBone() : nullptr;
    if (bone != nullptr && bone->Strength() == boostedStrength)
        bone->SetStrength(baseStrength);
}

void RDPStrongAttack::SetGameSoundText(SoundText* words) { soundText = words; }

void RDPStrongAttack::Boost(RDBone* bone)
{
    // With strength 10 and value 0.5, the base is 10 and the boosted strength 15.
    baseStrength = bone->Strength();
    boostedStrength = bone->Strength() * (value + 1.0f);
    bone->SetStrength(boostedStrength);
}

void RDPStrongAttack::Refresh(float strengthValue)
{
    RDBone* bone = delegate != nullptr ? delegate->GetBone() : nullptr;
    value = strengthValue;
    if (bone == nullptr)
        return;
    // Undoing the old boost first prevents stacking: 15 goes back to 10, and a new value of 1 then
    // gives 20, not 30.
    if (bone->Strength() == boostedStrength)
        bone->SetStrength(baseStrength);
    Boost(bone);
}

void RDPStrongAttack::Update(GameContext* /*context*/)
{
    RDBone* bone = delegate != nullptr ? delegate->GetBone() : nullptr;
    if (bone == nullptr)
        return;
    if (bone->Strength() != boostedStrength)
        Boost(bone);
    if (bone->Striker() == nullptr) {
        skipAttack = false;
        return;
    }
    if ((bone->AttackType() == ATTACK_LEFT_HAND && delegate->GetUsingItem(BODY_LEFT_HAND_BLOCK) != nullptr) ||
        (bone->AttackType() == ATTACK_RIGHT_HAND && delegate->GetUsingItem(BODY_RIGHT_HAND_BLOCK) != nullptr)) {
        // Stays set until the strike ends, so losing the weapon midway doesn't make the rest of
        // the strike count as bare-handed.
        skipAttack = true;
        return;
    }
    if (skipAttack)
        return;
    for (size_t i = bone->HitFighters().size(); i-- > 0;) {
        HitEntry* entry = bone->HitFighters()[i]->NewestQueuedHit(bone, {HIT_NORMAL});
        if (entry == nullptr)
            continue;
        entry->hitType = HIT_STRONG;
        // Only raises the stun; a longer one is kept.
        if (entry->stun < 40.0f)
            entry->stun = 40.0f;
    }
}

void RDPStrongAttack::Draw(GameGraphic* /*graphic*/) {}
