#pragma once

// The entry point of the benches built on Google Benchmark.
//
//   bench_<name> [--short] [--benchmark_...]
//
// `--short` runs every benchmark once at small sizes: no figure, but the bench's whole code path
// runs, so a bench that no longer works fails. `--benchmark_*` options go to Google Benchmark;
// any other option is refused with exit status 2. A benchmark that finds the game not in the
// state it measures (a world that did not build, a mode that did not start) calls bench::Fail,
// and the program then exits with status 1, as it does when no benchmark matched the filter.
//
// Benchmarks are registered after the options are read (GAME_BENCH_REGISTER), so that each can
// choose its sizes and iterations by bench::ShortRun().
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace bench {

inline bool& ShortRunFlag()
{
    static bool flag = false;
    return flag;
}

// True in a `--short` run.
inline bool ShortRun() { return ShortRunFlag(); }

// `full` in a measuring run, `small` in a short one.
template <typename T>
T Sized(T full, T small)
{
    return ShortRun() ? small : full;
}

inline bool& FailedFlag()
{
    static bool flag = false;
    return flag;
}

// Ends the benchmark with `why` and makes the program's exit status 1.
inline void Fail(benchmark::State& state, const char* why)
{
    FailedFlag() = true;
    state.SkipWithError(why);
}

using Registration = void (*)();

inline std::vector<Registration>& Registrations()
{
    static std::vector<Registration> registrations;
    return registrations;
}

inline bool AddRegistration(Registration registration)
{
    Registrations().push_back(registration);
    return true;
}

inline void PrintUsage(const char* program)
{
    std::printf("usage: %s [--short] [--benchmark_...]\n"
                "  --short          every benchmark once at small sizes (a check, not a figure)\n"
                "  --benchmark_...  passed to Google Benchmark (--benchmark_filter=REGEX, ...)\n",
                program);
}

inline int Main(int argc, char** argv)
{
    std::vector<char*> passed{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0) {
            ShortRunFlag() = true;
        } else if (std::strncmp(argv[i], "--benchmark_", 12) == 0) {
            passed.push_back(argv[i]);
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintUsage(argv[0]);
            return 0;
        } else {
            std::fprintf(stderr, "%s: unknown option '%s'\n", argv[0], argv[i]);
            PrintUsage(argv[0]);
            return 2;
        }
    }
    for (Registration registration : Registrations())
        registration();
    int count = static_cast<int>(passed.size());
    passed.push_back(nullptr);
    benchmark::Initialize(&count, passed.data());
    if (benchmark::ReportUnrecognizedArguments(count, passed.data()))
        return 2;
    size_t const ran = benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter that matches nothing measured nothing: not a pass.
    return FailedFlag() || ran == 0 ? 1 : 0;
}

}  // namespace bench

// Defines a function that registers benchmarks, run once the options are read.
#define GAME_BENCH_REGISTER(name)                                                             \
    static void name();                                                                      \
    [[maybe_unused]] static const bool name##Registered = ::bench::AddRegistration(&name);  \
    static void name()

#define GAME_BENCH_MAIN()                  \
    int main(int argc, char** argv)        \
    {                                      \
        return ::bench::Main(argc, argv);  \
    }
