#include "app/graphics/GameImageManager.h"

#include "app/data/GameLoader.h"
#include "app/data/ImageList.h"
#include "app/graphics/GameAtlasPage.h"
#include "app/graphics/GameImage.h"
#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

constexpr char kGraphicFolder[] = "GameData/Graphic/";
constexpr char kImageList[] = "GameData/Graphic/image_data.dat";
constexpr char kPreloadList[] = "GameData/Graphic/preload.dat";
constexpr char kAtlasIndex[] = "GameData/Graphic/atlas_index.dat";
// A picture is drawn in at most this many parts.
constexpr std::size_t kMaxShownParts = 64;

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
constexpr std::size_t kMaxNamesOffDisk = 4096;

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
    for (std::size_t i = fromFiles.size(); i-- > 0;) {
        delete fromFiles[i];
    }
    delete fallback;
}

namespace {

// The pixel size a PNG file's header gives; false when the file is no PNG.
bool ReadPngSize(std::string const& path, int& width, int& height) {
    std::ifstream in(platform::FileSystem::FullPath(path), std::ios::binary);
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return false;
    }
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) {
        return false;
    }
    auto big = [&](int at) {
        return (static_cast<long>(header[at]) << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    const long w = big(16);
    const long h = big(20);
    if (w <= 0 || h <= 0 || w > ImageListEntry::kMaxSide || h > ImageListEntry::kMaxSide) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

void GameImageManager::TellDamage(std::string const& what) const {
    std::fprintf(stderr, "tamberk_game: %s\n", what.c_str());
    notice = "Game data damaged: some pictures may look wrong";
}

std::string GameImageManager::TakeNotice() {
    std::string taken;
    taken.swap(notice);
    return taken;
}

void GameImageManager::LoadAllImageInfo() {
    const std::string listPath = platform::FileSystem::FullPath(kImageList);
    const bool listThere = platform::FileSystem::Exists(kImageList);
    const std::vector<std::string> lines = ReadLines(kImageList);
    int damagedLines = 0;
    for (std::string const& line : lines) {
        ImageListEntry entry;
        // Every line of the list names a picture and both its sides.
        if (!ImageListEntry::Parse(line, entry) || entry.width <= 0 || entry.height <= 0) {
            ++damagedLines;
            if (entry.name.empty()) {
                continue;
            }
        }
        const std::string path = std::string(kGraphicFolder) + entry.name + ".png";
        if (!platform::FileSystem::Exists(path)) {
            continue;
        }
        images.push_back(new GameImage(path.c_str(), entry.name.c_str(), entry.width, entry.height, true));
    }
    defaultImage = images.empty() ? nullptr : images.front();
    // Without its list the game would draw the first listed picture, or nothing, for every
    // picture the list lost: those are taken from their own files instead (FindImage).
    std::string damage;
    if (!listThere) {
        damage = "is missing";
    } else if (lines.empty()) {
        damage = "is empty";
    } else if (damagedLines > 0) {
        damage = "has " + std::to_string(damagedLines) + " damaged line(s) (not \"name width height\")";
    }
    if (!damage.empty()) {
        listDamaged = true;
        TellDamage("the image list " + listPath + " " + damage +
                   "; pictures it does not list are drawn from their own files where they exist");
    }
    LoadAtlasIndex();
}

void GameImageManager::LoadAtlasIndex() {
    std::map<std::string, GameImage*> byName;
    for (std::size_t i = images.size(); i-- > 0;) {
        byName[images[i]->name] = images[i];  // the first listed of a name wins, as in FindImage
    }
    std::map<std::string, std::shared_ptr<GameAtlasPage>> pages;
    int damagedLines = 0;
    int missingPages = 0;
    for (std::string const& line : ReadLines(kAtlasIndex)) {
        std::istringstream words(line);
        std::string name;
        std::string page;
        int x = -1;
        int y = -1;
        int width = 0;
        int height = 0;
        if (!(words >> name >> page >> x >> y >> width >> height) || x < 0 || y < 0 || !IsPlainPageName(page)) {
            ++damagedLines;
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
                ++missingPages;
                pages.erase(page);
                continue;
            }
            shared = std::make_shared<GameAtlasPage>(path);
        }
        found->second->SetAtlasSlot(shared, x, y);
        // Parts that do not lie inside the picture, or a broken list of them, leave it drawn whole.
        std::vector<int32_t> parts;
        int part[4];
        bool sound = true;
        while (sound && words >> part[0]) {
            sound = static_cast<bool>(words >> part[1] >> part[2] >> part[3]) && part[0] >= 0 && part[1] >= 0 &&
                    part[2] > 0 && part[3] > 0 && part[0] <= width - part[2] && part[1] <= height - part[3] &&
                    parts.size() < 4 * kMaxShownParts;
            parts.insert(parts.end(), part, part + 4);
        }
        if (!sound || !words.eof()) {
            parts.clear();
        }
        found->second->shownParts = std::move(parts);
        found->second->Changed();
    }
    if (damagedLines > 0 || missingPages > 0) {
        TellDamage("the atlas index " + platform::FileSystem::FullPath(kAtlasIndex) + " has " +
                   std::to_string(damagedLines) + " damaged line(s) and " + std::to_string(missingPages) +
                   " line(s) naming a missing page; those pictures are drawn from their own files");
    }
}

void GameImageManager::LoadPreloadList() {
    int unknown = 0;
    for (std::string& name : ReadLines(kPreloadList)) {
        if (FindLastImage(name.c_str()) == nullptr) {
            ++unknown;
        }
        preloadNames.push_back(std::move(name));
    }
    // A name of no listed picture is loaded by nobody: the first draw of it waits for its file.
    if (unknown > 0) {
        TellDamage("the preload list " + platform::FileSystem::FullPath(kPreloadList) + " names " +
                   std::to_string(unknown) + " picture(s) the image list does not hold");
    }
}

GameImage* GameImageManager::FindImage(char const* name) const {
    const std::string wanted = name != nullptr ? name : "";
    for (GameImage* image : images) {
        if (image->name == wanted) {
            return image;
        }
    }
    // Every picture of the game data is listed: one that has a file but no line was lost from
    // the list (one cut at a line end reads as sound), and is drawn from its file, not as the
    // first listed picture.
    if (GameImage* own = FromOwnFile(wanted)) {
        if (!listDamaged && !toldUnlisted) {
            toldUnlisted = true;
            TellDamage("the image list " + platform::FileSystem::FullPath(kImageList) + " lacks the picture " + wanted +
                       " (and maybe others), which is drawn from its own file");
        }
        return own;
    }
    return defaultImage != nullptr ? defaultImage : fallback;
}

GameImage* GameImageManager::FromOwnFile(std::string const& name) const {
    for (GameImage* image : fromFiles) {
        if (image->name == name) {
            return image;
        }
    }
    if (name.empty() || notOnDisk.count(name) != 0 || name.find("..") != std::string::npos) {
        return nullptr;
    }
    const std::string path = std::string(kGraphicFolder) + name + ".png";
    int width = 0;
    int height = 0;
    if (!platform::FileSystem::Exists(path) || !ReadPngSize(path, width, height)) {
        // Asked again every frame: one look at the disk a name. Bounded: a map from outside
        // may name any number of pictures.
        if (notOnDisk.size() >= kMaxNamesOffDisk) {
            notOnDisk.clear();
        }
        notOnDisk.insert(name);
        return nullptr;
    }
    auto* image = new GameImage(path.c_str(), name.c_str(), width, height, true);
    fromFiles.push_back(image);
    return image;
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
    ReleaseIdle(images);
    ReleaseIdle(fromFiles);
}

void GameImageManager::ReleaseIdle(std::vector<GameImage*> const& list) {
    for (std::size_t i = list.size(); i-- > 0;) {
        GameImage* image = list[i];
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
