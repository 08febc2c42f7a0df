#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The game's audio output: sound effects and music, each play a numbered sound. Every call comes
// from the game thread, and finish callbacks are delivered there too, by Tick at the start of a
// frame — never inside Play. Paths are files as the game names them ("GameData/Sound/hit1.wav");
// the path resolver turns them into files on disk.
class AudioEngine {
public:
    enum class Backend {
        Sdl,   // the SDL mixer; falls back to Null behaviour when no device opens
        Null,  // no device: sounds last as long as their WAV header says, in frame time; calls recorded
    };

    // Called once when a sound that was not stopped has ended: (sound id, path as given to Play).
    using FinishCallback = std::function<void(int id, const std::string& path)>;
    // Maps a path given to Play or Preload to the file to open.
    using PathResolver = std::function<std::string(const std::string& path)>;

    // One recorded call of the Null backend, for tests.
    struct Call {
        enum class Kind { Play, Stop, SetVolume, PauseAll, ResumeAll, Preload, Uncache, End };
        Kind kind = Kind::Play;
        int id = -1;          // Play (the id returned, negative on failure), Stop, SetVolume
        std::string path;     // Play, Preload, Uncache
        bool loop = false;    // Play
        float volume = 0.0f;  // Play, SetVolume (clamped to 0..1)
    };

    // Releases whatever was open (no callbacks), clears the call record and opens `backend`.
    // Before any Init the engine works as Null without recording.
    static void Init(Backend backend);
    // The backend in effect (opening the device if needed): Null also when Sdl was asked for but no
    // device opened.
    static Backend ActiveBackend();
    // How paths are turned into files; the default uses them as they are.
    static void SetPathResolver(PathResolver resolver);

    // Plays `path` once, or until stopped when `loop`, at `volume` (clamped to 0..1). Returns the new
    // sound's id (>= 0), or a negative number when the file is missing or cannot be decoded.
    static int Play(const std::string& path, bool loop = false, float volume = 1.0f);
    // Stops a sound; it gets no finish callback. Unknown or ended ids are ignored.
    static void Stop(int id);
    // Changes the volume (clamped to 0..1) of a playing sound; unknown ids are ignored.
    static void SetVolume(int id, float volume);
    // Pauses every sound playing now (sounds started afterwards play).
    static void PauseAll();
    // Resumes every paused sound.
    static void ResumeAll();
    // Loads `path` into the cache so that its first play does not wait for decoding.
    static void Preload(const std::string& path);
    // Drops `path` from the cache. Sounds still playing it end there and get their finish callback.
    static void Uncache(const std::string& path);
    // Stops everything without callbacks, empties the cache and closes the device. A later Play opens
    // the chosen backend again.
    static void End();

    // Sets the callback for sound `id` (replacing an earlier one); ignored once the sound is gone.
    // A sound that ended before this call still gets it on the next Tick.
    static void SetFinishCallback(int id, FinishCallback callback);
    // Start of a frame: moves the Null clock on by `dt` seconds (negative counts as 0) and delivers
    // the finish callbacks of the sounds that ended, in the order they ended.
    static void Tick(float dt);

    // True from a successful Play until the sound's finish callback was delivered or it was stopped.
    static bool IsPlaying(int id);
    // Volume of a playing sound, -1 when it is not playing.
    static float Volume(int id);
    // Number of sounds for which IsPlaying holds.
    static std::size_t PlayingCount();
    // Calls recorded since Init(Backend::Null), oldest first; empty for the other backends.
    static const std::vector<Call>& Calls();
    // Forgets the recorded calls.
    static void ClearCalls();
};

}  // namespace platform
