#pragma once

#include "tools/maptool/src/MapModel.h"

#include <string>
#include <vector>

// What the map tool does, for its command line and for the asset generator.
class MapTool {
public:
    // A description file turned into map-file text, checked by the strict validator. Faults
    // are "file:line: reason" (lines of the description). False on any fault.
    static bool BuildFromDescription(const std::string& descriptionFile, std::string& mapText,
                                     std::vector<std::string>& errors);
    // Checks a map file; faults are "file:line: reason" (lines of the map file).
    static bool CheckMapFile(const std::string& file, mapmodel::Map& map, std::vector<std::string>& errors);
    // Reads either kind of file into `map` (a description by its ".json" ending).
    static bool ReadAny(const std::string& file, mapmodel::Map& map, std::vector<std::string>& errors);
    // The command line (see maptool.cpp).
    static bool Run(const std::vector<std::string>& args, std::vector<std::string>& errors);
};
