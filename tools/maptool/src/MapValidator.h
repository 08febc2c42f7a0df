#pragma once

#include "tools/maptool/src/MapModel.h"

#include <string>
#include <vector>

// The strict check of a fighting-map file, stricter than the game's reader: every record has
// exactly its fields, written as plain numbers; every item is followed by its end line and
// every block closed at its level; shapes are ones Box2D holds (boxes and circles of some
// size, convex polygons of 3 to 8 points, edges longer than 0); mask types are known; there
// is one physics layer with a size. Beyond the format it checks the world a fighter stands in:
// two walls and a ceiling enclose the spawn line, one ground line crosses both walls' inner
// faces without running over itself, AI paths run left to right on surfaces one can stand on
// with valid links, ledges stacked over each other can be dropped from or are linked by hand,
// joints come after the bodies they join, sizes and chain lengths stay within what the game
// builds, and the fixed point lies on the ground.
class MapValidator {
public:
    // Reads the file's text into `map`; every fault of the format is "line N: reason".
    static bool Parse(const std::string& text, mapmodel::Map& map, std::vector<std::string>& errors);
    // The faults of the game's rules on a read map (lines as the map carries them).
    static std::vector<mapmodel::Fault> RuleFaults(const mapmodel::Map& map);
    // The same as "line N: reason" messages; false when there is one.
    static bool CheckRules(const mapmodel::Map& map, std::vector<std::string>& errors);
    // Both.
    static bool Check(const std::string& text, mapmodel::Map& map, std::vector<std::string>& errors);
};
