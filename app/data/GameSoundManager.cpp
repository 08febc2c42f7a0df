/*
 * Starting a sound works out its path and volume, asks the engine to play it and records it under
 * the engine's id. The records are what later volume changes walk over, so a sound without one can
 * no longer be faded or switched. A record leaves by the finish callback or by StopSound, both
 * through DidFinishSound.
 */
#include "app/data/GameSoundManager.h"

#include "app/data/GameLoader.h"
#include "platform/audio/AudioEngine.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr char kSoundFolder[] = "GameData/Sound/";
constexpr char kPreloadList[] = "GameData/Sound/preload.dat";

}  // namespace

GameSoundManager::GameSoundManager() = default;

GameSoundManager::~GameSoundManager() {
    // Comes before the records go, because the finish callbacks set in Play hold this object.
    platform::AudioEngine::End();
    while (!playing.empty()) {
        playing.pop_back();
    }
}

std::string GameSoundManager::SoundPath(char const* name) {
    std::string path = kSoundFolder;
    const std::string soundName = name != nullptr ? name : "";
    path += soundName;
    // A dot anywhere in the name counts: "hit" becomes "GameData/Sound/hit.wav", while "hit.mp3"
    // stays as it is. A null name is treated as an empty one.
    if (soundName.find('.') == std::string::npos) {
        path += ".wav";
    }
    return path;
}

void GameSoundManager::LoadPreloadList() {
    char* text = GameLoader::ReadFullContentOfFile(kPreloadList);
    if (text == nullptr) {
        return;
    }
    std::vector<char*> lines;
    GameLoader::ParseLines(text, lines);
    for (char* line : lines) {
        // Copies the characters into a string of its own, so the names outlive the buffer deleted
        // below. Names are added to those already held.
        preloadNames.emplace_back(line);
    }
    delete[] text;
}

void GameSoundManager::LoadSound(char const* name) {
    platform::AudioEngine::Preload(SoundPath(name));
}

int GameSoundManager::PlaySound(char const* name, float volume, bool music) {
    return Play(name, volume, music, false);
}

int GameSoundManager::PlayLoopSound(char const* name, float volume, bool music) {
    return Play(name, volume, music, true);
}

int GameSoundManager::Play(char const* name, float volume, bool music, bool loop) {
    // A channel that is off gives volume 0, but the sound still starts and is recorded, so
    // switching the channel on makes it audible.
    const int id = platform::AudioEngine::Play(SoundPath(name), loop, volume * ChannelVolume(music) * masterVolume);
    if (id < 0) {
        return id;
    }
    // A looped sound gets no callback; its record stays until StopSound.
    if (!loop) {
        // The engine delivers this on the game thread at the start of a frame, never inside Play.
        platform::AudioEngine::SetFinishCallback(id, [this](int finished, const std::string&) {
            DidFinishSound(finished);
        });
    }
    playing.push_back(std::make_unique<PlayedSound>(PlayedSound{id, name != nullptr ? name : "", volume, music}));
    return id;
}

void GameSoundManager::DidFinishSound(int audioId) {
    // Searches from the newest. An unknown id changes nothing, so a second report for the same id
    // does no harm.
    for (std::size_t i = playing.size(); i-- > 0;) {
        if (playing[i]->audioId == audioId) {
            playing.erase(playing.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void GameSoundManager::StopSound(int audioId) {
    DidFinishSound(audioId);
    platform::AudioEngine::Stop(audioId);
}

void GameSoundManager::RemoveSound(char const* name) {
    platform::AudioEngine::Uncache(SoundPath(name));
}

void GameSoundManager::SetSoundOn(bool on) {
    soundOn = on;
    // The asked volumes in the records stay untouched, so nothing is lost while off: asked 0.8
    // with master 1 plays at 0.6, then 0, then 0.6 again.
    soundVolume = on ? onVolume : 0.0f;
    ApplyChannelVolume(false);
}

void GameSoundManager::SetMusicOn(bool on) {
    musicOn = on;
    musicVolume = on ? onVolume : 0.0f;
    ApplyChannelVolume(true);
}

PlayedSound* GameSoundManager::FindPlaying(int audioId) {
    for (std::unique_ptr<PlayedSound>& sound : playing) {
        if (sound->audioId == audioId) return sound.get();
    }
    return nullptr;
}

void GameSoundManager::SetSoundVolume(int audioId, float volume) {
    PlayedSound* sound = FindPlaying(audioId);
    if (sound == nullptr) return;
    sound->volume = volume;
    platform::AudioEngine::SetVolume(audioId, volume * ChannelVolume(sound->music) * masterVolume);
}

void GameSoundManager::SetMasterVolume(float factor) {
    masterVolume = factor;
    for (std::size_t i = playing.size(); i-- > 0;) {
        PlayedSound* sound = playing[i].get();
        platform::AudioEngine::SetVolume(sound->audioId, sound->volume * ChannelVolume(sound->music) * masterVolume);
    }
}

void GameSoundManager::ApplyChannelVolume(bool music) {
    for (std::size_t i = playing.size(); i-- > 0;) {
        PlayedSound* sound = playing[i].get();
        if (sound->music == music) {
            platform::AudioEngine::SetVolume(sound->audioId, sound->volume * ChannelVolume(music) * masterVolume);
        }
    }
}
