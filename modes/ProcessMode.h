#pragma once

#include <cstdint>

// The game modes the main screen builds. PROCESS_PLAIN, like any other value, builds a plain
// process that does nothing.
enum ProcessMode : int32_t {
    PROCESS_DEMO = 0,      // the player's fighter hovering behind the title menu
    PROCESS_WAVES = 1,     // endless waves on the selected map
    PROCESS_SHOOTING = 2,  // the shooting mode
    PROCESS_METEOR = 3,    // meteor survival
    PROCESS_TUTORIAL = 4,  // the tutorial
    PROCESS_LAN = 5,       // the LAN lobby
    PROCESS_PRACTICE = 6,  // the practice sandbox
    PROCESS_STORY = 7,     // story levels
    PROCESS_PLAIN = 8,     // no game: what the demo's play choice builds
};
