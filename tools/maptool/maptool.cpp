// The map tool: writes fighting-map files from readable descriptions, checks map files
// strictly and draws their physics layer for review.
//
//   maptool build <description.json> <out.dat> [--picture out.png]
//   maptool check <map.dat>... [--fixed x,y]
//   maptool draw <map.dat|description.json> <out.png> [--fixed x,y]
//
// Every fault is printed as "file:line: reason"; the exit status is 1 when there was one.

#include "maptool/src/MapTool.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> errors;
    const bool ok = MapTool::Run(args, errors);
    for (const std::string& e : errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    return ok ? 0 : 1;
}
