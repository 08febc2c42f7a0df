#pragma once

#include "modes/ProcessMode.h"

#include <string>

// The mode, map and story stage a run starts with, chosen on the command line until the title
// menu lets the player choose (`--mode waves --map 6`). Unset values keep the usual start.
struct LaunchChoice {
    int mode = -1;   // a ProcessMode, or -1: the usual first mode
    int map = -1;    // a SceneMapEnum, or -1: the saved map
    int stage = 1;   // the story stage, 1 to 5
    bool stageGiven = false;  // --stage was on the command line
};

// The run's choice; filled while the options are read, before the game starts.
extern LaunchChoice LAUNCH_CHOICE;

// The modes a run can start in, by the name the option takes. A mode joins by a line here.
struct LaunchMode {
    char const* name;
    ProcessMode mode;
};
extern const LaunchMode kLaunchModes[];
extern const int kLaunchModeCount;

// Reads one of the game's options into `choice` (see platform::ParseGameOption).
int ParseLaunchOption(std::string const& name, char const* value, std::string& wanted, LaunchChoice& choice);
// Once every option is read: whether they make sense together (`--stage` only with
// `--mode story`); false with `problem` saying what is missing.
bool CheckLaunchChoice(LaunchChoice const& choice, std::string& problem);
// The usage lines of those options.
char const* LaunchOptionsUsage();
