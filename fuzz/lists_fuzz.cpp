// The image and sound lists as the game reads them: the file through the shared reader, its
// lines, and each line as an image list entry (the sound list takes the lines as they are).
#include "app/data/GameLoader.h"
#include "app/data/ImageList.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string& ListPath() {
    static const std::string path = [] {
        char name[] = "/tmp/tamberk_lists_fuzz_XXXXXX";
        const char* made = mkdtemp(name);
        return std::string(made != nullptr ? made : "/tmp") + "/image_data.dat";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(ListPath().c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    char* text = GameLoader::ReadFullContentOfFile(ListPath().c_str());
    if (text == nullptr) return 0;
    std::vector<char*> lines;
    GameLoader::ParseLines(text, lines);
    for (char* line : lines) {
        ImageListEntry entry;
        if (ImageListEntry::Parse(line, entry) &&
            (entry.width < 0 || entry.height < 0 || entry.width > ImageListEntry::kMaxSide ||
             entry.height > ImageListEntry::kMaxSide))
            __builtin_trap();
    }
    delete[] text;
    return 0;
}
