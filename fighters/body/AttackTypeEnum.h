#pragma once

// The striking parts of a fighter; 0 means no attack.
enum AttackTypeEnum : int {
    ATTACK_NONE = 0,
    ATTACK_HEAD = 1,
    ATTACK_LEFT_HAND = 2,
    ATTACK_RIGHT_HAND = 3,
    ATTACK_LEFT_ELBOW = 4,
    ATTACK_RIGHT_ELBOW = 5,
    ATTACK_LEFT_FOOT = 6,
    ATTACK_RIGHT_FOOT = 7,
    ATTACK_LEFT_KNEE = 8,
    ATTACK_RIGHT_KNEE = 9,
};
