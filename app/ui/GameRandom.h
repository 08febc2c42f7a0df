#pragma once

#include <cstdlib>

// The game's one random draw: uniform in 0..1 as 15 bits of the C generator over 32767, so
// that a run started with --seed repeats itself exactly.
inline float GameRandom()
{
    return static_cast<float>(std::rand() & 0x7fff) / 32767.0f;
}

// Uniform in lo..hi from the same draw.
inline float GameRandom(float lo, float hi)
{
    return lo + (hi - lo) * GameRandom();
}
