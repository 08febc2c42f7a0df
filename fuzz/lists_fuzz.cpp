// The image and sound lists as the game reads them: the file through the shared reader, its
// lines, and each line as an image list entry (the sound list takes the lines as they are).
#include "app/data/GameLoader.h"
#include "app/data/ImageList.h"
#include "fuzz/FuzzFiles.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzfiles::WriteInput("image_data.dat", data, size);
    if (path.empty()) return 0;
    char* text = GameLoader::ReadFullContentOfFile(path.c_str());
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
