#pragma once

// Timing two pieces of work on exactly the same state: each runs in a copy of the process (fork)
// made just before it, so both start from the whole world as it is (contacts, warm-start and
// joint impulses, sleep timers and broad-phase boxes included) and neither disturbs the process,
// which goes on as it would unmeasured. Times are the thread's CPU time, which load on the
// machine barely moves.
#include "fighters/physics/FrameClock.h"
#include "fighters/physics/PhysicWorld.h"

#include <box2d/box2d.h>

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <type_traits>
#include <vector>

namespace bench {

inline double ThreadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

inline long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Makes this copy of the process take its own copy of every writable page now (the process is
// small: about 10 MB of the game's memory and the libraries' data) and map every page of code
// and constants (a copy starts without them and would fault on each page of code it runs), so
// that what is timed next pays no page faults: the copy's memory is then as the original's was.
inline void OwnEveryPage()
{
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr)
        return;
    char line[512];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long begin = 0, end = 0;
        char perms[8] = {};
        if (std::sscanf(line, "%lx-%lx %7s", &begin, &end, perms) != 3 || perms[0] != 'r')
            continue;
        // Mappings that cannot be populated (device memory) refuse, and stay as they are.
        madvise(reinterpret_cast<void*>(begin), end - begin, perms[1] == 'w' ? MADV_POPULATE_WRITE : MADV_POPULATE_READ);
    }
    std::fclose(maps);
}

struct Timed {
    double us = -1.0;     // CPU time of the whole work; negative when the copy did not report
    long faults = 0;      // page faults taken while timed (memory newly allocated)
    double partUs = 0.0;  // what the work returned: the CPU time of a part of it, when it tells one
};

// Runs work once in a copy of this process, on the state as it stands, and returns the copy's
// CPU time for it and the page faults it took while timed; us is negative when the copy did not
// report within ten seconds (it is then ended by its id). Work may return a double (say the CPU
// time of its first part, from ThreadCpuUs), passed back as partUs. This process's state is not
// touched.
template <typename Work>
Timed TimeInCopy(Work&& work)
{
    Timed timed;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return timed;
    std::fflush(nullptr);
    pid_t const child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        OwnEveryPage();
        long const faults = MinorFaults();
        double const start = ThreadCpuUs();
        Timed out;
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
        } else {
            out.partUs = work();
        }
        out.us = ThreadCpuUs() - start;
        out.faults = MinorFaults() - faults;
        ssize_t const written = write(pipeEnds[1], &out, sizeof out);
        _exit(written == static_cast<ssize_t>(sizeof out) ? 0 : 1);
    }
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return timed;
    }
    pollfd wait{pipeEnds[0], POLLIN, 0};
    Timed got;
    if (poll(&wait, 1, 10000) == 1 && read(pipeEnds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got))
        timed = got;
    else
        kill(child, SIGKILL);
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return timed;
}

// The bare Box2D step of the world as it stands: as the game steps it, without the game's
// contact listener. Only ever run in a copy of the process.
inline void BareStep(PhysicWorld* physics)
{
    b2World* const world = physics->world;
    world->SetContactListener(nullptr);
    world->Step(FrameClock::FrameFactor() * physics->stepTime, physics->velocityIterations, physics->positionIterations);
}

// The three copies of one timed tick, made from the same state: the bare step, the tick, and the
// bare step again (the calibration: two identical steps, which must read alike). Their order
// turns with `turn`, so that none is always first. False when a copy did not report.
template <typename Tick>
bool TimeBareTickBare(PhysicWorld* physics, Tick&& tick, int turn, Timed& bare, Timed& ticked, Timed& again)
{
    Timed* runs[3] = {&bare, &ticked, &again};
    for (int k = 0; k < 3; ++k) {
        int const which = (k + turn) % 3;
        *runs[which] = which == 1 ? TimeInCopy(tick) : TimeInCopy([physics] { BareStep(physics); });
    }
    return bare.us >= 0.0 && ticked.us >= 0.0 && again.us >= 0.0;
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

inline double Sum(std::vector<double> const& values)
{
    double sum = 0.0;
    for (double value : values)
        sum += value;
    return sum;
}

}  // namespace bench
