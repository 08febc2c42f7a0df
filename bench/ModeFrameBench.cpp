// The whole game on the real GL backend offscreen, once for the title menu and once for every mode
// started as `--mode NAME --map N` starts it. Each run is a child process of its own (the game keeps
// globals for one run), warms up past loading, then counts per frame: GL draw calls (median, p95,
// max), the overdraw (`fill`: the pixels every queued strip covers over the screen's pixels, median
// and max; `drawn`: the median of those that reached the GPU), the main thread's CPU time and the whole process's CPU time (the software driver's threads
// included), and the resident size at the end. With --rss-every N it also prints the resident size
// after every N measured frames, the line a long run should keep flat.
//
//   bench_ModeFrameBench [--short] [--frames N] [--warmup N] [--size WxH] [--only NAME] [--rss-every N]
//
// --short: every run for 3 frames after 100 (the loading screen takes about 75) at 320x180, a
// check that every mode still starts and draws, not a figure; options after it still apply.
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/backend/Backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Run {
    const char* label;
    const char* mode;
    const char* map;  // null: the saved one
};

// The title menu is the demo fight behind it; the fights on scenery maps where they have them.
const Run kRuns[] = {
    {"title menu", "demo", nullptr},   {"tutorial", "tutorial", nullptr}, {"practice", "practice", nullptr},
    {"meteor", "meteor", nullptr},     {"shooting", "shooting", nullptr}, {"waves map 6", "waves", "6"},
    {"story map 9", "story", "9"},
};

double Ms(const timespec& t) { return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6; }

double Clock(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return Ms(t);
}

long ResidentKb() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

double Percentile(std::vector<long> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return double(values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))]);
}

// Runs one mode in this process and prints its line. Exit status 0 on success.
int Measure(const Run& run, int warmup, int frames, int width, int height, int rssEvery) {
    std::string wanted;
    if (platform::ParseGameOption("--mode", run.mode, wanted) != 2) return 2;
    if (run.map != nullptr && platform::ParseGameOption("--map", run.map, wanted) != 2) return 2;
    platform::EngineOptions options;
    options.offscreen = true;
    options.fps = 60;
    options.width = width;
    options.height = height;
    options.seeded = true;
    options.seed = 7;
    char dir[] = "/tmp/tamberk_bench_XXXXXX";
    if (mkdtemp(dir) == nullptr) return 3;
    options.dataDir = std::string(dir) + "/";
    int status = 0;
    {
        platform::Engine engine(options);
        if (!engine.Start() ||
            !engine.Launch(std::unique_ptr<platform::Application>(platform::CreateGameApplication()))) {
            status = 4;
        } else {
            platform::Backend& backend = engine.GetBackend();
            backend.CountPixels(true);
            // The warm-up's frames are counted too: the first frames of a screen draw what no
            // later frame does (everything met for the first time).
            long warmupMax = 0;
            int warmupMaxAt = 0;
            for (int i = 0; i < warmup; ++i) {
                const long before = backend.DrawCalls();
                engine.RunFrame();
                if (backend.DrawCalls() - before > warmupMax) {
                    warmupMax = backend.DrawCalls() - before;
                    warmupMaxAt = i;
                }
            }
            std::vector<long> calls;
            calls.reserve(size_t(frames));
            // Overdraw: the pixels every queued strip covers over the screen's pixels, in
            // hundredths (percentile works on whole numbers).
            std::vector<long> fill;
            fill.reserve(size_t(frames));
            // Of it, what reached the GPU (strips hidden by an opaque cover and layers shown from
            // a kept copy left out, the copy counted).
            std::vector<long> drawn;
            drawn.reserve(size_t(frames));
            std::vector<long> residentKb;  // after every rssEvery frames
            const double thread0 = Clock(CLOCK_THREAD_CPUTIME_ID);
            const double process0 = Clock(CLOCK_PROCESS_CPUTIME_ID);
            for (int i = 0; i < frames; ++i) {
                const long before = backend.DrawCalls();
                const double pixels = backend.QueuedPixels();
                const double drawnPixels = backend.DrawnPixels();
                engine.RunFrame();
                calls.push_back(backend.DrawCalls() - before);
                const double screen = double(width) * height;
                fill.push_back(long((backend.QueuedPixels() - pixels) * 100.0 / screen + 0.5));
                drawn.push_back(long((backend.DrawnPixels() - drawnPixels) * 100.0 / screen + 0.5));
                if (rssEvery > 0 && (i + 1) % rssEvery == 0) residentKb.push_back(ResidentKb());
            }
            const double threadMs = (Clock(CLOCK_THREAD_CPUTIME_ID) - thread0) / frames;
            const double processMs = (Clock(CLOCK_PROCESS_CPUTIME_ID) - process0) / frames;
            std::printf("| %-12s | %5.0f | %5.0f | %5.0f | %5ld (%4d) | %5.2f | %5.2f | %5.2f | %7.2f | %8.2f | %6.0f |\n",
                        run.label, Percentile(calls, 0.5), Percentile(calls, 0.95), Percentile(calls, 1.0), warmupMax,
                        warmupMaxAt, Percentile(fill, 0.5) / 100.0, Percentile(fill, 1.0) / 100.0,
                        Percentile(drawn, 0.5) / 100.0, threadMs, processMs, double(ResidentKb()) / 1024.0);
            if (!residentKb.empty()) {
                std::printf("\n%s, resident MB after every %d frames:", run.label, rssEvery);
                for (size_t k = 0; k < residentKb.size(); ++k) {
                    std::printf("%s%.1f", k % 10 == 0 ? "\n  " : " ", double(residentKb[k]) / 1024.0);
                }
                std::printf("\n\n");
            }
            std::fflush(stdout);
            if (Percentile(calls, 1.0) <= 0) status = 6;  // nothing was drawn: the run is broken
            engine.Shutdown();
        }
    }
    std::filesystem::remove_all(dir);
    return status;
}

