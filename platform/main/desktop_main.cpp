// The desktop start hook: reads the options, starts the engine, creates the game's application and
// runs the frame loop until the window closes or the frame limit is reached.
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/InputScript.h"
#include "platform/Program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

const char kUsage[] =
    "usage: tamberk_game [options]\n"
    "  --offscreen          no window; SDL offscreen video and dummy audio\n"
    "  --size WxH           surface size in points (1 point = 1 pixel), default 1280x720\n"
    "  --fps N              fixed frame rate: every frame advances 1/N s; no sleeping when offscreen\n"
    "  --frames N           quit cleanly after N frames\n"
    "  --seed N             seed of the random generator (the time otherwise)\n"
    "  --data DIR           writable directory (save file, screenshots, custom skins)\n"
    "  --screenshot FILE    save the last frame as PNG before quitting\n"
    "  --input FILE         play the recorded touches of FILE by frame (see README)\n"
    "  --record FILE        write the touches of the run to FILE, in the --input format\n"
    "  --help               list the options\n";

const char kSizeRange[] = "WIDTHxHEIGHT, each a whole number from 1 to 16384";

// Parses the whole text as a decimal number from low to high, both included. strtol stops at the
// first character it cannot use, so requiring the end of the string there refuses "12a". Null and
// empty text are refused beforehand, as strtol would give 0 for an empty one. out changes only on
// success.
bool ParseLong(const char* text, long low, long high, long& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != 0 || value < low || value > high) return false;
    out = value;
    return true;
}

// Splits at the first 'x': "1280x720" gives "1280" and "720", while "12x3x4" fails because "3x4"
// is not a whole number. Both sides are parsed before either output is written, so a bad height
// leaves the width alone.
bool ParseSize(const char* text, int& width, int& height) {
    if (!text) return false;
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    long w = 0;
    long h = 0;
    const std::string left(text, x);
    if (!ParseLong(left.c_str(), 1, 16384, w) || !ParseLong(x + 1, 1, 16384, h)) return false;
    width = int(w);
    height = int(h);
    return true;
}

