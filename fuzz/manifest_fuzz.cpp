// The asset manifest's line format, as the asset generator reads it.
#include "tools/src/ManifestParser.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Manifest manifest;
    std::vector<std::string> errors;
    ManifestParser::ParseText(text, "fuzz.txt", manifest, errors);
    return 0;
}
