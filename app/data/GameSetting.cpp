#include "app/data/GameSetting.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <locale>
#include <string>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/data/GameLoader.h"
#include "platform/FileSystem.h"

namespace {

// Shifts of the bytes at even and odd positions. The plain text is 7-bit ASCII, and any
// shift from 0x0B to 0x80 keeps every such byte away from 0 (which would end the text on
// reading) and away from line breaks.
constexpr unsigned char kEvenShift = 0x2D;
constexpr unsigned char kOddShift = 0x53;

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The key's rows from the last to the first, so that the last occurrence comes first.
template <typename Visit>
void ForEachRowFromLast(char const* key, std::vector<DataRow> const& rows, Visit visit) {
    for (size_t i = rows.size(); i-- > 0;) {
        if (rows[i].key != nullptr && std::strcmp(rows[i].key, key) == 0) {
            if (!visit(rows[i])) return;
        }
    }
}

char const* LastValue(char const* key, std::vector<DataRow> const& rows) {
    char const* found = nullptr;
    ForEachRowFromLast(key, rows, [&](DataRow const& row) {
        found = row.value;
        return false;
    });
    return found;
}

}  // namespace

std::string GameSetting::FindDamage(std::string const&) const { return ""; }

namespace {

std::string ErrorText(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

// What reading a save file found.
enum class ReadResult { kRead, kMissing, kTooLarge, kUnreadable };

// The save file's bytes as they are on disk. An empty file is read as it is: the damage check
// refuses it. A file larger than any save stops before its bytes are read, and a file that is
// there but cannot be read (no read right, another owner) says why in `why`.
ReadResult ReadSaveFile(std::string const& path, std::string& text, std::string* why = nullptr) {
    text.clear();
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return ReadResult::kMissing;
    if (st.st_size > static_cast<off_t>(GameSetting::kMaxFileBytes)) return ReadResult::kTooLarge;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (why != nullptr) *why = ErrorText(errno);
        return errno == ENOENT ? ReadResult::kMissing : ReadResult::kUnreadable;
    }
    char buffer[65536];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            if (why != nullptr) *why = ErrorText(errno);
            close(fd);
            text.clear();
            return ReadResult::kUnreadable;
        }
        text.append(buffer, static_cast<size_t>(n));
        // It grew while it was read: still no save of ours.
        if (text.size() > GameSetting::kMaxFileBytes) {
            close(fd);
            text.clear();
            return ReadResult::kTooLarge;
        }
    }
    close(fd);
    return ReadResult::kRead;
}

bool ReadSaveText(std::string const& path, std::string& text) {
    return ReadSaveFile(path, text) == ReadResult::kRead;
}

// The file a save name stands for: a symbolic link is followed to its final target, so that a
// save goes where the link points (renaming over the link would replace it with a plain file,
// and the target would silently stop being updated). A relative target is taken from the
// link's folder; a chain of links ends after a few steps.
std::string ResolveLinks(std::string path) {
    for (int step = 0; step < 16; ++step) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char target[4096];
        const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0) return path;
        target[n] = '\0';
        path = target[0] == '/' ? std::string(target) : platform::FileSystem::DirectoryOf(path) + "/" + target;
    }
    return path;
}

// Writes all of `bytes` to a temporary file of this process beside `path`, makes it durable
// and renames it over `path`. The temporary file is removed on any failure. "" on success,
// else what went wrong, in the system's words.
std::string ReplaceFile(std::string const& path, std::string const& bytes) {
    const std::string temp = path + GameSetting::kTemporaryInfix + std::to_string(getpid());
    // Binary mode: the scrambled bytes must reach the disk unchanged.
    errno = 0;
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) return ErrorText(errno);
    std::string problem;
    auto fail = [&](char const* step) {
        if (problem.empty()) problem = std::string(step) + ": " + ErrorText(errno);
    };
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) fail("writing");
    if (std::fflush(file) != 0) fail("writing");
    if (fsync(fileno(file)) != 0) fail("flushing to disk");
    if (std::fclose(file) != 0) fail("closing");
    if (problem.empty() && std::rename(temp.c_str(), path.c_str()) != 0) fail("replacing the old file");
    if (!problem.empty()) std::remove(temp.c_str());
    return problem;
}