// Returns the exit status for a bad command line, so main can return the call directly. A missing
// value arrives as null and is printed as an empty string.
int Fail(const char* what, const char* value, const char* range) {
    std::fprintf(stderr, "tamberk_game: bad value \"%s\" for %s: %s\n", value ? value : "", what, range);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    platform::EngineOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Null when the option is the last argument. ParseLong, ParseSize and the null checks
        // below refuse that, so a missing value is reported like a bad one. A branch that uses the
        // value moves i past it.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long number = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(platform::GameOptionsUsage(), stdout);
            return 0;
        } else if (arg == "--offscreen") {
            options.offscreen = true;
        } else if (arg == "--size") {
            if (!ParseSize(value, options.width, options.height)) return Fail("--size", value, kSizeRange);
            ++i;
        } else if (arg == "--fps") {
            if (!ParseLong(value, 1, 1000, number)) return Fail("--fps", value, "a whole number from 1 to 1000");
            options.fps = int(number);
            ++i;
        } else if (arg == "--frames") {
            if (!ParseLong(value, 1, 1000000000L, number)) return Fail("--frames", value, "a whole number from 1 to 1000000000");
            options.frames = number;
            ++i;
        } else if (arg == "--seed") {
            if (!ParseLong(value, 0, 4294967295L, number)) return Fail("--seed", value, "a whole number from 0 to 4294967295");
            options.seed = unsigned(number);
            // Kept apart from the number because 0 is itself a valid seed.
            options.seeded = true;
            ++i;
        } else if (arg == "--data") {
            if (!value || !*value) return Fail("--data", value, "a directory name");
            // Resolved once, now: every reader and writer of the folder then names the same one.
            options.dataDir = platform::FileSystem::AbsolutePath(value);
            ++i;
        } else if (arg == "--input") {
            if (!value || !*value) return Fail("--input", value, "a file of recorded touches");
            // Read now: a recording that cannot be played is refused before the game starts.
            platform::InputScript script;
            std::string problem;
            if (!script.Load(value, problem)) return Fail("--input", value, problem.c_str());
            options.inputFile = platform::FileSystem::AbsolutePath(value);
            ++i;
        } else if (arg == "--record") {
            if (!value || !*value) return Fail("--record", value, "a file name");
            options.recordFile = platform::FileSystem::AbsolutePath(value);
            ++i;
        } else if (arg == "--screenshot") {
            if (!value || !*value) return Fail("--screenshot", value, "a file name");
            options.screenshot = value;
            ++i;
        } else {
            std::string wanted;
            // The result is the number of arguments used, the option itself included; negative
            // means a bad value and 0 an unknown option. With 2, i moves on by 1 here and by 1 in
            // the loop header.
            const int taken = platform::ParseGameOption(arg, value, wanted);
            if (taken < 0) return Fail(arg.c_str(), value, wanted.c_str());
            if (taken == 0) {
                std::fprintf(stderr, "tamberk_game: unknown option %s\n%s%s", arg.c_str(), kUsage,
                             platform::GameOptionsUsage());
                return 2;
            }
            i += taken - 1;
        }
    }

    // Options that mean something only beside another are refused without it.
    std::string problem;
    if (!platform::CheckGameOptions(problem)) {
        std::fprintf(stderr, "tamberk_game: %s\n", problem.c_str());
        return 2;
    }
    // Folders first: a run that cannot read its data or keep its progress says so and stops.
    if (!platform::FileSystem::CheckGameData(problem)) {
        std::fprintf(stderr, "tamberk_game: %s\n", problem.c_str());
        // Status 1 marks a run that failed; mistakes on the command line return 2.
        return 1;
    }
    // The folder checked here is also the one locked below, whether it came from --data or is the
    // default.
    const std::string dataDir = options.dataDir.empty() ? platform::FileSystem::WritablePath() : options.dataDir;
    if (!platform::FileSystem::CheckWritable(dataDir, problem)) {
        std::fprintf(stderr, "tamberk_game: cannot use the data folder %s: %s\n", dataDir.c_str(), problem.c_str());
        return 1;
    }
    if (!options.recordFile.empty()) {
        // Opening for writing creates the file or empties an existing one, so a path that cannot
        // be written stops the run before the engine starts.
        std::FILE* probe = std::fopen(options.recordFile.c_str(), "w");
        if (probe == nullptr) {
            std::fprintf(stderr, "tamberk_game: cannot write the recording %s\n", options.recordFile.c_str());
            return 1;
        }
        std::fclose(probe);
    }
    // A named object, because a temporary would be destroyed at the end of the statement. Declared
    // before the engine, it is destroyed after it. Failing to get the lock only prints a warning,
    // and the run goes on.
    const platform::FolderLock running(dataDir, ".running.lock", false);
    if (!running.Held()) {
        std::fprintf(stderr,
                     "tamberk_game: another game is running on the data folder %s; the progress each saves "
                     "replaces the other's\n",
                     dataDir.c_str());
    }

    // Asked only after all options are parsed, and set before the engine is constructed from them.
    options.realTime = platform::GameKeepsRealTime();
    platform::Engine engine(options);
    if (!engine.Start()) {
        std::fprintf(stderr, "tamberk_game: cannot open the video system\n");
        return 1;
    }
    std::unique_ptr<platform::Application> application(platform::CreateGameApplication());
    // The game seeds at start-up with Engine::StartupSeed (the --seed value or the time).
    const bool launched = engine.Launch(std::move(application));
    if (launched) engine.Run();
    // Fetched while the engine is still up; the message waits until Shutdown has run.
    const bool shotFailed = launched && engine.ScreenshotFailed();
    // Runs after a failed launch too, so both outcomes share the same way out.
    engine.Shutdown();
    if (shotFailed) {
        std::fprintf(stderr, "tamberk_game: cannot write the screenshot %s\n", options.screenshot.c_str());
        return 1;
    }
    // Without its drawing shader the run showed nothing of what it was asked to.
    return launched && !platform::Program::StandardFailed() ? 0 : 1;
}
