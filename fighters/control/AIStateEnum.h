#pragma once

// What a bot's control is doing this frame.
enum AIStateEnum : int {
    AI_STATE_INACTIVE = 0,  // the fighter is dead
    AI_STATE_IDLE = 1,      // no decision yet
    AI_STATE_TRACKING = 2,  // walking to the enemy or an item
    AI_STATE_ATTACK = 3,    // limb strike
    AI_STATE_SKILL = 4,     // weapon or skill use
    AI_STATE_PICKUP = 5,    // reaching for an item
};
