/*
 * Builds a whole WAV file in memory and writes it in one go. Encode appends the header fields in
 * file order through the Put helpers, which fix the byte order whatever the machine's own, and
 * Write stores the result.
 */
#include "tools/src/WavWriter.h"

#include <fstream>

namespace {

// Low byte first, as RIFF wants: 0x1234 becomes 34 12.
void Put16(std::vector<unsigned char>& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Takes exactly four characters, without the terminating zero; a shorter tag would be read past
// its end.
void PutTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<unsigned char> WavWriter::Encode(const std::vector<std::int16_t>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes, the tag and this field: 44 - 8 = 36 plus the
    // data. 100 samples give 236.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // integer PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);  // bytes per second
    Put16(out, 2);                                           // bytes per frame
    Put16(out, 16);                                          // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t sample : samples) {
        // The unsigned cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE FF.
        Put16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

bool WavWriter::Write(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    const std::vector<unsigned char> bytes = Encode(samples, sampleRate);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that did not open skips the write and stays failed, so a bad path ends as false
    // here.
    return static_cast<bool>(out);
}
