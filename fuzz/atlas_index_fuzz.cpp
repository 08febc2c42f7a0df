// The atlas index ("GameData/Graphic/atlas_index.dat") as the image manager reads it at start,
// over a list of pictures of a few sizes, with one page picture of 64 by 32 pixels (written
// once) and the pages the input names that do not exist. Every picture the index places is
// loaded as the first draw loads it: drawn from its page, its rectangle lies inside the page.
// Textures go to the null backend of an engine started once.
#include "app/graphics/GameImage.h"
#include "app/graphics/GameImageManager.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietStderr.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string& Graphic() {
    static const std::string* folder = [] {
        platform::EngineOptions options;
        options.backend = platform::BackendKind::Null;
        options.dataDir = fuzzfiles::Folder();
        auto* engine = new platform::Engine(options);
        engine->Start();
        platform::FileSystem::SetAssetRoot(fuzzfiles::Folder());
        auto* made = new std::string(fuzzfiles::Folder() + "GameData/Graphic/");
        platform::FileSystem::MakeDirectories(*made + "atlas");
        std::vector<uint8_t> pixels(64 * 32 * 4, 200);
        platform::Image page;
        if (!page.InitWithRGBA(64, 32, pixels.data()) || !page.SavePng(*made + "atlas/p_0.png")) __builtin_trap();
        return made;
    }();
    return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Graphic();
    if (fuzzfiles::WriteInput("GameData/Graphic/atlas_index.dat", data, size).empty()) return 0;
    const fuzzquiet::QuietStderr quiet;
    GameImageManager manager;
    const struct {
        const char* name;
        int w, h;
    } listed[] = {{"a", 4, 4}, {"b", 16, 8}, {"c", 64, 32}, {"d", 1, 1}, {"a", 8, 8}};
    for (const auto& p : listed) {
        const std::string path = "GameData/Graphic/" + std::string(p.name) + ".png";
        manager.images.push_back(new GameImage(path.c_str(), p.name, p.w, p.h, true));
    }
    manager.LoadAtlasIndex();
    for (GameImage* image : manager.images) {
        if (image->atlasPage == nullptr) continue;
        // A picture without a file of its own: only the page can give it a texture.
        image->LoadImage(image->path.c_str(), image->restoreOrder, false);
        if (!image->DrawnFromAtlas()) continue;
        const float* r = image->texRect;
        if (!(r[0] >= 0.0f && r[1] >= 0.0f && r[2] <= 1.0f && r[3] <= 1.0f && r[0] <= r[2] && r[1] <= r[3]))
            __builtin_trap();
    }
    return 0;
}
