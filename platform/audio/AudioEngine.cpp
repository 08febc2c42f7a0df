/*
 * Keeps a table of live sounds in front of a single output device and turns the device's reports
 * of ended voices into finish callbacks. Play opens the device on demand, starts a voice and lists
 * the sound under its id. Tick collects the ended ids and calls back only for those still listed,
 * so taking a sound off the list is what silences its callback. The state outlives the device:
 * after End the chosen backend, the resolver, the id counter and the call record are still there.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"

#include <limits>
#include <map>
#include <memory>
#include <utility>

namespace platform {

namespace {

struct Sound {
    std::string path;  // as given to Play
    bool loop = false;
    float volume = 0.0f;
    AudioEngine::FinishCallback onFinish;
};

// `chosen` is what Init asked for, `active` what actually opened; they differ when Sdl was chosen
// and its device did not open.
struct EngineState {
    AudioEngine::Backend chosen = AudioEngine::Backend::Null;
    AudioEngine::Backend active = AudioEngine::Backend::Null;
    bool recording = false;
    std::unique_ptr<AudioDevice> device;
    AudioEngine::PathResolver resolve;
    // Holds an entry from a successful Start until Stop, Release or the Tick that handles its end.
    std::map<int, Sound> sounds;
    // Ids are never reused, not even across End, so a stale id cannot reach a newer sound.
    int nextId = 0;
    std::vector<AudioEngine::Call> calls;
};

// Never destroyed: the mixer thread may still report a channel while static objects are torn down.
EngineState& State() {
    static EngineState* state = new EngineState();
    return *state;
}

// The negated test also sends NaN to 0, which `volume <= 0` would let through.
float ClampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;
    return volume > 1.0f ? 1.0f : volume;
}

std::string Resolve(const std::string& path) {
    EngineState& s = State();
    return s.resolve ? s.resolve(path) : path;
}

void Record(AudioEngine::Call::Kind kind, int id = -1, const std::string& path = std::string(),
            bool loop = false, float volume = 0.0f) {
    EngineState& s = State();
    if (!s.recording) return;
    AudioEngine::Call call;
    call.kind = kind;
    call.id = id;
    call.path = path;
    call.loop = loop;
    call.volume = volume;
    s.calls.push_back(std::move(call));
}

// Opens the chosen backend if no device exists. After a fallback the Null device stays in place,
// so Sdl is not tried again until Release has dropped it.
AudioDevice& OpenDevice() {
    EngineState& s = State();
    if (!s.device) {
        s.active = AudioEngine::Backend::Null;
        if (s.chosen == AudioEngine::Backend::Sdl) {
            s.device = SdlAudioDevice::Open();
            if (s.device) s.active = AudioEngine::Backend::Sdl;
        }
        if (!s.device) s.device.reset(new NullAudioDevice());
    }
    return *s.device;
}

// Leaves no device behind, which Init relies on: SdlAudioDevice::Open returns null while another
// one is open.
void Release() {
    EngineState& s = State();
    s.sounds.clear();
    s.device.reset();
}

}  // namespace

void AudioEngine::Init(Backend backend) {
    Release();
    EngineState& s = State();
    s.calls.clear();
    s.chosen = backend;
    // Follows the requested backend, so an Sdl request that fell back to Null records nothing.
    s.recording = backend == Backend::Null;
    OpenDevice();
}

AudioEngine::Backend AudioEngine::ActiveBackend() {
    OpenDevice();
    return State().active;
}

void AudioEngine::SetPathResolver(PathResolver resolver) { State().resolve = std::move(resolver); }

int AudioEngine::Play(const std::string& path, bool loop, float volume) {
    EngineState& s = State();
    volume = ClampVolume(volume);
    // The id is used up only on success: if id 5 fails to start, the next Play tries 5 again.
    const int id = s.nextId;
    const bool started = OpenDevice().Start(id, Resolve(path), loop, volume);
    if (!started) {
        Record(Call::Kind::Play, -1, path, loop, volume);
        return -1;
    }
    s.nextId = s.nextId == std::numeric_limits<int>::max() ? 0 : s.nextId + 1;
    Sound sound;
    sound.path = path;
    sound.loop = loop;
    sound.volume = volume;
    // Listing the sound after Start loses nothing: even a voice that has already ended is reported
    // only by Advance, in a later Tick.
    s.sounds[id] = std::move(sound);
    Record(Call::Kind::Play, id, path, loop, volume);
    return id;
}

void AudioEngine::Stop(int id) {
    EngineState& s = State();
    Record(Call::Kind::Stop, id);
    // The record goes first: the device reports the halted voice as ended, and only sounds still
    // listed get a finish callback.
    if (s.sounds.erase(id) && s.device) s.device->Halt(id);
}

void AudioEngine::SetVolume(int id, float volume) {
    EngineState& s = State();
    volume = ClampVolume(volume);
    Record(Call::Kind::SetVolume, id, std::string(), false, volume);
    auto it = s.sounds.find(id);
    if (it == s.sounds.end()) return;
    it->second.volume = volume;
    if (s.device) s.device->SetVolume(id, volume);
}

void AudioEngine::PauseAll() {
    Record(Call::Kind::PauseAll);
    if (State().device) State().device->PauseAll();
}

void AudioEngine::ResumeAll() {
    Record(Call::Kind::ResumeAll);
    if (State().device) State().device->ResumeAll();
}

void AudioEngine::Preload(const std::string& path) {
    Record(Call::Kind::Preload, -1, path);
    OpenDevice().Load(Resolve(path));
}

// The sounds stay listed, so the voices halted here get their callbacks from the next Tick. The
// device caches by resolved path, so the resolver must give the same result as at loading.
void AudioEngine::Uncache(const std::string& path) {
    Record(Call::Kind::Uncache, -1, path);
    if (State().device) State().device->Unload(Resolve(path));
}

void AudioEngine::End() {
    Record(Call::Kind::End);
    Release();
}

void AudioEngine::SetFinishCallback(int id, FinishCallback callback) {
    EngineState& s = State();
    auto it = s.sounds.find(id);
    if (it != s.sounds.end()) it->second.onFinish = std::move(callback);
}

void AudioEngine::Tick(float dt) {
    EngineState& s = State();
    if (!s.device) return;
    // Advance runs even for a zero step, since halted voices wait there to be reported.
    if (!(dt > 0.0f)) dt = 0.0f;
    std::vector<int> ended;
    s.device->Advance(dt, ended);
    for (int id : ended) {
        // Looked up one by one: a callback may stop, play or end other sounds.
        auto it = s.sounds.find(id);
        if (it == s.sounds.end()) continue;
        // Moved out and erased before the call, so IsPlaying is already false inside the callback,
        // and no iterator is held while it changes the table.
        Sound sound = std::move(it->second);
        s.sounds.erase(it);
        if (sound.onFinish) sound.onFinish(id, sound.path);
    }
}

bool AudioEngine::IsPlaying(int id) { return State().sounds.count(id) != 0; }

float AudioEngine::Volume(int id) {
    const EngineState& s = State();
    auto it = s.sounds.find(id);
    return it == s.sounds.end() ? -1.0f : it->second.volume;
}

std::size_t AudioEngine::PlayingCount() { return State().sounds.size(); }

// Refers to the live record: later calls and Init change what the caller sees.
const std::vector<AudioEngine::Call>& AudioEngine::Calls() { return State().calls; }

void AudioEngine::ClearCalls() { State().calls.clear(); }

}  // namespace platform
