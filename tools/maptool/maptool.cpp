// The map tool: writes fighting-map files from readable descriptions, checks map files
// strictly and draws their physics layer for review.
//
//   maptool build <description.json> <out.dat> [--picture out.png]
//   maptool check <map.dat>... [--fixed x,y] [--map NAME]
//   maptool draw <map.dat|description.json> <out.png> [--fixed x,y] [--map NAME]
//
// A scenery map's own file (RDFightingMapGate.dat) or --map Gate brings its fixed point and
// playable width from the game's table. Every fault is printed as "file:line: reason"; the
// exit status is 1 when there was one (draw: when no picture was drawn; it marks the faults).

#include "tools/maptool/src/MapTool.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> errors;
    bool ok = false;
    try {
        ok = MapTool::Run(args, errors);
    } catch (const std::exception& e) {
        errors.push_back(std::string("maptool: ") + e.what());
    }
    for (const std::string& e : errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    return ok ? 0 : 1;
}
