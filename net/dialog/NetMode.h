#pragma once

// The LAN game modes; the first number of a room announcement.
enum NetMode : int {
    NetModeVersus = 1,
    NetModeCoopWave = 2,
    NetModeCoopExtreme = 3,
};