// Makes the last rename survive a power cut as well.
void SyncFolder(std::string const& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Renames a damaged file out of the way so that the next save cannot overwrite it: the
// player (or a bug report) keeps what was there. "" when it could not be moved.
std::string MoveAside(std::string const& path) {
    const std::string aside = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 0; n < 100; ++n) {
        const std::string name = n == 0 ? aside : aside + "-" + std::to_string(n);
        if (platform::FileSystem::Exists(name)) continue;
        return std::rename(path.c_str(), name.c_str()) == 0 ? name : "";
    }
    return "";
}

// The temporary files of saves that never finished (the game was killed between writing and
// renaming). Called under the save lock, when no save of any game is under way.
void RemoveStaleTemporaries(std::string const& path) {
    const std::string dir = platform::FileSystem::DirectoryOf(path);
    const std::string name = path.substr(dir.size() + 1);
    // Of the file itself and of its previous generation, which a save writes the same way.
    const std::string prefixes[] = {name + GameSetting::kTemporaryInfix,
                                    name + GameSetting::kBackupSuffix + GameSetting::kTemporaryInfix};
    DIR* folder = opendir(dir.c_str());
    if (folder == nullptr) return;
    std::vector<std::string> stale;
    while (dirent* entry = readdir(folder)) {
        for (std::string const& prefix : prefixes)
            if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) stale.push_back(entry->d_name);
    }
    closedir(folder);
    // unlink, not remove: a folder of that name is not a temporary file of ours.
    for (std::string const& name : stale) unlink((dir + "/" + name).c_str());
}

// The text is the game's own format before scrambling: someone wrote it by hand.
bool LooksHandWritten(std::string const& bytes) {
    static constexpr char kPlainStart[] = "_version:";
    return bytes.compare(0, sizeof kPlainStart - 1, kPlainStart) == 0;
}

}  // namespace

std::string GameSetting::DamageOfFile(std::string& bytes) const {
    // The game never writes an empty file; one that is empty was cut to nothing.
    if (bytes.empty()) return "is empty";
    if (LooksHandWritten(bytes)) return "is plain text, not a file the game wrote (was it edited by hand?)";
    // The writer never makes a zero byte, in the file or in its text; the text would end there.
    if (bytes.find('\0') != std::string::npos) return "holds bytes the game never writes";
    Unscramble(&bytes[0], bytes.size());
    if (bytes.find('\0') != std::string::npos) return "holds bytes the game never writes";
    return FindDamage(bytes);
}

GameSetting::FileState GameSetting::LoadFile(std::string const& path, std::string& damage) {
    damage.clear();
    std::string text;
    switch (ReadSaveFile(path, text, &damage)) {
    case ReadResult::kMissing:
        return FileState::kMissing;
    case ReadResult::kUnreadable:
        return FileState::kUnreadable;
    case ReadResult::kTooLarge:
        damage = "is larger than any save the game writes";
        return FileState::kDamaged;
    case ReadResult::kRead:
        break;
    }
    damage = DamageOfFile(text);
    if (!damage.empty()) return FileState::kDamaged;
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    std::vector<char*> lines;
    GameLoader::ParseLines(buffer.data(), lines);
    ParseSaveData(lines);
    RepairValues();
    return FileState::kLoaded;
}

namespace {

// How the player gets a file back that this user cannot read.
std::string HowToMakeReadable(std::string const& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && st.st_uid != geteuid()) {
        const passwd* me = getpwuid(geteuid());
        const std::string user = me != nullptr ? me->pw_name : std::to_string(geteuid());
        return "it belongs to another user: give it back with \"sudo chown " + user + " " + path + "\"";
    }
    return "let this user read it with \"chmod u+rw " + path + "\"";
}

// The save problem while the file cannot be read; the same text from the load and from every
// save, so that it is told once.
std::string KeptUnreadable(std::string const& path, std::string const& why) {
    return "the save file there cannot be read (" + why + ") and is kept as it is; " + HowToMakeReadable(path);
}

}  // namespace

std::string GameSetting::SavePath(char const* fileName) {
    return ResolveLinks(platform::FileSystem::WritablePath() + fileName);
}

