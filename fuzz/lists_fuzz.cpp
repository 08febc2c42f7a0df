// The image and sound lists: the shared line reader, then the fields of an image list line
// (name, width, height) as the image manager reads them.
#include "app/data/GameLoader.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    std::vector<char*> lines;
    GameLoader::ParseLines(text.data(), lines);
    for (char* line : lines) {
        std::istringstream fields(line);
        std::string name, width, height;
        fields >> name >> width >> height;
        volatile long w = std::strtol(width.c_str(), nullptr, 10);
        volatile long h = std::strtol(height.c_str(), nullptr, 10);
        (void)w;
        (void)h;
    }
    return 0;
}
