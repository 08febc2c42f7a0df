#pragma once

// The fifteen parts of a fighter. 12 and 13 are also the fighter's two hand slots; 0 means
// no part wherever a part is returned.
enum BodyTypeEnum : int {
    BODY_NONE = 0,
    BODY_HEAD = 1,
    BODY_NECK = 2,
    BODY_HIP = 3,
    BODY_LEFT_HAND = 4,
    BODY_RIGHT_HAND = 5,
    BODY_LEFT_ELBOW = 6,
    BODY_RIGHT_ELBOW = 7,
    BODY_LEFT_FOOT = 8,
    BODY_RIGHT_FOOT = 9,
    BODY_LEFT_KNEE = 10,
    BODY_RIGHT_KNEE = 11,
    BODY_LEFT_HAND_BLOCK = 12,
    BODY_RIGHT_HAND_BLOCK = 13,
    BODY_LEFT_FOOT_BLOCK = 14,
    BODY_RIGHT_FOOT_BLOCK = 15,
};
