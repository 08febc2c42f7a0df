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
    // The writable directory, always absolute, with a trailing '/', made if missing: a relative
    // name would otherwise be read under the asset root (FullPath) but written under the working
    // directory. Chosen at start-up: --data DIR, else TAMBERK_DATA_DIR (both taken from the working
    // directory when relative), else $XDG_DATA_HOME/TamberkGame when that is absolute, else
    // ~/.local/share/TamberkGame
    // (the home folder taken from the user database when HOME is unset), else a folder of this
    // user's own under the temporary directory (see PrivateFallbackFolder).
    static const std::string& WritablePath();
    static void SetWritablePath(const std::string& dir);

    // An absolute path is kept; a relative one is put under the working directory.
    static std::string AbsolutePath(const std::string& path);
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
    // A name beside `path` for writing it before the rename: different for every call of every
    // process, so that two writers never share one.
    static std::string TemporaryNameFor(const std::string& path);
    // Deletes a file. False when it did not exist or could not be removed.
    static bool Remove(const std::string& path);
    // Makes `dir` and its missing parents. True when it exists afterwards.
    static bool MakeDirectories(const std::string& dir);
    // The folder part of `path` ("" when it has none).
    static std::string DirectoryOf(const std::string& path);

    // The generated game data is there: "GameData/" and its image list under the asset root.
    // False with what is missing, named with its full path.
    static bool CheckGameData(std::string& problem);
    // Makes `dir` if missing and proves that a file can be created in it. False with the reason
    // (the system's error text) when it cannot.
    static bool CheckWritable(const std::string& dir, std::string& reason);
    // A folder under `tempRoot` that only this user can enter: "<tempRoot>/TamberkGame-<uid>/"
    // made with mode 0700, or, when that name is taken by something else (another owner, wider
    // rights, a link), a fresh folder with a random name. "" when none can be made.
    static std::string PrivateFallbackFolder(const std::string& tempRoot);
};

// An advisory lock (flock) on a lock file in a folder, held while the object lives. Other
// processes, and other FolderLocks of this one, that ask for the same file wait or are told.
class FolderLock {
public:
    // wait = false: gives up at once when someone else holds the lock (Held() is then false).
    FolderLock(const std::string& dir, const char* lockName, bool wait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace platform
