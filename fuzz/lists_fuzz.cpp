// The image and sound lists as the game reads them, on memory: the text up to its first zero
// byte (as the shared reader leaves it), its lines, and each line as an image list entry (the
// sound list takes the lines as they are).
#include "app/data/GameLoader.h"
#include "app/data/ImageList.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    std::vector<char*> lines;
    GameLoader::ParseLines(text.data(), lines);
    for (char* line : lines) {
        ImageListEntry entry;
        if (ImageListEntry::Parse(line, entry) &&
            (entry.width < 0 || entry.height < 0 || entry.width > ImageListEntry::kMaxSide ||
             entry.height > ImageListEntry::kMaxSide))
            __builtin_trap();
    }
    return 0;
}