int Usage(const char* program, const char* problem, const char* option) {
    std::fprintf(stderr, "%s: %s '%s'\n", program, problem, option);
    std::fprintf(stderr,
                 "usage: %s [--short] [--frames N] [--warmup N] [--size WxH] [--only MODE] [--rss-every N]\n",
                 program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    int warmup = 600;
    int width = 1280;
    int height = 720;
    const char* only = nullptr;
    int rssEvery = 0;
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        if (std::strcmp(option, "--short") == 0) {
            frames = 3;
            warmup = 100;
            width = 320;
            height = 180;
            continue;
        }
        const bool known = std::strcmp(option, "--frames") == 0 || std::strcmp(option, "--warmup") == 0 ||
                           std::strcmp(option, "--size") == 0 || std::strcmp(option, "--only") == 0 ||
                           std::strcmp(option, "--rss-every") == 0;
        if (!known) return Usage(argv[0], "unknown option", option);
        if (i + 1 >= argc) return Usage(argv[0], "missing value after", option);
        const char* value = argv[++i];
        if (std::strcmp(option, "--frames") == 0) frames = std::max(1, std::atoi(value));
        else if (std::strcmp(option, "--warmup") == 0) warmup = std::max(0, std::atoi(value));
        else if (std::strcmp(option, "--only") == 0) only = value;
        else if (std::strcmp(option, "--rss-every") == 0) rssEvery = std::max(0, std::atoi(value));
        else if (std::sscanf(value, "%dx%d", &width, &height) != 2 || width < 16 || height < 16 ||
                 width > 8192 || height > 8192)
            return Usage(argv[0], "a size is WIDTHxHEIGHT, not", value);
    }
    if (only != nullptr &&
        std::none_of(std::begin(kRuns), std::end(kRuns), [&](const Run& run) { return std::strcmp(only, run.mode) == 0; }))
        return Usage(argv[0], "no run of the mode", only);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::printf("%d frames after %d at %dx%d; draw calls per frame, CPU ms per frame\n\n", frames, warmup, width,
                height);
    std::printf("| run          | calls |   p95 |   max | warm-up max (frame) | fill | fill max | drawn | main ms | whole ms | RSS MB |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::fflush(stdout);
    int failures = 0;
    for (const Run& run : kRuns) {
        if (only != nullptr && std::strcmp(only, run.mode) != 0) continue;
        const pid_t child = fork();
        if (child < 0) return 1;
        if (child == 0) {
            // The game's output (loading messages) stays out of the table.
            if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(5);
            _exit(Measure(run, warmup, frames, width, height, rssEvery));
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("| %-12s | failed (status %d) |\n", run.label, status);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
