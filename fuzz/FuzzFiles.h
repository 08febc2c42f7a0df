#pragma once

// For targets whose reader takes a file: the input written to a file of its own in a folder
// made once per fuzzing process, in memory (/dev/shm) where the machine has it, so that the
// disk does not set the pace.
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzzfiles {

inline void RemoveFolder();

inline const std::string& Folder() {
    // Never destroyed: the folder is removed at exit, after the statics have gone.
    static const std::string* folder = [] {
        const char* root = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string name = std::string(root) + "/tamberk_fuzz_XXXXXX";
        const char* made = mkdtemp(&name[0]);
        // A long run starts a process for each job of its workers: each takes its folder along.
        if (made != nullptr) std::atexit(RemoveFolder);
        return new std::string(std::string(made != nullptr ? made : "/tmp") + "/");
    }();
    return *folder;
}

// Removes every file of the folder whose name does not begin with `keep` ("" keeps none).
inline void EmptyFolder(const char* keep = "") {
    DIR* dir = opendir(Folder().c_str());
    if (dir == nullptr) return;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.' && (entry->d_name[1] == '\0' || entry->d_name[1] == '.')) continue;
        if (*keep != '\0' && std::strncmp(entry->d_name, keep, std::strlen(keep)) == 0) continue;
        unlink((Folder() + entry->d_name).c_str());
    }
    closedir(dir);
}

inline void RemoveFolder() {
    EmptyFolder();
    rmdir(Folder().c_str());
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
