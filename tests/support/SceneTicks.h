#pragma once

namespace testsupport {

// Calls `tick` `frames` times.
template <typename Tick>
void RunTicks(int frames, Tick tick)
{
    for (int i = 0; i < frames; ++i)
        tick();
}

// Calls `tick` until `done` holds or `frames` ticks have passed; whether `done` held at the end.
template <typename Tick, typename Pred>
bool RunTicksUntil(int frames, Tick tick, Pred done)
{
    for (int i = 0; i < frames; ++i) {
        tick();
        if (done())
            return true;
    }
    return done();
}

}  // namespace testsupport
