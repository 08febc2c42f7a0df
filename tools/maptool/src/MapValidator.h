#pragma once

#include "maptool/src/MapModel.h"

#include <string>
#include <vector>

// The strict check of a fighting-map file, stricter than the game's reader: every record has
// exactly its fields, written as plain numbers; every item is followed by its end line and
// every block closed at its level; shapes are ones Box2D holds (boxes and circles of some
// size, convex polygons of 3 to 8 points, edges longer than 0); mask types are known; there
// is one physics layer with a size; the AI paths run left to right with valid links, and
// ledges stacked over each other can be dropped from or are linked by hand.
class MapValidator {
public:
    // Reads the file's text into `map`; every fault of the format is "line N: reason".
    static bool Parse(const std::string& text, mapmodel::Map& map, std::vector<std::string>& errors);
    // Checks the rules of the game on a read map (lines as the map carries them).
    static bool CheckRules(const mapmodel::Map& map, std::vector<std::string>& errors);
    // Both.
    static bool Check(const std::string& text, mapmodel::Map& map, std::vector<std::string>& errors);
};