void GameSetting::Load(char const* fileName) {
    loadProblem.clear();
    const std::string path = SavePath(fileName);
    const std::string backup = path + kBackupSuffix;
    // No other game saves meanwhile: what is found is whole, and a temporary file is stale.
    platform::FolderLock lock(platform::FileSystem::WritablePath(), kLockName, true);
    RemoveStaleTemporaries(path);
    std::string damage;
    const FileState state = LoadFile(path, damage);
    if (state == FileState::kLoaded) return;
    std::string message = "the save file " + path + " ";
    // Whether the previous generation may take the file's place.
    bool putBack = false;
    const bool unreadable = state == FileState::kUnreadable;
    if (state == FileState::kMissing) {
        // No file at all is a first run, unless a previous generation says otherwise.
        if (!platform::FileSystem::Exists(backup)) return;
        message += "is missing";
        putBack = true;
    } else if (unreadable) {
        // Never written over: it may hold the progress of years, and only its rights are wrong.
        message += "cannot be read (" + damage + "); it is kept as it is and no save replaces it until it can be read: " +
                   HowToMakeReadable(path);
        // Told here: the saves that it stops do not tell it again.
        saveProblem = KeptUnreadable(path, damage);
    } else {
        const std::string aside = MoveAside(path);
        message += damage;
        message += aside.empty() ? " and cannot be moved aside" : "; it was moved to " + aside;
        putBack = !aside.empty();
    }
    std::string backupDamage;
    if (LoadFile(backup, backupDamage) == FileState::kLoaded) {
        // Back in place at once: a run that ends before its first save starts from it again.
        std::string bytes;
        if (putBack && ReadSaveText(backup, bytes)) ReplaceFile(path, bytes);
        message += "; the game goes on from the save before it (" + backup + ")";
        notice = unreadable ? "Save cannot be read: playing on from the one before, unsaved"
                            : "Damaged save: the one before it is back";
    } else {
        message += "; the game starts with first-run values";
        notice = unreadable ? "Save cannot be read: playing on unsaved" : "Damaged save: the game starts afresh";
    }
    loadProblem = message;
    std::fprintf(stderr, "tamberk_game: %s\n", message.c_str());
}

bool GameSetting::Save(char const* fileName) {
    char* data = GetSaveData();
    if (data == nullptr) return false;
    const size_t length = std::strlen(data);
    Scramble(data, length);
    const std::string bytes(data, length);
    delete[] data;

    const std::string path = SavePath(fileName);
    const std::string dir = platform::FileSystem::DirectoryOf(path);
    std::string problem;
    {
        // Two games on one folder take turns: each save then moves whole generations.
        platform::FolderLock lock(platform::FileSystem::WritablePath(), kLockName, true);
        std::string current;
        std::string why;
        const ReadResult found = ReadSaveFile(path, current, &why);
        if (found == ReadResult::kUnreadable) {
            // What cannot be read cannot be kept as the previous generation either: the file
            // stays, and the progress of this run is not saved until it can be read.
            problem = KeptUnreadable(path, why);
        } else {
            // The file about to be replaced becomes the previous generation, when it is sound:
            // a damaged file found later can then fall back to it. A previous generation that
            // cannot be read is not replaced either.
            std::string plain = current;
            std::string old;
            if (found == ReadResult::kRead && DamageOfFile(plain).empty() &&
                ReadSaveFile(path + kBackupSuffix, old) != ReadResult::kUnreadable)
                ReplaceFile(path + kBackupSuffix, current);
            // Only a complete temporary file replaces the old one; otherwise the player keeps
            // the progress saved last time.
            problem = ReplaceFile(path, bytes);
            if (problem.empty()) SyncFolder(dir);
        }
    }
    if (problem.empty()) {
        saveProblem.clear();
        return true;
    }
    // The game saves after every change: a folder that stays broken is told about once, not at
    // every coin. A different failure is news again.
    if (problem != saveProblem) {
        saveProblem = problem;
        std::fprintf(stderr, "tamberk_game: cannot save the progress to %s (%s); the game goes on and tries again at the next save\n",
                     path.c_str(), problem.c_str());
        notice = "Your progress could not be saved";
    }
    return false;
}

