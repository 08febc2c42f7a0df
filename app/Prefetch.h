#pragma once

#include <cstddef>

// A tick visits many small objects once each (a fighter's parts and control, plug-ins,
// decorations, timers), scattered on the heap and mostly out of the cache by the next tick:
// what they cost is the wait for their memory, one load after the other. Asking for them
// ahead lets those waits overlap. A hint only: nothing is read, and nothing changes but time.

// Asks for the memory at `object`.
inline void PrefetchAhead(void const* object)
{
    if (object != nullptr)
        __builtin_prefetch(object);
}

// Asks for every cache line of the `bytes` at `object`.
inline void PrefetchObject(void const* object, std::size_t bytes)
{
    if (object == nullptr)
        return;
    constexpr std::size_t kLine = 64;
    char const* const start = static_cast<char const*>(object);
    for (std::size_t at = 0; at < bytes; at += kLine)
        __builtin_prefetch(start + at);
}
