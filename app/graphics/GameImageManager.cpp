#include "app/graphics/GameImageManager.h"

#include "app/data/GameLoader.h"
#include "app/data/ImageList.h"
#include "app/graphics/GameAtlasPage.h"
#include "app/graphics/GameImage.h"
#include "platform/FileSystem.h"

#include <cstddef>
#include <map>
#include <memory>
#include <sstream>

namespace {

constexpr char kGraphicFolder[] = "GameData/Graphic/";
constexpr char kImageList[] = "GameData/Graphic/image_data.dat";
constexpr char kPreloadList[] = "GameData/Graphic/preload.dat";
constexpr char kAtlasIndex[] = "GameData/Graphic/atlas_index.dat";

// An atlas page named by the index must be a plain file below the picture folder.
bool IsPlainPageName(std::string const& page) {
    if (page.empty() || page.front() == '/' || page.find("..") != std::string::npos) {
        return false;
    }
    for (char c : page) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.' || c == '/';
        if (!ok) {
            return false;
        }
    }
    return true;
}
// The lines of a text file of the game data; none when the file is missing.
std::vector<std::string> ReadLines(char const* path) {
    std::vector<std::string> result;
    char* text = GameLoader::ReadFullContentOfFile(path);
    if (text == nullptr) {
        return result;
    }
    std::vector<char*> lines;
    GameLoader::ParseLines(text, lines);
    for (char* line : lines) {
        result.emplace_back(line);
    }
    delete[] text;
    return result;
}

}  // namespace

namespace {

constexpr int kFallbackSide = 8;

GameImage* MakeFallback() {
    // Lazy and marked damaged: its first draw makes the stand-in texture instead of reading a file.
    auto* image = new GameImage("", "", kFallbackSide, kFallbackSide, false);
    image->damaged = true;
    return image;
}

}  // namespace

GameImageManager::GameImageManager() : fallback(MakeFallback()) {}

GameImageManager::~GameImageManager() {
    for (std::size_t i = images.size(); i-- > 0;) {
        delete images[i];
    }
    images.clear();
    for (std::size_t i = replaced.size(); i-- > 0;) {
        delete replaced[i];
    }
    replaced.clear();
    delete fallback;
}

void GameImageManager::LoadAllImageInfo() {
    for (std::string const& line : ReadLines(kImageList)) {
        ImageListEntry entry;
        if (!ImageListEntry::Parse(line, entry)) {
            continue;
        }
        const std::string path = std::string(kGraphicFolder) + entry.name + ".png";
        if (!platform::FileSystem::Exists(path)) {
            continue;
        }
        images.push_back(new GameImage(path.c_str(), entry.name.c_str(), entry.width, entry.height, true));
    }
    defaultImage = images.empty() ? nullptr : images.front();
    LoadAtlasIndex();
}

void GameImageManager::LoadAtlasIndex() {
    std::map<std::string, GameImage*> byName;
    for (std::size_t i = images.size(); i-- > 0;) {
        byName[images[i]->name] = images[i];  // the first listed of a name wins, as in FindImage
    }
    std::map<std::string, std::shared_ptr<GameAtlasPage>> pages;
    for (std::string const& line : ReadLines(kAtlasIndex)) {
        std::istringstream words(line);
        std::string name;
        std::string page;
        int x = -1;
        int y = -1;
        int width = 0;
        int height = 0;
        if (!(words >> name >> page >> x >> y >> width >> height) || x < 0 || y < 0 || !IsPlainPageName(page)) {
            continue;
        }
        const auto found = byName.find(name);
        // A line for another size than the list's is stale: the picture's own file is right.
        if (found == byName.end() || found->second->pixelWidth != width || found->second->pixelHeight != height) {
            continue;
        }
        std::shared_ptr<GameAtlasPage>& shared = pages[page];
        if (shared == nullptr) {
            const std::string path = std::string(kGraphicFolder) + page + ".png";
            if (!platform::FileSystem::Exists(path)) {
                continue;
            }
            shared = std::make_shared<GameAtlasPage>(path);
        }
        found->second->SetAtlasSlot(shared, x, y);
    }
}

void GameImageManager::LoadPreloadList() {
    for (std::string& name : ReadLines(kPreloadList)) {
        preloadNames.push_back(std::move(name));
    }
}

GameImage* GameImageManager::FindImage(char const* name) const {
    const std::string wanted = name != nullptr ? name : "";
    for (GameImage* image : images) {
        if (image->name == wanted) {
            return image;
        }
    }
    return defaultImage != nullptr ? defaultImage : fallback;
}

GameImage* GameImageManager::FindLastImage(char const* name) const {
    const std::string wanted = name != nullptr ? name : "";
    for (std::size_t i = images.size(); i-- > 0;) {
        if (images[i]->name == wanted) {
            return images[i];
        }
    }
    return nullptr;
}

GameImage* GameImageManager::LoadImage(char const* name) {
    const std::string path = std::string(kGraphicFolder) + (name != nullptr ? name : "") + ".png";
    if (!platform::FileSystem::Exists(path)) {
        return nullptr;
    }
    GameImage* image = new GameImage(path.c_str(), name, true, false);
    if (!image->HasTexture()) {
        // An undecodable picture is no image at all: callers fall back as for a missing file.
        delete image;
        return nullptr;
    }
    return image;
}

void GameImageManager::LoadExImage(char const* name) {
    const std::string path = platform::FileSystem::WritablePath() + (name != nullptr ? name : "") + ".png";
    if (!platform::FileSystem::Exists(path)) {
        return;
    }
    GameImage* image = new GameImage(path.c_str(), name, false, false);
    for (std::size_t i = images.size(); i-- > 0;) {
        if (images[i]->name == image->name) {
            replaced.push_back(images[i]);
            images[i] = image;
            return;
        }
    }
    images.push_back(image);
}

void GameImageManager::ReleaseIdleImages() {
    for (std::size_t i = images.size(); i-- > 0;) {
        GameImage* image = images[i];
        // Never-drawn images stay at 0 instead of counting down for ever; only the step from
        // 1 to 0 releases, so preloaded images keep their texture until drawn once.
        if (image->idleFrames <= 0) {
            continue;
        }
        image->idleFrames -= 1;
        if (image->idleFrames == 0 && image->lazy && image->HasTexture()) {
            image->UnloadTexture();
        }
    }
}
