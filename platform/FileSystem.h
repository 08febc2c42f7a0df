#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Files of the run: the asset root holding "GameData/", and the writable directory (save file,
// screenshots, custom skins). Relative names are looked up under the asset root.
class FileSystem {
public:
    // The folder that holds "GameData/", with a trailing '/'. Chosen at start-up: the environment
    // variable GAME_ASSET_ROOT, else the first of the executable's folder and its parents that holds
    // "GameData", else the working directory.
    static const std::string& AssetRoot();
    static void SetAssetRoot(const std::string& dir);
    // The writable directory, with a trailing '/', made if missing. Chosen at start-up: --data DIR,
    // else TAMBERK_DATA_DIR, else $XDG_DATA_HOME/TamberkGame, else ~/.local/share/TamberkGame.
    static const std::string& WritablePath();
    static void SetWritablePath(const std::string& dir);

    // An absolute path is kept; a relative one is put under the asset root.
    static std::string FullPath(const std::string& name);
    // True when `path` (see FullPath) names an existing regular file.
    static bool Exists(const std::string& path);
    // Reads the whole file. False (and `out` empty) when it is missing or unreadable.
    static bool ReadAll(const std::string& path, std::vector<uint8_t>& out);
    // The whole file as text, or "" when missing.
    static std::string ReadString(const std::string& path);
    // Writes `bytes` to a temporary file beside `path` and renames it over `path`, so a crash never
    // leaves half a file. Missing folders are made.
    static bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes);
    // Deletes a file. False when it did not exist or could not be removed.
    static bool Remove(const std::string& path);
    // Makes `dir` and its missing parents. True when it exists afterwards.
    static bool MakeDirectories(const std::string& dir);
    // The folder part of `path` ("" when it has none).
    static std::string DirectoryOf(const std::string& path);
};

}  // namespace platform
