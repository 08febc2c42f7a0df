// Writes the game's GameData tree from the manifest in tools/manifest/. Run by the build
// (target game_assets); a bad manifest line or a missing source file fails the build with
// "file:line: message" on stderr.

#include "src/AssetGenerator.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Usage() {
    std::fprintf(stderr, "usage: asset_gen --tools TOOLS_DIR --out GAMEDATA_DIR\n");
}

}  // namespace

// librsvg draws SVG text through fontconfig, which keeps its font caches until the process ends
// by design; the leak check of sanitizer builds (the only caller of these) is told so.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

int main(int argc, char** argv) {
    std::string tools, out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tools") == 0 && i + 1 < argc) {
            tools = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            Usage();
            return 2;
        }
    }
    if (tools.empty() || out.empty()) {
        Usage();
        return 2;
    }
    Manifest manifest;
    std::vector<std::string> errors;
    bool ok = AssetGenerator::LoadManifests(tools + "/manifest", manifest, errors) &&
              AssetGenerator::Generate(manifest, tools, out, errors);
    for (const std::string& error : errors) {
        std::fprintf(stderr, "%s\n", error.c_str());
    }
    if (!ok) {
        std::fprintf(stderr, "asset_gen: GameData not written\n");
        return 1;
    }
    return 0;
}
