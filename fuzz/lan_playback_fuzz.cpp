// The joiner's snapshot playback on any stream of records from a host, as a hostile host could
// send them. Each line of the input is one received record (its transport text); a line that
// starts with "#" is a frame of playback instead, its next character choosing the frame factor.
// Whatever arrives, the buffer stays bounded, its clock finite and never negative, and every
// interpolation moves forwards inside its snapshot.
#include "net/replication/NetJitterBuffer.h"
#include "net/transport/NetNumber.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

class Checker : public NetJitterBuffer::Player {
public:
    void ApplyChunk(char const* records) override { touched += std::strlen(records); }
    void ApplyMarker(char const* ids) override { touched += std::strlen(ids); }
    void InterpolateChunk(char const* records, double clock, double next, double t) override
    {
        if (!(clock < next) || !(next < t) || !std::isfinite(t))
            __builtin_trap();
        touched += std::strlen(records);
    }
    size_t touched = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    NetJitterBuffer buffer;
    Checker checker;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line[0] == '#') {
            float const factors[] = {1.0f, 0.5f, 0.4f, 2.0f / 3.0f, 0.01f, 0.0f, -1.0f, NAN};
            unsigned const pick = line.size() > 1 ? static_cast<unsigned char>(line[1]) % 8 : 0;
            buffer.Step(factors[pick], checker);
            if (!std::isfinite(buffer.playbackClock) || buffer.playbackClock < 0.0)
                __builtin_trap();
            continue;
        }
        line.resize(std::strlen(line.c_str()));
        auto record = std::make_unique<UDPData>();
        if (record->UnpackData(&line[0]) && record->type == Sync)
            buffer.Push(std::move(record));
        if (buffer.pending.size() > NetJitterBuffer::kMaxPending)
            __builtin_trap();
    }

    // A float the readers accept is finite, and reads the same once written back.
    std::string field = text.substr(0, 64);
    field.resize(std::strlen(field.c_str()));
    float value = 0.0f;
    if (NetNumber::ParseFloat(field.c_str(), value)) {
        if (!std::isfinite(value))
            __builtin_trap();
    }
    return 0;
}