std::string GameSetting::TakeNotice() {
    // Asked every frame; nearly always there is nothing to hand over.
    if (notice.empty()) return {};
    std::string taken;
    taken.swap(notice);
    return taken;
}

void GameSetting::AppendDataIs(std::ostream& out, char const* key, std::vector<int> const& list) {
    out << key << ':';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out << ',';
        out << list[i];
    }
    out << '\n';
}

void GameSetting::AppendDataIs(std::ostream& out, char const* key, int value) {
    out << key << ':' << value << '\n';
}

void GameSetting::AppendDataIs(std::ostream& out, char const* key, float value) {
    // The stream's own locale could write "1,5", which the reader takes for 1.
    const std::locale saved = out.imbue(std::locale::classic());
    const std::streamsize precision = out.precision(6);
    const std::ios_base::fmtflags flags = out.flags();
    out.unsetf(std::ios_base::floatfield);
    out << key << ':' << static_cast<double>(value) << '\n';
    out.flags(flags);
    out.precision(precision);
    out.imbue(saved);
}

void GameSetting::AppendDataIs(std::ostream& out, char const* key, bool value) {
    out << key << ':' << (value ? '1' : '0') << '\n';
}

void GameSetting::GetValueIs(char const* key, std::vector<DataRow> const& rows, std::vector<int>& list) {
    ForEachRowFromLast(key, rows, [&](DataRow const& row) {
        char const* cursor = row.value;
        if (cursor == nullptr) return true;
        while (*cursor != '\0') {
            char const* end = cursor;
            while (*end != '\0' && *end != ',') ++end;
            // The number ends before the comma: ParseInt stops at the first byte that is no
            // blank, sign or digit, so the item needs no copy of its own.
            if (end > cursor) list.push_back(ParseInt(cursor));
            cursor = *end == ',' ? end + 1 : end;
        }
        return true;
    });
}

int GameSetting::GetIntValue(char const* key, std::vector<DataRow> const& rows) {
    return ParseInt(LastValue(key, rows));
}

float GameSetting::GetFloatValue(char const* key, std::vector<DataRow> const& rows) {
    return ParseFloat(LastValue(key, rows));
}

bool GameSetting::GetBoolValue(char const* key, std::vector<DataRow> const& rows) {
    return GetIntValue(key, rows) == 1;
}

DataRow GameSetting::SplitRow(char* line) {
    DataRow row;
    row.key = line;
    char* colon = std::strchr(line, ':');
    if (colon == nullptr) return row;
    *colon = '\0';
    row.value = colon + 1;
    char* next = std::strchr(row.value, ':');
    if (next != nullptr) *next = '\0';
    return row;
}

int GameSetting::ParseInt(char const* text) {
    if (text == nullptr) return 0;
    while (IsBlank(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long magnitude = 0;
    while (*text >= '0' && *text <= '9') {
        // Past this the value is clamped anyway; stop growing to stay defined.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1) magnitude = magnitude * 10 + (*text - '0');
        ++text;
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float GameSetting::ParseFloat(char const* text) {
    if (text == nullptr) return 0.0f;
    while (IsBlank(*text)) ++text;
    if (*text == '+') ++text;
    const char* end = text + std::strlen(text);
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(text, end, value);
    if (result.ec == std::errc::invalid_argument) return 0.0f;
    if (result.ec == std::errc::result_out_of_range) {
        // Either far too large or too close to 0 to hold: tell them by the exponent's sign.
        const char* exponent = text;
        while (exponent < result.ptr && *exponent != 'e' && *exponent != 'E') ++exponent;
        if (exponent < result.ptr && exponent[1] == '-') return 0.0f;
        return *text == '-' ? -FLT_MAX : FLT_MAX;
    }
    if (std::isnan(value)) return 0.0f;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

void GameSetting::Scramble(char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const unsigned char shift = (i % 2 == 0) ? kEvenShift : kOddShift;
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) + shift);
    }
}

void GameSetting::Unscramble(char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const unsigned char shift = (i % 2 == 0) ? kEvenShift : kOddShift;
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) - shift);
    }
}
