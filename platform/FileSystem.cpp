/*
 * Settles which folders the run reads from and writes to, and does the file work on top of them.
 * Both folders sit in static strings where empty means not chosen yet, so setting a name ahead of
 * the first getter skips the search, and setting one later replaces its result. Relative names
 * given to the reading, writing and removing functions pass through FullPath and so through the
 * asset root. WriteAll builds on MakeDirectories and TemporaryNameFor before it renames.
 * CheckGameData and CheckWritable turn failures into text for a person.
 */
#include "platform/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// An empty name stays empty: a slash added to it would name the root of the file system.
std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ExecutableDir() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    buffer[n] = 0;
    return FileSystem::DirectoryOf(buffer);
}

std::string FindAssetRoot() {
    if (const char* env = std::getenv("GAME_ASSET_ROOT")) {
        if (*env) return WithSlash(env);
    }
    std::string dir = ExecutableDir();
    // Climbs from the executable's folder: /opt/game/bin, /opt/game, /opt, then /.
    // DirectoryOf("/") is "/" again, and that equality ends the loop. An unknown executable path
    // is empty and skips it.
    while (!dir.empty()) {
        if (IsDirectory(WithSlash(dir) + "GameData")) return WithSlash(dir);
        const std::string parent = FileSystem::DirectoryOf(dir);
        if (parent == dir) break;
        dir = parent;
    }
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) return WithSlash(cwd);
    return "./";
}

std::string DefaultWritable() {
    if (const char* env = std::getenv("TAMBERK_DATA_DIR")) {
        if (*env) return WithSlash(FileSystem::AbsolutePath(env));
    }
    // The base-directory rules call a relative XDG_DATA_HOME invalid: it is passed over.
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) {
        if (*xdg == '/') return WithSlash(xdg) + "TamberkGame/";
    }
    if (const char* home = std::getenv("HOME")) {
        if (*home) return WithSlash(FileSystem::AbsolutePath(home)) + ".local/share/TamberkGame/";
    }
    // Services and cron jobs often run without HOME; the user database still knows the home.
    if (const passwd* user = getpwuid(getuid())) {
        if (user->pw_dir && user->pw_dir[0] == '/' && IsDirectory(user->pw_dir))
            return WithSlash(user->pw_dir) + ".local/share/TamberkGame/";
    }
    const char* temp = std::getenv("TMPDIR");
    return FileSystem::PrivateFallbackFolder(temp && *temp == '/' ? temp : "/tmp");
}

// A real folder (not a link) of this user that nobody else may enter.
bool IsPrivateFolder(const std::string& path) {
    // lstat looks at the name itself, where stat would follow a link to its target. The mask keeps
    // the group and other bits: 0700 leaves 0 and passes, 0750 leaves 050 and fails.
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

std::string& AssetRootSlot() {
    static std::string root;
    return root;
}

std::string& WritableSlot() {
    static std::string writable;
    return writable;
}

}  // namespace

const std::string& FileSystem::AssetRoot() {
    std::string& root = AssetRootSlot();
    if (root.empty()) root = FindAssetRoot();
    return root;
}

void FileSystem::SetAssetRoot(const std::string& dir) { AssetRootSlot() = WithSlash(dir); }

const std::string& FileSystem::WritablePath() {
    std::string& writable = WritableSlot();
    // DefaultWritable gives an empty string when no fallback folder can be made; the slot then
    // stays empty and the next call searches again.
    if (writable.empty()) {
        writable = DefaultWritable();
        MakeDirectories(writable);
    }
    return writable;
}

void FileSystem::SetWritablePath(const std::string& dir) {
    WritableSlot() = dir.empty() ? std::string() : WithSlash(AbsolutePath(dir));
    if (!dir.empty()) MakeDirectories(WritableSlot());
}

std::string FileSystem::AbsolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    std::string prefix = WithSlash(cwd);
    // "./saves" and "saves" name one folder; keep the messages that name it short.
    std::string rest = path;
    while (rest.compare(0, 2, "./") == 0) rest.erase(0, 2);
    // With /home/u as working directory, "./saves" gives /home/u/saves, and "." or "./" gives
    // /home/u/. A ".." is kept as written.
    if (rest == ".") rest.clear();
    return rest.empty() ? prefix : prefix + rest;
}

std::string FileSystem::FullPath(const std::string& name) {
    if (name.empty()) return name;
    if (name[0] == '/') return name;
    return AssetRoot() + name;
}

