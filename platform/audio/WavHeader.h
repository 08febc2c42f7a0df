#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The format and length of a RIFF/WAVE file, read from its header only.
struct WavHeader {
    int formatTag = 0;       // 1 integer PCM, 3 float, 0xFFFE extensible
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;      // bytes per frame (all channels)
    uint64_t dataBytes = 0;  // sample bytes actually present in the file

    // Playing time in seconds.
    double Seconds() const;

    // Reads the header of the file at `path`. False for a missing file, a file that is not RIFF/WAVE,
    // a compressed format or inconsistent numbers; `out` is then left at its defaults.
    static bool Read(const std::string& path, WavHeader& out);
    // The same for the file's bytes held in memory.
    static bool Parse(const uint8_t* bytes, size_t length, WavHeader& out);

    // Tells on stderr, once per path for the run, that a sound cannot be used and stays silent.
    static void ReportUnusable(const std::string& path);

private:
    static bool ParseWithLength(const uint8_t* bytes, size_t length, uint64_t fileSize, WavHeader& out);
};

}  // namespace platform
