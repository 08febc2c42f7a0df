#pragma once

#include "tools/src/Manifest.h"

#include <cstdint>
#include <vector>

// Turns a manifest sound into mono 16-bit samples: every voice rendered with its envelope and
// mixed. Noise comes from a generator seeded by the sound's name, so the output is the same
// bytes on every run.
class SoundSynth {
public:
    // Samples at the sound's rate; as long as its longest voice (start + duration).
    static std::vector<std::int16_t> Render(const SoundEntry& sound);
};