bool FileSystem::Exists(const std::string& path) {
    if (path.empty()) return false;
    struct stat st;
    return stat(FullPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileSystem::ReadAll(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    if (!Exists(path)) return false;
    std::FILE* file = std::fopen(FullPath(path).c_str(), "rb");
    if (!file) return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.insert(out.end(), buffer, buffer + n);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart, and a
    // part read before an error is dropped.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) out.clear();
    return ok;
}

std::string FileSystem::ReadString(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadAll(path, bytes)) return "";
    return std::string(bytes.begin(), bytes.end());
}

bool FileSystem::WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (path.empty()) return false;
    const std::string full = FullPath(path);
    const std::string dir = DirectoryOf(full);
    if (!dir.empty() && !MakeDirectories(dir)) return false;
    const std::string temporary = TemporaryNameFor(full);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose writes out what stdio still buffers, so a full disk may show up here first. The
    // rename runs after both steps succeed; until then the old file is untouched.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), full.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::string FileSystem::TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    // The process id parts processes, the counter parts calls and threads: process 4242 turns
    // "save" into "save.part.4242.0", then "save.part.4242.1".
    return path + ".part." + std::to_string(getpid()) + "." + std::to_string(counter++);
}

bool FileSystem::Remove(const std::string& path) {
    if (!Exists(path)) return false;
    return std::remove(FullPath(path).c_str()) == 0;
}

bool FileSystem::MakeDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    std::string path;
    size_t start = 0;
    // For "/a/b/" the prefixes are "", "/a", "/a/b" and "/a/b/"; the empty one is skipped and the
    // last exists by then.
    while (start <= dir.size()) {
        size_t slash = dir.find('/', start);
        if (slash == std::string::npos) slash = dir.size();
        path = dir.substr(0, slash);
        if (!path.empty() && !IsDirectory(path)) {
            // Another process may make the folder between the test and mkdir, so EEXIST is no
            // failure yet. If a file holds the name, a later mkdir or the closing test fails.
            if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        start = slash + 1;
    }
    return IsDirectory(dir);
}

bool FileSystem::CheckGameData(std::string& problem) {
    const std::string data = AssetRoot() + "GameData";
    if (!IsDirectory(data)) {
        problem = "the game data folder " + data + " is missing (build the game, or set GAME_ASSET_ROOT)";
        return false;
    }
    const std::string list = data + "/Graphic/image_data.dat";
    if (!Exists(list)) {
        problem = "the image list " + list + " is missing";
        return false;
    }
    // A list that names no picture there would leave every screen empty. Its lines begin with
    // the picture's name, before the first blank.
    const std::string text = ReadString(list);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Without a further blank the search gives npos, and substr cuts the huge count at the end
        // of the text. "hero 32 64" gives "hero" and looks for hero.png. One picture found is
        // enough.
        const std::string name = text.substr(start, text.find_first_of(" \t\r\n", start) - start);
        if (!name.empty() && name.size() < 1024 && Exists(data + "/Graphic/" + name + ".png")) return true;
        start = end + 1;
    }
    problem = "the image list " + list + " names no picture that exists (it is empty or damaged)";
    return false;
}

bool FileSystem::CheckWritable(const std::string& dir, std::string& reason) {
    if (dir.empty()) {
        reason = "no folder was given";
        return false;
    }
    errno = 0;
    if (!MakeDirectories(dir)) {
        reason = errno != 0 ? std::strerror(errno) : "it cannot be made";
        if (!IsDirectory(dir) && Exists(dir)) reason = "it is a file, not a folder";
        return false;
    }
    std::string probe = WithSlash(dir) + ".write-test-XXXXXX";
    const int fd = mkstemp(&probe[0]);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // A byte is written too, since a full disk can still allow an empty file. The error is saved
    // before close and unlink can change it.
    const bool written = write(fd, "x", 1) == 1;
    const int writeError = errno;
    close(fd);
    unlink(probe.c_str());
    if (!written) {
        reason = std::strerror(writeError);
        return false;
    }
    return true;
}

std::string FileSystem::PrivateFallbackFolder(const std::string& tempRoot) {
    const std::string root = WithSlash(tempRoot);
    const std::string named = root + "TamberkGame-" + std::to_string(getuid());
    // An existing folder may be this user's from an earlier run, so IsPrivateFolder judges it by
    // owner and rights; a folder just made takes the same test.
    if (mkdir(named.c_str(), 0700) == 0 || errno == EEXIST) {
        if (IsPrivateFolder(named)) return WithSlash(named);
    }
    // Someone else holds the name: a folder only this run knows of.
    std::string fresh = root + "TamberkGame-" + std::to_string(getuid()) + "-XXXXXX";
    if (mkdtemp(&fresh[0]) == nullptr) return "";
    return WithSlash(fresh);
}

FolderLock::FolderLock(const std::string& dir, const char* lockName, bool wait) {
    const std::string path = WithSlash(dir) + lockName;
    // O_CLOEXEC keeps a program started later from inheriting the descriptor and with it the lock.
    // The lock file stays on disk: if it were deleted, two processes could lock different files of
    // one name.
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    int result;
    do {
        result = flock(fd_, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    held_ = result == 0;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
}

std::string FileSystem::DirectoryOf(const std::string& path) {
    // "/a/b" gives "/a", "/a" gives "/", "a" gives "". A trailing slash counts: "/a/" gives "/a",
    // not the parent.
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace platform
