#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/WavHeader.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kFirstMixChannels = 16;

// The mixer's finish hook is a plain function; it reaches the one open device through this pointer,
// which is written only while no channel plays.
std::atomic<SdlAudioDevice*> g_openDevice{nullptr};

int MixVolume(float volume) {
    if (!(volume > 0.0f)) return 0;
    if (volume >= 1.0f) return MIX_MAX_VOLUME;
    return int(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (g_openDevice) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The mixer marks a paused channel with the tick count and reads 0 as "not paused", so a pause
    // within the first millisecond of SDL's clock would be lost: be ready only once it has ticked.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    const int channels = Mix_AllocateChannels(kFirstMixChannels);
    device->channelSound_.assign(std::size_t(std::max(channels, 0)), -1);
    g_openDevice = device.get();
    Mix_ChannelFinished(&SdlAudioDevice::OnChannelFinished);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_openDevice = nullptr;
}

void SdlAudioDevice::OnChannelFinished(int channel) {
    SdlAudioDevice* device = g_openDevice;
    if (!device) return;
    std::lock_guard<std::mutex> guard(device->lock_);
    if (channel < 0 || std::size_t(channel) >= device->channelSound_.size()) return;
    int& id = device->channelSound_[std::size_t(channel)];
    if (id < 0) return;
    device->finished_.push_back(id);
    id = -1;
}

bool SdlAudioDevice::Load(const std::string& path) {
    if (chunks_.count(path)) return true;
    // The mixer only sees files whose chunks were checked against their real length.
    WavHeader header;
    Mix_Chunk* chunk = WavHeader::Read(path, header) ? Mix_LoadWAV(path.c_str()) : nullptr;
    if (!chunk) {
        WavHeader::ReportUnusable(path);
        return false;
    }
    chunks_[path] = chunk;
    return true;
}

void SdlAudioDevice::Unload(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // Freeing a chunk halts the channels that play it; their ends are reported as usual.
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

int SdlAudioDevice::ReserveChannel(int id) {
    std::size_t count = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (std::size_t c = 0; c < channelSound_.size(); ++c) {
            if (channelSound_[c] < 0) {
                channelSound_[c] = id;
                return int(c);
            }
        }
        count = channelSound_.size();
    }
    // The mixer takes its own audio lock here and its finish hook takes ours: never hold both.
    const int wanted = int(std::max<std::size_t>(count * 2, kFirstMixChannels));
    const int granted = Mix_AllocateChannels(wanted);
    std::lock_guard<std::mutex> guard(lock_);
    if (granted <= int(count)) return -1;
    channelSound_.resize(std::size_t(granted), -1);
    channelSound_[count] = id;
    return int(count);
}

bool SdlAudioDevice::ChannelHolds(int channel, int id) {
    std::lock_guard<std::mutex> guard(lock_);
    return channel >= 0 && std::size_t(channel) < channelSound_.size() &&
           channelSound_[std::size_t(channel)] == id;
}

bool SdlAudioDevice::Start(int id, const std::string& path, bool loop, float volume) {
    if (!Load(path)) return false;
    const int channel = ReserveChannel(id);
    if (channel < 0) return false;
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunks_[path], loop ? -1 : 0) < 0) {
        std::lock_guard<std::mutex> guard(lock_);
        if (channelSound_[std::size_t(channel)] == id) channelSound_[std::size_t(channel)] = -1;
        return false;
    }
    channelOf_[id] = channel;
    return true;
}

void SdlAudioDevice::Halt(int id) {
    auto it = channelOf_.find(id);
    if (it == channelOf_.end()) return;
    const int channel = it->second;
    // Only the game thread gives channels out, so a channel that still holds `id` here cannot be
    // handed to another voice before the halt below.
    if (ChannelHolds(channel, id)) Mix_HaltChannel(channel);
}

void SdlAudioDevice::SetVolume(int id, float volume) {
    auto it = channelOf_.find(id);
    if (it == channelOf_.end()) return;
    if (ChannelHolds(it->second, id)) Mix_Volume(it->second, MixVolume(volume));
}

void SdlAudioDevice::PauseAll() { Mix_Pause(-1); }

void SdlAudioDevice::ResumeAll() { Mix_Resume(-1); }

void SdlAudioDevice::Advance(float /*dt*/, std::vector<int>& ended) {
    std::vector<int> batch;
    {
        std::lock_guard<std::mutex> guard(lock_);
        batch.swap(finished_);
    }
    for (int id : batch) {
        channelOf_.erase(id);
        ended.push_back(id);
    }
}

}  // namespace platform
