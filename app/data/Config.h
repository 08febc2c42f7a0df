#pragma once

#include <vector>

// Fixed game constants and the power-up flags of the run, kept in memory only.
class Config {
public:
    // The campaign maps (the rows of SceneryMapTable.h in order), 5 steps and 3 stars per
    // map, every flag false.
    Config();

    // The eight scenery maps in campaign order, as SceneMapEnum values.
    std::vector<int> maps;
    // Level progress counts this many steps per map.
    int stepsPerMap = 5;
    // Stars shown per map item.
    int starsPerMap = 3;
    // The score-doubling power-up is active.
    bool x2Score = false;
    // The shooting, meteor and practice modes' power-ups were taken.
    bool shootingGem = false;
    bool meteorGem = false;
    bool practiceGem = false;
};

// Created once by the main screen's default setting and never deleted; null before.
extern Config* CONFIG;
