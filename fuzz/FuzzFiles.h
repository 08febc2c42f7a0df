#pragma once

// For targets whose reader takes a file: the input written to a file of its own in a folder
// made once per fuzzing process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzfiles {

inline const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/tamberk_fuzz_XXXXXX";
        const char* made = mkdtemp(name);
        return std::string(made != nullptr ? made : "/tmp") + "/";
    }();
    return folder;
}

// The path of the file now holding the input; "" when it cannot be written.
inline std::string WriteInput(const char* name, const uint8_t* data, size_t size) {
    const std::string path = Folder() + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return "";
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written ? path : "";
}

}  // namespace fuzzfiles
