// The game itself on the real GL backend offscreen: the application starts, the practice arena
// opens and fights; after a warm-up every frame is timed whole (update, draw, submission, the
// driver finishing it). `draw_calls` is per frame, `cpu_ms` the main thread's CPU time per frame.
#include "bench/BenchMain.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/backend/Backend.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_ArenaFrame(benchmark::State& state) {
    platform::EngineOptions options;
    options.offscreen = true;
    options.fps = 60;
    options.seeded = true;
    options.seed = 7;
    char dir[] = "/tmp/tamberk_bench_XXXXXX";
    options.dataDir = std::string(mkdtemp(dir)) + "/";
    platform::Engine engine(options);
    if (!engine.Start() || !engine.Launch(std::unique_ptr<platform::Application>(platform::CreateGameApplication()))) {
        bench::Fail(state, "the game did not start");
        return;
    }
    for (int i = 0; i < bench::Sized(600, 10); ++i) engine.RunFrame();  // loading screen, then the arena fills up
    const long calls = engine.GetBackend().DrawCalls();
    double cpuMs = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        engine.RunFrame();
        cpuMs += ThreadCpuMs() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(engine.GetBackend().DrawCalls() - calls) / n;
    state.counters["cpu_ms"] = cpuMs / n;
    engine.Shutdown();
    std::filesystem::remove_all(options.dataDir);
}
GAME_BENCH_REGISTER(RegisterArenaFrame) {
    benchmark::RegisterBenchmark("BM_ArenaFrame", BM_ArenaFrame)
        ->Iterations(bench::Sized(600, 1))
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

GAME_BENCH_MAIN()
