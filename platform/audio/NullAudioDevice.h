#pragma once

#include "platform/audio/AudioDevice.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

// An output without sound: a voice lasts as long as its WAV header says, measured in game time
// (the dt given to Advance), so tests can tell exactly when a sound ends.
class NullAudioDevice : public AudioDevice {
public:
    // Reads the WAV header; only WAV files can be used.
    bool Load(const std::string& path) override;
    // Forgets the file's length and halts its voices.
    void Unload(const std::string& path) override;
    // Starts a silent voice of the file's length.
    bool Start(int id, const std::string& path, bool loop, float volume) override;
    // Removes the voice; it is reported as ended by the next Advance.
    void Halt(int id) override;
    // Nothing to hear: the engine keeps the volume.
    void SetVolume(int id, float volume) override;
    // Stops the clock of the voices playing now.
    void PauseAll() override;
    // Restarts the clock of every voice.
    void ResumeAll() override;
    // Counts `dt` off every running, non-looped voice; reports halted voices first, then the ones
    // that ran out, earliest end first.
    void Advance(float dt, std::vector<int>& ended) override;

private:
    struct Voice {
        std::string path;
        double remaining = 0.0;  // seconds of game time
        bool loop = false;
        bool paused = false;
    };

    std::map<std::string, double> lengths_;  // seconds per cached file
    std::map<int, Voice> voices_;
    std::vector<int> halted_;
};

}  // namespace platform
