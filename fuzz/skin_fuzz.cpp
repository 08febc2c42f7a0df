// The custom skin pictures the game reads back from its data folder: a saved head
// ("CustomSkin<N>.png", through the image manager, as the main screen loads them at start) and
// the picked photo ("CustomSkinRaw.png", decoded with its pixels kept for the skin editor).
// Textures go to the null backend of an engine started once.
#include "app/graphics/GameImage.h"
#include "app/graphics/GameImageManager.h"
#include "fuzz/FuzzFiles.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

platform::Engine& NullEngine() {
    static platform::Engine* engine = [] {
        platform::EngineOptions options;
        options.backend = platform::BackendKind::Null;
        options.dataDir = fuzzfiles::Folder();
        auto* made = new platform::Engine(options);
        made->Start();
        return made;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NullEngine();
    const std::vector<uint8_t> bytes(data, data + size);
    if (!platform::FileSystem::WriteAll(fuzzfiles::Folder() + "CustomSkin3.png", bytes)) return 0;
    {
        GameImageManager images;
        images.LoadExImage("CustomSkin3");
        for (GameImage* image : images.images) {
            if (image->HasTexture() && (image->pixelWidth <= 0 || image->pixelHeight <= 0)) __builtin_trap();
        }
    }
    GameImage raw((fuzzfiles::Folder() + "CustomSkin3.png").c_str(), "CustomSkinRaw", false, true);
    if (raw.HasTexture()) {
        // The editor reads every kept pixel.
        if (raw.pixels == nullptr ||
            size_t(raw.pixelBytes) != size_t(raw.pixelWidth) * size_t(raw.pixelHeight) * 4u)
            __builtin_trap();
        unsigned sum = 0;
        for (int32_t i = 0; i < raw.pixelBytes; ++i) sum += static_cast<const uint8_t*>(raw.pixels)[i];
        volatile unsigned kept = sum;
        (void)kept;
    }
    return 0;
}
