// The save file through the game's whole load path, in a folder of its own: the input is the
// plain text, scrambled as the game writes it, beside a previous generation that is sound,
// the same bytes, or missing (chosen by the first byte). Loading unscrambles, checks for
// damage, moves a damaged file aside and falls back to the backup; what was loaded is then
// saved and must read back the same. The lenient parser of older versions also runs on the
// text in memory.
#include "app/data/GameLoader.h"
#include "app/data/Setting.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietStderr.h"
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

class FuzzedSetting : public Setting {
public:
    using Setting::RepairValues;
};

void Parse(FuzzedSetting& s, std::string text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    std::vector<char*> lines;
    GameLoader::ParseLines(buffer.data(), lines);
    s.ParseSaveData(lines);
    s.RepairValues();
    delete[] s.GetSaveData();
}

std::string PlainText(Setting& s) {
    std::unique_ptr<char[]> data(s.GetSaveData());
    return data.get();
}

// The input's files are the fuzzer's, not the game's: written straight, without the folder
// checks, temporary file and rename of the platform's atomic write (a third of the system
// calls of an input went there).
void WriteScrambled(std::string const& name, std::string text) {
    GameSetting::Scramble(&text[0], text.size());
    const int fd = open((fuzzfiles::Folder() + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) __builtin_trap();
    const bool whole = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (close(fd) != 0 || !whole) __builtin_trap();
}

// The load path tells each damaged file on stderr: kept quiet (see QuietStderr.h).
using fuzzquiet::QuietStderr;

// A sound previous generation, made once.
std::string const& SoundBackup() {
    static const std::string text = [] {
        Setting s;
        s.level = 12;
        s.coin = 340;
        s.weapons = {3, 1, 7};
        s.customBots = {{3, 0, true}};
        return PlainText(s);
    }();
    return text;
}

// Where the load put a damaged file, as its message tells ("" when it moved none).
std::string MovedAside(std::string const& problem) {
    static const std::string mark = "; it was moved to ";
    const size_t at = problem.find(mark);
    if (at == std::string::npos) return "";
    const size_t start = at + mark.size();
    return problem.substr(start, problem.find(';', start) - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int backup = data[0] % 3;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    // The file's own checks run in Load below; the lenient parser is what older versions get.
    FuzzedSetting lenient;
    Parse(lenient, text);

    static const bool folderSet = [] {
        platform::FileSystem::SetWritablePath(fuzzfiles::Folder());
        return true;
    }();
    (void)folderSet;
    WriteScrambled("setting.dat", text);
    if (backup == 1) WriteScrambled("setting.dat.bak", SoundBackup());
    if (backup == 2) WriteScrambled("setting.dat.bak", text);

    const QuietStderr quiet;
    Setting loaded;
    loaded.Load("setting.dat");
    // A sound backup is what a damaged file falls back to.
    if (!loaded.loadProblem.empty() && backup == 1 && loaded.level != 12) __builtin_trap();
    // What the game saves it reads back without complaint, and values it had read come back
    // as they were (first-run values are repaired on reading, as the defaults of a new run).
    if (loaded.Save("setting.dat")) {
        Setting again;
        again.Load("setting.dat");
        if (!again.loadProblem.empty() || (!loaded.invalid && PlainText(again) != PlainText(loaded)))
            __builtin_trap();
    }
    // Only the files this input can have made go, by name: reading the folder for each input
    // cost more than the load path itself.
    for (char const* name : {"setting.dat", "setting.dat.bak"})
        unlink((fuzzfiles::Folder() + name).c_str());
    const std::string aside = MovedAside(loaded.loadProblem);
    if (!aside.empty()) unlink(aside.c_str());
    // Now and then a sweep, for anything a message did not name.
    static unsigned runs = 0;
    if (++runs % 4096 == 0) fuzzfiles::EmptyFolder(".");
    return 0;
}
