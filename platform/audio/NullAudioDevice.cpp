#include "platform/audio/NullAudioDevice.h"

#include "platform/audio/WavHeader.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// A voice whose clock is this close to zero has ended: sums of float frame times never land exactly.
constexpr double kEndTolerance = 1e-6;

}  // namespace

bool NullAudioDevice::Load(const std::string& path) {
    if (lengths_.count(path)) return true;
    WavHeader header;
    if (!WavHeader::Read(path, header)) {
        WavHeader::ReportUnusable(path);
        return false;
    }
    lengths_[path] = header.Seconds();
    return true;
}

void NullAudioDevice::Unload(const std::string& path) {
    lengths_.erase(path);
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.path == path) {
            halted_.push_back(it->first);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

bool NullAudioDevice::Start(int id, const std::string& path, bool loop, float /*volume*/) {
    if (!Load(path)) return false;
    Voice voice;
    voice.path = path;
    voice.remaining = lengths_[path];
    voice.loop = loop;
    voices_[id] = voice;
    return true;
}

void NullAudioDevice::Halt(int id) {
    if (voices_.erase(id)) halted_.push_back(id);
}

void NullAudioDevice::SetVolume(int /*id*/, float /*volume*/) {}

void NullAudioDevice::PauseAll() {
    for (auto& entry : voices_) entry.second.paused = true;
}

void NullAudioDevice::ResumeAll() {
    for (auto& entry : voices_) entry.second.paused = false;
}

void NullAudioDevice::Advance(float dt, std::vector<int>& ended) {
    ended.insert(ended.end(), halted_.begin(), halted_.end());
    halted_.clear();

    std::vector<std::pair<double, int>> runOut;  // (remaining after this step, id)
    for (auto& entry : voices_) {
        Voice& voice = entry.second;
        if (voice.loop || voice.paused) continue;
        voice.remaining -= double(dt);
        if (voice.remaining <= kEndTolerance) runOut.emplace_back(voice.remaining, entry.first);
    }
    // The most negative clock ran out earliest; equal ends keep the order of starting.
    std::sort(runOut.begin(), runOut.end());
    for (const auto& item : runOut) {
        voices_.erase(item.second);
        ended.push_back(item.second);
    }
}

}  // namespace platform
