#pragma once

// The special skills; 0 none.
enum SkillTypeEnum : int {
    SKILL_NONE = 0,
    SKILL_FIRE = 2,
    SKILL_LIGHTNING = 3,
    SKILL_KI = 4,
};
