#pragma once

#include <memory>
#include <string>
#include <vector>

// One sound started and not known to have ended.
struct PlayedSound {
    // The audio engine's id.
    int audioId;
    // The name as passed to PlaySound.
    std::string name;
    // The volume asked for, before channel and master volumes.
    float volume;
    // Belongs to the music channel.
    bool music;
};

// Plays sounds and music by name through the audio engine. A name is a path under
// "GameData/Sound/", with ".wav" added when it holds no "."; the played volume is the asked
// volume x the channel volume x the master volume. Keeps a list of what plays so that
// switching a channel changes the sounds already playing. Game thread only.
class GameSoundManager {
public:
    // Sound and music on at 0.75, master volume 1, nothing playing, no preload list.
    GameSoundManager();
    // Ends the audio engine (no finish callback follows) and forgets every record.
    ~GameSoundManager();
    GameSoundManager(const GameSoundManager&) = delete;
    GameSoundManager& operator=(const GameSoundManager&) = delete;

    // "GameData/Sound/" + name, plus ".wav" when the name contains no ".".
    static std::string SoundPath(char const* name);

    // Reads "GameData/Sound/preload.dat" (one name a line) into preloadNames; a missing list
    // gives none.
    void LoadPreloadList();

    // Loads the sound into the audio engine's cache.
    void LoadSound(char const* name);

    // Plays the sound once; its record goes when it finishes. Returns the audio id, negative
    // when the engine could not play it (then nothing is recorded).
    int PlaySound(char const* name, float volume, bool music);

    // Plays the sound looped until StopSound; same volume rule and result as PlaySound.
    int PlayLoopSound(char const* name, float volume, bool music);

    // Forgets the record of `audioId`, if any, and tells the engine to stop it either way.
    void StopSound(int audioId);

    // The record of `audioId` while it plays, else null.
    PlayedSound* FindPlaying(int audioId);
    // Changes the asked volume of a playing sound (fades); nothing for one not playing.
    void SetSoundVolume(int audioId, float volume);
    // Drops the sound from the audio engine's cache.
    void RemoveSound(char const* name);

    // Switches the sound channel on (onVolume) or off (0), including the sounds playing.
    void SetSoundOn(bool on);
    // Switches the music channel on (onVolume) or off (0), including the music playing.
    void SetMusicOn(bool on);

    // Makes `factor` the master volume and re-applies it to every sound playing, newest
    // first (slow motion fades the whole game out and back in).
    void SetMasterVolume(float factor);
    // The finish callback of the audio engine: forgets the record of `audioId`.
    void DidFinishSound(int audioId);

    // Sounds started and not known to have ended, oldest first.
    std::vector<std::unique_ptr<PlayedSound>> playing;
    std::vector<std::string> preloadNames;
    // How many of preloadNames the loading screen has loaded.
    int preloadIndex = 0;
    bool soundOn = true;
    bool musicOn = true;
    // Channel volume used when a channel is switched on.
    float onVolume = 0.75f;
    float soundVolume = 0.75f;
    float musicVolume = 0.75f;
    float masterVolume = 1.0f;

private:
    int Play(char const* name, float volume, bool music, bool loop);
    void ApplyChannelVolume(bool music);
    float ChannelVolume(bool music) const { return music ? musicVolume : soundVolume; }
};
