// The WAV header reader that every sound passes before the mixer sees it.
#include "platform/audio/WavHeader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::WavHeader header;
    if (platform::WavHeader::Parse(data, size, header) && header.dataBytes > size) __builtin_trap();
    volatile double seconds = header.Seconds();
    (void)seconds;
    return 0;
}
