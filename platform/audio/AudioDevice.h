#pragma once

#include <string>
#include <vector>

namespace platform {

// What the audio engine needs of an output: voices keyed by the engine's sound id. A device reports
// every voice that ended, naturally or halted, through Advance; the engine decides which of them
// still get a finish callback. All calls come from the game thread.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Decodes or inspects `path` and keeps it cached. False when the file cannot be used.
    virtual bool Load(const std::string& path) = 0;
    // Drops the cached file; voices still playing it are halted (and reported as ended).
    virtual void Unload(const std::string& path) = 0;
    // Starts a voice for sound `id` (loading the file on demand). False when it cannot play.
    virtual bool Start(int id, const std::string& path, bool loop, float volume) = 0;
    // Halts the voice of `id`; unknown or ended ids are ignored.
    virtual void Halt(int id) = 0;
    // Volume 0..1 of a playing voice; unknown ids are ignored.
    virtual void SetVolume(int id, float volume) = 0;
    // Pauses every voice playing now; voices started later play.
    virtual void PauseAll() = 0;
    // Resumes every paused voice.
    virtual void ResumeAll() = 0;
    // Moves the device on by `dt` seconds of game time and appends, in the order they ended, the ids
    // of voices that ended since the last call.
    virtual void Advance(float dt, std::vector<int>& ended) = 0;
};

}  // namespace platform
