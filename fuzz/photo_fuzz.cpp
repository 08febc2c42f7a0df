// The photo import, whole: a picked file (PNG, JPEG or anything) turned into the skin picture.
#include "fuzz/FuzzFiles.h"
#include "platform/java/SkinPhotoImport.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0;
    int height = 0;
    platform::SkinPhotoImport::ReadHeaderSize(data, size, width, height);
    const std::string source = fuzzfiles::WriteInput("photo", data, size);
    if (!source.empty()) platform::SkinPhotoImport::Import(source, fuzzfiles::Folder());
    return 0;
}
