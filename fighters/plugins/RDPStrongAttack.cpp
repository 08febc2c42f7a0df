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
    if (bone->striker == nullptr) {
        skipAttack = false;
        return;
    }
    if ((bone->attackType == ATTACK_LEFT_HAND && delegate->GetUsingItem(BODY_LEFT_HAND_BLOCK) != nullptr) ||
        (bone->attackType == ATTACK_RIGHT_HAND && delegate->GetUsingItem(BODY_RIGHT_HAND_BLOCK) != nullptr)) {
        skipAttack = true;
        return;
    }
    if (skipAttack)
        return;
    for (size_t i = bone->hitFighters.size(); i-- > 0;) {
        RDBone* victim = bone->hitFighters[i];
        for (size_t k = victim->hitQueue.size(); k-- > 0;) {
            HitEntry& entry = victim->hitQueue[k];
            if (entry.source == bone && entry.hitType == HIT_NORMAL) {
                entry.hitType = HIT_STRONG;
                if (entry.stun < 40.0f)
                    entry.stun = 40.0f;
                break;
            }
        }
    }
}

void RDPStrongAttack::Draw(GameGraphic* /*graphic*/) {}
