#include "platform/audio/WavHeader.h"

#include <cstring>
#include <fstream>

namespace platform {

namespace {

uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

double WavHeader::Seconds() const {
    if (sampleRate <= 0 || blockAlign <= 0) return 0.0;
    return double(dataBytes / uint64_t(blockAlign)) / double(sampleRate);
}

bool WavHeader::Read(const std::string& path, WavHeader& out) {
    out = WavHeader();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0, std::ios::beg);
    if (fileSize < 12) return false;

    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff)) return false;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return false;

    WavHeader h;
    bool haveFormat = false;
    bool haveData = false;
    // Walk the chunks; sizes come from the file, so every step is checked against its real length
    // (a truncated data chunk counts only the bytes that are there).
    std::streamoff pos = 12;
    while (pos + 8 <= fileSize) {
        unsigned char head[8];
        in.seekg(pos);
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
        const uint64_t size = Le32(head + 4);
        const std::streamoff body = pos + 8;
        const uint64_t present = uint64_t(fileSize - body);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (size < 16 || present < 16) return false;
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return false;
            h.formatTag = Le16(fmt);
            h.channels = Le16(fmt + 2);
            h.sampleRate = int(Le32(fmt + 4) & 0x7FFFFFFF);
            h.blockAlign = Le16(fmt + 12);
            h.bitsPerSample = Le16(fmt + 14);
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) return false;
            h.dataBytes = size < present ? size : present;
            haveData = true;
            break;
        }
        // Chunks are padded to an even length.
        pos = body + std::streamoff(size + (size & 1));
    }
    if (!haveData) return false;
    const bool knownFormat = h.formatTag == 1 || h.formatTag == 3 || h.formatTag == 0xFFFE;
    if (!knownFormat || h.channels <= 0 || h.sampleRate <= 0 || h.blockAlign <= 0) return false;
    if (h.bitsPerSample <= 0 || h.blockAlign != h.channels * ((h.bitsPerSample + 7) / 8)) return false;
    out = h;
    return true;
}

}  // namespace platform
