/*
 * Default answers for a skill: not a shot skill, words ignored, its body reached through its
 * delegate.
 */
#include "fighters/body/RDSkill.h"

#include "fighters/body/RDBone.h"

SkillTypeEnum RDSkill::GetType() { return skillType; }

bool RDSkill::IsShotSkill() { return false; }

void RDSkill::SetGameSoundText(SoundText* soundText) { (void)soundText; }

RDBone* RDSkill::Bone() const { return delegate != nullptr ? delegate->GetBone() : nullptr; }
