#pragma once

#include "platform/audio/AudioDevice.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform {

// Real output through the SDL mixer: one decoded chunk per file, one mixer channel per voice, more
// channels allocated when all are busy. The mixer reports ended channels on its own thread; they are
// queued under a lock and handed out by Advance on the game thread.
class SdlAudioDevice : public AudioDevice {
public:
    // Opens the audio device; null when it cannot be opened (no device, no driver).
    static std::unique_ptr<SdlAudioDevice> Open();
    // Halts everything, frees the chunks and closes the device.
    ~SdlAudioDevice() override;

    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Load(const std::string& path) override;
    void Unload(const std::string& path) override;
    bool Start(int id, const std::string& path, bool loop, float volume) override;
    void Halt(int id) override;
    void SetVolume(int id, float volume) override;
    void PauseAll() override;
    void ResumeAll() override;
    // Hands out the voices the mixer finished; `dt` is not needed, the mixer keeps real time.
    void Advance(float dt, std::vector<int>& ended) override;

private:
    SdlAudioDevice() = default;
    // Runs on the mixer's thread, or inside a halt on the game thread.
    static void OnChannelFinished(int channel);
    // Reserves a free channel for `id`, growing the mixer's channels when all are taken; -1 on failure.
    int ReserveChannel(int id);
    // True while `channel` still plays the voice of `id`.
    bool ChannelHolds(int channel, int id);

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, int> channelOf_;  // sound id -> channel, game thread only

    // Shared with the mixer thread. A channel is free only after the mixer reported its end, so a
    // late report can never be taken for the next voice on that channel.
    std::mutex lock_;
    std::vector<int> channelSound_;  // sound id per channel, -1 when free
    std::vector<int> finished_;      // ids in the order the mixer ended them
};

}  // namespace platform
