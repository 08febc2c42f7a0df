#pragma once

#include <cstdint>
#include <string>
#include <vector>

// RIFF/WAVE files of 16-bit PCM mono samples.
class WavWriter {
public:
    // The whole file: the 44-byte header followed by the little-endian samples.
    static std::vector<unsigned char> Encode(const std::vector<std::int16_t>& samples, int sampleRate);

    // Writes Encode's bytes to `path`; false when the file cannot be written.
    static bool Write(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);
};
