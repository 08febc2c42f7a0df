#pragma once

#include <cstdint>

// The modes the title menu offers, saved as the player's choice ("_selectedGame"). The main
// screen turns a choice into the ProcessMode it builds.
enum GamePlayMode : int32_t {
    PLAY_MODE_PRACTICE = 0,
    PLAY_MODE_WAVES = 1,
    PLAY_MODE_SHOOTING = 2,
    PLAY_MODE_METEOR = 3,
    PLAY_MODE_LAN = 4,
    PLAY_MODE_STORY = 5,
    PLAY_MODE_DEMO = 6,  // never offered in the strip
};

// The difficulty of every mode ("_selectedSpeedMode"); each keeps its own records.
enum SpeedMode : int32_t {
    SPEED_MODE_NORMAL = 0,
    SPEED_MODE_HARDCORE = 1,
};
