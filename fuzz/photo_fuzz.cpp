// The photo import, whole: a picked file (PNG, JPEG or anything) turned into the skin picture.
#include "platform/java/SkinPhotoImport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/tamberk_photo_fuzz_XXXXXX";
        const char* made = mkdtemp(name);
        return std::string(made != nullptr ? made : "/tmp") + "/";
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0;
    int height = 0;
    platform::SkinPhotoImport::ReadHeaderSize(data, size, width, height);
    const std::string source = Folder() + "photo";
    FILE* file = std::fopen(source.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    platform::SkinPhotoImport::Import(source, Folder());
    return 0;
}
