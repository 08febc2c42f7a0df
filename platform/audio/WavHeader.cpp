#include "platform/audio/WavHeader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <vector>

namespace platform {

namespace {

uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Chunks before the samples are read from at most this many leading bytes.
constexpr std::streamoff kHeaderBytes = 1 << 20;

}  // namespace

// Walks the chunks of `bytes` (the start of a file of fileSize bytes). Sizes come from the
// file, so every step is checked against the real length (a truncated data chunk counts only
// the bytes that are there).
bool WavHeader::ParseWithLength(const uint8_t* bytes, size_t length, uint64_t fileSize, WavHeader& out) {
    if (length < 12) return false;
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;
    WavHeader h;
    bool haveFormat = false;
    bool haveData = false;
    uint64_t pos = 12;
    while (pos + 8 <= length) {
        const unsigned char* head = bytes + pos;
        const uint64_t size = Le32(head + 4);
        const uint64_t body = pos + 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (size < 16 || length - body < 16) return false;
            const unsigned char* fmt = bytes + body;
            h.formatTag = Le16(fmt);
            h.channels = Le16(fmt + 2);
            h.sampleRate = int(Le32(fmt + 4) & 0x7FFFFFFF);
            h.blockAlign = Le16(fmt + 12);
            h.bitsPerSample = Le16(fmt + 14);
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) return false;
            const uint64_t present = fileSize - body;
            h.dataBytes = size < present ? size : present;
            haveData = true;
            break;
        }
        // Chunks are padded to an even length.
        pos = body + size + (size & 1);
    }
    if (!haveData) return false;
    const bool knownFormat = h.formatTag == 1 || h.formatTag == 3 || h.formatTag == 0xFFFE;
    if (!knownFormat || h.channels <= 0 || h.sampleRate <= 0 || h.blockAlign <= 0) return false;
    if (h.bitsPerSample <= 0 || h.blockAlign != h.channels * ((h.bitsPerSample + 7) / 8)) return false;
    out = h;
    return true;
}

double WavHeader::Seconds() const {
    if (sampleRate <= 0 || blockAlign <= 0) return 0.0;
    return double(dataBytes / uint64_t(blockAlign)) / double(sampleRate);
}

bool WavHeader::Read(const std::string& path, WavHeader& out) {
    out = WavHeader();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The header and the chunks before the samples; the sample bytes are only counted.
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0, std::ios::beg);
    if (fileSize < 12) return false;
    std::vector<uint8_t> bytes(size_t(std::min<std::streamoff>(fileSize, kHeaderBytes)));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) return false;
    return ParseWithLength(bytes.data(), bytes.size(), uint64_t(fileSize), out);
}

bool WavHeader::Parse(const uint8_t* bytes, size_t length, WavHeader& out) {
    out = WavHeader();
    if (bytes == nullptr) return false;
    return ParseWithLength(bytes, length, length, out);
}

void WavHeader::ReportUnusable(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> lock(mutex);
    if (!reported.insert(path).second) return;
    std::fprintf(stderr, "tamberk_game: the sound %s cannot be used (missing, or not a PCM WAV file); it stays silent\n",
                 path.c_str());
}

}  // namespace platform
