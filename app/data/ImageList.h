#pragma once

#include <string>

// One line of the image list "GameData/Graphic/image_data.dat": the picture's name (relative to
// "GameData/Graphic/", without ".png"), its pixel width and its pixel height, separated by blanks.
struct ImageListEntry {
    // Sizes beyond this are taken as damage and clamped.
    static constexpr int kMaxSide = 16384;

    std::string name;
    int width = 0;
    int height = 0;

    // Reads a line; a size that is no number or negative reads as 0, one above kMaxSide as
    // kMaxSide. False for a line without a name.
    static bool Parse(std::string const& line, ImageListEntry& entry);
};
