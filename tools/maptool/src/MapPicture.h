#pragma once

#include "tools/maptool/src/MapModel.h"

#include <string>
#include <vector>

// The debug picture of a map's physics layer: ground shapes by kind (solid grey, ground line
// green, droppable chains orange, one-way chains purple), AI paths blue with their links in
// magenta from the take-off point, props as outlines, joints as red rings, pen lines dotted,
// the fixed point as a yellow cross and the spawn line in cyan. Each placed fault is a red ring
// with a cross at its place, so that a refused map shows where it is wrong.
class MapPicture {
public:
    // Writes the PNG at `pixelsPerUnit` (less for a map that would pass 8000 pixels); false
    // when there is no physics layer or the file cannot be written.
    static bool Write(const mapmodel::Map& map, const std::string& file,
                      const std::vector<mapmodel::Fault>& faults = {}, double pixelsPerUnit = 5.0);
};
