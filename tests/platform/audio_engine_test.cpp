/*
 * Checks the WAV header reader and the audio engine against files built in memory and written to a
 * temporary directory. A layout becomes bytes, the bytes become a file, and its path goes to the
 * reader or to Play. With the null backend the tests move time forward by hand through Tick, so
 * they can name the tick on which a sound ends; with the SDL backend they tick in real time under
 * an upper limit. The engine is used through static calls and shares its state between tests, so
 * each engine test pairs Init with End. Finish callbacks arrive from Tick.
 */
#include "platform/audio/AudioEngine.h"
#include "platform/audio/WavHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using platform::AudioEngine;
using platform::WavHeader;

namespace {

namespace fs = std::filesystem;

// Appends the low byte first, as RIFF numbers are stored: PutLe(out, 16, 4) adds 10 00 00 00 in
// hex. At most 4 bytes may be asked for, since shifting a 32-bit value by 32 or more is undefined.
void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

// The defaults describe a sound of 0.1 s: 800 frames at 8000 frames a second. Tests change single
// fields to get a variant or a broken file.
struct WavLayout {
    int sampleRate = 8000;
    int channels = 1;
    int bitsPerSample = 16;
    uint32_t frames = 800;
    int formatTag = 1;
    // Goes into the file as it is, so the string must bring its own chunk id, size and padding
    // byte.
    std::string chunksBeforeFormat;  // raw chunks placed between the RIFF header and "fmt "
    bool withData = true;
    // Shortens the samples alone; the size written in the data chunk still promises the full
    // length.
    uint32_t dataCut = 0;            // bytes of samples missing at the end of the file
};

// A RIFF/WAVE file as the asset generator writes it: PCM samples of a quiet square wave.
std::string MakeWav(const WavLayout& layout) {
    // Bytes of one frame over all channels: 2 channels of 16 bits give 4, so one second at 22050
    // Hz takes 88200 bytes.
    const int blockAlign = layout.channels * layout.bitsPerSample / 8;
    const uint32_t dataBytes = layout.frames * uint32_t(blockAlign);
    std::string body = "WAVE" + layout.chunksBeforeFormat + "fmt ";
    // The size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes. Adding a field
    // means changing this number too.
    PutLe(body, 16, 4);
    PutLe(body, uint32_t(layout.formatTag), 2);
    PutLe(body, uint32_t(layout.channels), 2);
    PutLe(body, uint32_t(layout.sampleRate), 4);
    PutLe(body, uint32_t(layout.sampleRate * blockAlign), 4);
    PutLe(body, uint32_t(blockAlign), 2);
    PutLe(body, uint32_t(layout.bitsPerSample), 2);
    if (layout.withData) {
        body += "data";
        PutLe(body, dataBytes, 4);
        std::string samples;
        // The level flips every 20 frames, a full wave every 40, which is 200 Hz at 8000 frames a
        // second. Read as signed 16-bit samples the two levels are -1024 and 1024.
        for (uint32_t f = 0; f < layout.frames; ++f)
            for (int c = 0; c < layout.channels; ++c)
                PutLe(samples, (f / 20) % 2 ? 0x0400u : 0xFC00u, layout.bitsPerSample / 8);
        // The min keeps the unsigned subtraction from wrapping when more is cut than there is.
        // With 16000 bytes and a cut of 8000, 8000 stay.
        samples.resize(samples.size() - std::min<std::size_t>(layout.dataCut, samples.size()));
        body += samples;
    }
    // The RIFF size counts what follows these first 8 bytes, "WAVE" included. It is taken from the
    // finished body, so it fits the real file length even when samples were cut; only the data
    // chunk's own size is then too large.
    std::string file = "RIFF";
    PutLe(file, uint32_t(body.size()), 4);
    return file + body;
}

// Owns a directory of its own and deletes it with its contents on destruction. Don't copy an
// instance: the first copy to go would delete the files under the others.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "audio_test_XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable,
        // null-terminated buffer rather than the string itself. It returns a pointer into that
        // buffer, which path_ copies before the buffer goes.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        path_ = mkdtemp(buffer.data());
    }
    ~TempDir() {
        std::error_code ignored;
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        fs::remove_all(path_, ignored);
    }
    // Missing parent directories are made first, so a name may hold folders, as
    // "ambient/scene/city.mp3" does. An existing file of that name is replaced.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const fs::path file = fs::path(path_) / name;
        fs::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the caller gets the path.
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

WavLayout Seconds(double seconds, int sampleRate = 8000, int channels = 1) {
    WavLayout layout;
    layout.sampleRate = sampleRate;
    layout.channels = channels;
    // Adding 0.5 rounds to the nearest frame instead of cutting off. 0.25 s at 22050 Hz is 5512.5
    // frames and becomes 5513, or 0.250023 s, which is why lengths are compared with a tolerance
    // of 1e-4.
    layout.frames = uint32_t(seconds * sampleRate + 0.5);
    return layout;
}

// ---------------------------------------------------------------------------------------------
// WAV headers

TEST(AudioWavHeader, ReadsLengthAndFormat) {
    TempDir dir;
    struct Case {
        const char* name;
        WavLayout layout;
        double seconds;
        int channels;
    };
    WavLayout withList = Seconds(0.5);
    // The chunk declares 5 bytes but takes 6, because RIFF pads chunks to an even length and
    // leaves the pad out of the size. A reader that skips only 5 would look for "fmt " one byte
    // too early. The explicit length of 4 keeps the zero bytes of the size in the string.
    withList.chunksBeforeFormat = std::string("LIST") + std::string("\x05\0\0\0", 4) + "abcde" + '\0';
    WavLayout truncated = Seconds(1.0);
    truncated.dataCut = 8000;  // half of the 16000 sample bytes are missing
    WavLayout eightBit = Seconds(0.25);
    eightBit.bitsPerSample = 8;
    const Case cases[] = {
        {"mono 8 kHz", Seconds(0.5), 0.5, 1},
        {"stereo 22050 Hz", Seconds(0.25, 22050, 2), 0.25, 2},
        {"8-bit", eightBit, 0.25, 1},
        {"odd chunk before fmt (padded)", withList, 0.5, 1},
        {"data cut short counts what is there", truncated, 0.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavHeader header;
        ASSERT_TRUE(WavHeader::Read(dir.Write("a.wav", MakeWav(c.layout)), header));
        EXPECT_NEAR(header.Seconds(), c.seconds, 1e-4);
        EXPECT_EQ(header.channels, c.channels);
        EXPECT_EQ(header.sampleRate, c.layout.sampleRate);
    }
}

TEST(AudioWavHeader, RejectsFilesItCannotTime) {
    TempDir dir;
    WavLayout adpcm = Seconds(0.5);
    adpcm.formatTag = 2;
    WavLayout noData = Seconds(0.5);
    noData.withData = false;
    WavLayout zeroRate = Seconds(0.5);
    zeroRate.sampleRate = 0;
    std::string wrongMagic = MakeWav(Seconds(0.5));
    // Offset 8 is the W of "WAVE", after the 4 letters "RIFF" and the 4-byte size.
    wrongMagic[8] = 'X';
    // The first 12 bytes are the RIFF header and the next 8 the head of the format chunk, so the
    // first 30 bytes of this file hold just 10 of the 16 format bytes.
    const std::string full = MakeWav(Seconds(0.5));
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"mp3-like bytes", std::string("ID3\x03\0\0\0\0\0\0 not a wave", 22)},
        {"not WAVE", wrongMagic},
        {"compressed format", MakeWav(adpcm)},
        {"no data chunk", MakeWav(noData)},
        {"zero sample rate", MakeWav(zeroRate)},
        {"cut inside fmt", full.substr(0, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavHeader header;
        EXPECT_FALSE(WavHeader::Read(dir.Write("bad.wav", c.bytes), header));
        // A refused file must leave no half-read values behind. The file without a data chunk
        // holds a valid rate of 8000 in its format chunk, yet the header has to show 0 after the
        // failure.
        EXPECT_EQ(header.sampleRate, 0);
    }
    WavHeader header;
    EXPECT_FALSE(WavHeader::Read(dir.path() + "/missing.wav", header));
}

// ---------------------------------------------------------------------------------------------
// Null backend: lengths from the WAV header, time from Tick

class AudioNullEngine : public ::testing::Test {
protected:
    // A fresh start for each test matters to those that compare the whole of Calls(), which expect
    // no entries from the test before.
    void SetUp() override { AudioEngine::Init(AudioEngine::Backend::Null); }
    void TearDown() override {
        AudioEngine::End();
        // Keeps the resolver that one test installs from redirecting paths in the tests after it.
        AudioEngine::SetPathResolver(nullptr);
    }

    std::string Wav(const std::string& name, double seconds) { return dir_.Write(name, MakeWav(Seconds(seconds))); }

    // Plays `path` once and counts its finish callbacks into `finished`.
    int PlayCounted(const std::string& path, std::vector<int>& finished) {
        // The callback can be set only after Play has returned the id. Nothing is missed in
        // between, since finishes are delivered by Tick. The lambda refers to the caller's vector,
        // which has to outlive the ticks; it is gone by TearDown, and that works because End drops
        // sounds without calling back.
        const int id = AudioEngine::Play(path);
        AudioEngine::SetFinishCallback(id, [&finished](int ended, const std::string&) { finished.push_back(ended); });
        return id;
    }

    TempDir dir_;
};

TEST_F(AudioNullEngine, FinishesOnTheTickThatCompletesTheLength) {
    struct Case {
        double seconds;
        float dt;
        int finishingTick;  // 1-based
    };
    const Case cases[] = {
        {0.5, 1.0f / 60, 30},   // 30 frames of 1/60 s are exactly 0.5 s
        {0.5, 1.0f / 30, 15},
        {0.25, 0.1f, 3},        // 0.2 s is not enough, 0.3 s is
        {1.0, 0.25f, 4},
        {0.0, 1.0f / 60, 1},    // an empty sound still waits for the next frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at dt " << c.dt);
        std::vector<int> finished;
        const int id = PlayCounted(Wav("s.wav", c.seconds), finished);
        ASSERT_GE(id, 0);
        // Runs all ticks but the last. For 0.25 s at 0.1 s a tick that is two, reaching 0.2 s;
        // with a finishing tick of 1 none run and the sound must still be playing.
        for (int tick = 1; tick < c.finishingTick; ++tick) AudioEngine::Tick(c.dt);
        EXPECT_TRUE(finished.empty());
        EXPECT_TRUE(AudioEngine::IsPlaying(id));
        AudioEngine::Tick(c.dt);
        EXPECT_EQ(finished, std::vector<int>{id});
        EXPECT_FALSE(AudioEngine::IsPlaying(id));
        // One tick more shows that the finish is not reported twice.
        AudioEngine::Tick(c.dt);
        EXPECT_EQ(finished.size(), 1u);
        // The next case writes another length to the same s.wav, so what the engine holds for this
        // path has to go before it is played again.
        AudioEngine::Uncache(dir_.path() + "/s.wav");
    }
}

TEST_F(AudioNullEngine, PlayReturnsFreshIdsAndRecordsTheCall) {
    const std::string path = Wav("hit1.wav", 0.1);
    const int a = AudioEngine::Play(path, false, 0.375f);
    const int b = AudioEngine::Play(path, true, 2.0f);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(AudioEngine::PlayingCount(), 2u);
    EXPECT_FLOAT_EQ(AudioEngine::Volume(a), 0.375f);
    EXPECT_FLOAT_EQ(AudioEngine::Volume(b), 1.0f);  // clamped

    // Holds just the two plays: asking for the count or a volume leaves no entry.
    const auto& calls = AudioEngine::Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, AudioEngine::Call::Kind::Play);
    EXPECT_EQ(calls[0].id, a);
    EXPECT_EQ(calls[0].path, path);
    EXPECT_FALSE(calls[0].loop);
    EXPECT_FLOAT_EQ(calls[0].volume, 0.375f);
    EXPECT_TRUE(calls[1].loop);
}

TEST_F(AudioNullEngine, CallbackNeverRunsInsidePlay) {
    const std::string path = Wav("empty.wav", 0.0);
    int calls = 0;
    // A callback that plays again must not recurse: the new sound ends on a later frame.
    std::function<void(int, const std::string&)> replay = [&](int, const std::string&) {
        ++calls;
        // The sound has no length, so each one ends on the tick after it was started. Ticks 1 to 3
        // raise the count to 1, 2 and 3, and the third call starts nothing, so tick 4 leaves it at
        // 3.
        if (calls < 3) AudioEngine::SetFinishCallback(AudioEngine::Play(path), replay);
    };
    const int id = AudioEngine::Play(path);
    AudioEngine::SetFinishCallback(id, replay);
    EXPECT_EQ(calls, 0);
    for (int tick = 1; tick <= 4; ++tick) {
        // A step of 0 is enough: the end waits for a tick, not for time to pass.
        AudioEngine::Tick(0.0f);
        EXPECT_EQ(calls, std::min(tick, 3));
    }
}

TEST_F(AudioNullEngine, StoppedSoundGetsNoCallback) {
    std::vector<int> finished;
    const int id = PlayCounted(Wav("a.wav", 0.1), finished);
    AudioEngine::Tick(0.05f);
    AudioEngine::Stop(id);
    EXPECT_FALSE(AudioEngine::IsPlaying(id));
    for (int i = 0; i < 10; ++i) AudioEngine::Tick(0.1f);
    EXPECT_TRUE(finished.empty());
    AudioEngine::Stop(id);        // twice, and unknown ids, are harmless
    AudioEngine::Stop(123456);
    AudioEngine::SetVolume(id, 0.5f);
    // -1 is the answer for an id that is not playing; setting a volume on the stopped id did not
    // bring it back.
    EXPECT_FLOAT_EQ(AudioEngine::Volume(id), -1.0f);
}

TEST_F(AudioNullEngine, LoopedSoundPlaysUntilStopped) {
    std::vector<int> finished;
    const int id = AudioEngine::Play(Wav("loop.wav", 0.1), true, 1.0f);
    AudioEngine::SetFinishCallback(id, [&](int ended, const std::string&) { finished.push_back(ended); });
    // Every tick is ten times the length of the sound, so a loop must survive many ends within one
    // step.
    for (int i = 0; i < 100; ++i) AudioEngine::Tick(1.0f);
    EXPECT_TRUE(AudioEngine::IsPlaying(id));
    AudioEngine::Stop(id);
    AudioEngine::Tick(1.0f);
    EXPECT_FALSE(AudioEngine::IsPlaying(id));
    EXPECT_TRUE(finished.empty());
}

TEST_F(AudioNullEngine, FilesThatCannotPlayGiveNegativeIds) {
    const std::string notWave = dir_.Write("city.mp3", std::string("ID3\x03\0\0\0\0\0\0 frames", 17));
    const char* cases[] = {"missing.wav", "city.mp3", ""};
    for (const char* name : cases) {
        SCOPED_TRACE(name);
        // The empty name stands for an empty path, not for the directory itself.
        const std::string path = *name ? dir_.path() + "/" + name : std::string();
        const int id = AudioEngine::Play(path);
        EXPECT_LT(id, 0);
        // Setting a callback on a negative id must have no effect, so the long tick below may not
        // reach this lambda.
        AudioEngine::SetFinishCallback(id, [](int, const std::string&) { FAIL() << "finished a failed play"; });
        AudioEngine::Tick(10.0f);
    }
    EXPECT_EQ(AudioEngine::PlayingCount(), 0u);
    ASSERT_FALSE(AudioEngine::Calls().empty());
    // A play that failed is recorded too, with the negative id it returned.
    EXPECT_LT(AudioEngine::Calls().back().id, 0);
}

TEST_F(AudioNullEngine, AnUnusableSoundIsNamedOnceAndStaysSilent) {
    // These 16 bytes stop right after the letters "fmt ", before the size of that chunk.
    const std::string cut = dir_.Write("cut_once.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    testing::internal::CaptureStderr();
    AudioEngine::Preload(cut);
    const int first = AudioEngine::Play(cut);
    const int second = AudioEngine::Play(cut);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_LT(first, 0);
    EXPECT_LT(second, 0);
    const std::string named = "the sound " + cut + " cannot be used";
    EXPECT_NE(err.find(named), std::string::npos) << err;
    // The first and the last match being the same means there is exactly one. Without the check
    // above this would also pass with no match, as both searches would then give npos.
    EXPECT_EQ(err.find(named), err.rfind(named)) << "named once: " << err;
}

TEST_F(AudioNullEngine, WaveContentPlaysWhateverTheExtension) {
    // The mixer decides by content, so a WAV stored under another extension must play here too.
    const std::string path = dir_.Write("ambient/scene/city.mp3", MakeWav(Seconds(0.2)));
    EXPECT_GE(AudioEngine::Play(path, true, 1.0f), 0);
}

TEST_F(AudioNullEngine, SoundsEndingOutOfOrderReportInEndOrder) {
    std::vector<int> finished;
    const int slow = PlayCounted(Wav("slow.wav", 0.3), finished);
    const int fast = PlayCounted(Wav("fast.wav", 0.1), finished);
    // 0.2 s is past the end of the 0.1 s sound and leaves the 0.3 s one with 0.1 s to go, which
    // the second tick covers.
    AudioEngine::Tick(0.2f);
    EXPECT_EQ(finished, std::vector<int>{fast});
    EXPECT_TRUE(AudioEngine::IsPlaying(slow));
    AudioEngine::Tick(0.2f);
    EXPECT_EQ(finished, (std::vector<int>{fast, slow}));

    // Both ending within one frame: the earlier end comes first, whatever the order of starting.
    finished.clear();
    const int later = PlayCounted(Wav("later.wav", 0.15), finished);
    const int earlier = PlayCounted(Wav("earlier.wav", 0.1), finished);
    AudioEngine::Tick(0.5f);
    EXPECT_EQ(finished, (std::vector<int>{earlier, later}));
}

TEST_F(AudioNullEngine, PauseAllHoldsTheClockOfPlayingSounds) {
    std::vector<int> finished;
    const int paused = PlayCounted(Wav("a.wav", 0.5), finished);
    AudioEngine::Tick(0.25f);
    AudioEngine::PauseAll();
    // The pause holds what was playing when it was called; a sound started afterwards runs on, so
    // this one ends in the first tick below while the other stays at 0.25 s.
    const int startedWhilePaused = PlayCounted(Wav("b.wav", 0.25), finished);
    AudioEngine::Tick(1.0f);
    EXPECT_EQ(finished, std::vector<int>{startedWhilePaused});
    AudioEngine::Tick(1.0f);
    EXPECT_TRUE(AudioEngine::IsPlaying(paused));

    AudioEngine::ResumeAll();
    AudioEngine::Tick(0.2f);
    EXPECT_TRUE(AudioEngine::IsPlaying(paused));  // 0.45 s of 0.5 s played
    AudioEngine::Tick(0.1f);
    EXPECT_EQ(finished, (std::vector<int>{startedWhilePaused, paused}));
}

TEST_F(AudioNullEngine, SetVolumeChangesOnlyThatSound) {
    const std::string path = Wav("a.wav", 1.0);
    // Both plays use one file, which shows that the volume belongs to the play and not to the
    // loaded sound.
    const int a = AudioEngine::Play(path, false, 0.5f);
    const int b = AudioEngine::Play(path, false, 0.5f);
    const struct {
        float asked;
        float kept;
    } cases[] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {1.5f, 1.0f}, {-1.0f, 0.0f}};
    for (const auto& c : cases) {
        AudioEngine::SetVolume(a, c.asked);
        EXPECT_FLOAT_EQ(AudioEngine::Volume(a), c.kept);
        EXPECT_FLOAT_EQ(AudioEngine::Volume(b), 0.5f);
    }
    EXPECT_EQ(AudioEngine::Calls().back().kind, AudioEngine::Call::Kind::SetVolume);
    EXPECT_EQ(AudioEngine::Calls().back().id, a);
}

TEST_F(AudioNullEngine, UncacheEndsItsSoundsWithCallbackAndPreloadRecords) {
    const std::string cut = Wav("cut.wav", 5.0);
    const std::string kept = Wav("kept.wav", 5.0);
    AudioEngine::Preload(cut);
    std::vector<int> finished;
    const int a = PlayCounted(cut, finished);
    const int b = PlayCounted(kept, finished);
    // Unlike Stop and End, this ends the sounds of the file with their callbacks, though they had
    // nearly 5 s left.
    AudioEngine::Uncache(cut);
    EXPECT_TRUE(finished.empty());  // delivered at the start of the next frame, not inside the call
    AudioEngine::Tick(0.0f);
    EXPECT_EQ(finished, std::vector<int>{a});
    EXPECT_TRUE(AudioEngine::IsPlaying(b));
    EXPECT_GE(AudioEngine::Play(cut), 0);  // loads again on demand

    using Kind = AudioEngine::Call::Kind;
    std::vector<Kind> kinds;
    for (const auto& call : AudioEngine::Calls()) kinds.push_back(call.kind);
    // Ticks, state queries and setting callbacks leave no entries, so only these five calls
    // appear, in the order made.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Preload, Kind::Play, Kind::Play, Kind::Uncache, Kind::Play}));
}

TEST_F(AudioNullEngine, EndDropsEverythingWithoutCallbacks) {
    std::vector<int> finished;
    const int a = PlayCounted(Wav("a.wav", 0.1), finished);
    AudioEngine::End();
    EXPECT_FALSE(AudioEngine::IsPlaying(a));
    AudioEngine::Tick(1.0f);
    EXPECT_TRUE(finished.empty());
    // A later play opens the engine again and never reuses an old id.
    const int b = PlayCounted(dir_.path() + "/a.wav", finished);
    // Ids go on rising across End, so an id kept from before cannot name a new sound by accident.
    EXPECT_GT(b, a);
    AudioEngine::Tick(1.0f);
    EXPECT_EQ(finished, std::vector<int>{b});
}

TEST_F(AudioNullEngine, ResolverFindsFilesAndCallbackSeesTheGivenPath) {
    Wav("GameData/Sound/button.wav", 0.1);
    const std::string root = dir_.path();
    AudioEngine::SetPathResolver([root](const std::string& path) { return root + "/" + path; });
    std::string reported;
    const int id = AudioEngine::Play("GameData/Sound/button.wav");
    ASSERT_GE(id, 0);
    AudioEngine::SetFinishCallback(id, [&](int, const std::string& path) { reported = path; });
    AudioEngine::Tick(0.2f);
    // The callback gets the path as it was passed to Play, not the one the resolver turned it
    // into.
    EXPECT_EQ(reported, "GameData/Sound/button.wav");
    EXPECT_LT(AudioEngine::Play("GameData/Sound/none.wav"), 0);
}

TEST(AudioFallback, WithoutADeviceSdlBehavesLikeNullWithoutRecording) {
    // An audio driver that does not exist stands for a machine without sound.
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer from getenv. The pointer is still tested
    // for null afterwards, to tell an unset variable from an empty one.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    AudioEngine::Init(AudioEngine::Backend::Sdl);
    // Put back before the first check, so a failed one cannot leave the wrong driver name behind.
    // The SDL fixture below does not overwrite a value it finds and would then fail to open its
    // device.
    if (before) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_EQ(AudioEngine::ActiveBackend(), AudioEngine::Backend::Null);

    TempDir dir;
    bool done = false;
    const int id = AudioEngine::Play(dir.Write("a.wav", MakeWav(Seconds(0.1))));
    ASSERT_GE(id, 0);
    AudioEngine::SetFinishCallback(id, [&](int, const std::string&) { done = true; });
    AudioEngine::Tick(0.05f);
    EXPECT_FALSE(done);
    AudioEngine::Tick(0.05f);
    EXPECT_TRUE(done);
    EXPECT_LT(AudioEngine::Play(dir.path() + "/missing.wav"), 0);
    EXPECT_TRUE(AudioEngine::Calls().empty());  // a long game without sound must not grow a record
    // There is no fixture here to close the engine, so the test does it itself.
    AudioEngine::End();
}

// ---------------------------------------------------------------------------------------------
// SDL mixer backend on the dummy audio driver (real time)

class AudioSdlEngine : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver that is already set in the environment; "dummy" is
        // just the default.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        AudioEngine::Init(AudioEngine::Backend::Sdl);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test here
        // runs on the null backend by mistake.
        ASSERT_EQ(AudioEngine::ActiveBackend(), AudioEngine::Backend::Sdl) << "the dummy audio device did not open";
    }
    void TearDown() override { AudioEngine::End(); }

    // Ticks like the frame loop until `done` holds or `seconds` of real time have passed.
    template <class Done>
    void RunFrames(double seconds, Done done) {
        // The time is a limit, not a wait: the loop stops as soon as the condition holds. A
        // condition that is always false, as some tests pass, makes it run for the full time. The
        // steady clock is not moved by changes to the system time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            AudioEngine::Tick(0.005f);
        }
    }

    TempDir dir_;
};

TEST_F(AudioSdlEngine, PlaysAndFinishesOnTheGameThread) {
    const std::string path = dir_.Write("short.wav", MakeWav(Seconds(0.05, 22050, 2)));
    std::vector<std::thread::id> threads;
    const int id = AudioEngine::Play(path, false, 0.5f);
    ASSERT_GE(id, 0);
    // The mixer plays on a thread of its own, so the id caught here shows that the finish was
    // handed to the thread that calls Tick.
    AudioEngine::SetFinishCallback(id, [&](int, const std::string&) { threads.push_back(std::this_thread::get_id()); });
    EXPECT_TRUE(threads.empty());
    RunFrames(5.0, [&] { return !threads.empty(); });
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_FALSE(AudioEngine::IsPlaying(id));
    RunFrames(0.1, [] { return false; });
    EXPECT_EQ(threads.size(), 1u);
}

TEST_F(AudioSdlEngine, StoppedAndLoopedSoundsGetNoCallback) {
    const std::string path = dir_.Write("tone.wav", MakeWav(Seconds(0.05)));
    int callbacks = 0;
    auto count = [&](int, const std::string&) { ++callbacks; };
    const int looped = AudioEngine::Play(path, true, 1.0f);
    const int stopped = AudioEngine::Play(path, false, 1.0f);
    ASSERT_GE(looped, 0);
    ASSERT_GE(stopped, 0);
    AudioEngine::SetFinishCallback(looped, count);
    AudioEngine::SetFinishCallback(stopped, count);
    AudioEngine::Stop(stopped);
    // Eight times the length of the sound, enough for the loop to come round repeatedly and for a
    // stray callback to show up.
    RunFrames(0.4, [] { return false; });
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(AudioEngine::IsPlaying(looped));
    AudioEngine::SetVolume(looped, 0.2f);
    EXPECT_FLOAT_EQ(AudioEngine::Volume(looped), 0.2f);
    AudioEngine::Stop(looped);
    RunFrames(0.1, [] { return false; });
    EXPECT_EQ(callbacks, 0);
}

TEST_F(AudioSdlEngine, ManySoundsAtOnceAllFinish) {
    // More voices than the mixer starts with, so channels must be added while others play.
    const std::string path = dir_.Write("blip.wav", MakeWav(Seconds(0.1)));
    std::vector<int> ids, finished;
    for (int i = 0; i < 40; ++i) {
        const int id = AudioEngine::Play(path, false, 0.1f);
        ASSERT_GE(id, 0) << "play " << i;
        AudioEngine::SetFinishCallback(id, [&](int ended, const std::string&) { finished.push_back(ended); });
        ids.push_back(id);
    }
    RunFrames(5.0, [&] { return finished.size() >= ids.size(); });
    // Sounds of equal length may end in any order, so the list is sorted. The ids rise from play
    // to play and need no sorting; equality then means each sound finished exactly once.
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, ids);
    EXPECT_EQ(AudioEngine::PlayingCount(), 0u);
}

TEST_F(AudioSdlEngine, PauseAllHoldsSoundsUntilResumed) {
    const std::string path = dir_.Write("tone.wav", MakeWav(Seconds(0.1)));
    bool done = false;
    const int id = AudioEngine::Play(path);
    AudioEngine::SetFinishCallback(id, [&](int, const std::string&) { done = true; });
    AudioEngine::PauseAll();
    // Four times the length of the sound, so without the pause it would have ended by now.
    RunFrames(0.4, [] { return false; });
    EXPECT_FALSE(done);
    AudioEngine::ResumeAll();
    RunFrames(5.0, [&] { return done; });
    EXPECT_TRUE(done);
}

TEST_F(AudioSdlEngine, UncacheEndsItsSoundsAndFreesTheirChannels) {
    const std::string cut = dir_.Write("long.wav", MakeWav(Seconds(5.0)));
    const std::string blip = dir_.Write("blip.wav", MakeWav(Seconds(0.05)));
    std::vector<int> ids, finished;
    for (int i = 0; i < 16; ++i) {
        // Every other sound is looped. Those would not end by themselves, so their callbacks can
        // come only from Uncache.
        ids.push_back(AudioEngine::Play(cut, i % 2 == 0, 1.0f));
        AudioEngine::SetFinishCallback(ids.back(), [&](int ended, const std::string&) { finished.push_back(ended); });
    }
    AudioEngine::Uncache(cut);
    RunFrames(5.0, [&] { return finished.size() >= ids.size(); });
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, ids);
    // The channels they held play other sounds to the end.
    bool done = false;
    const int next = AudioEngine::Play(blip);
    AudioEngine::SetFinishCallback(next, [&](int, const std::string&) { done = true; });
    RunFrames(5.0, [&] { return done; });
    EXPECT_TRUE(done);
}

TEST_F(AudioSdlEngine, UndecodableFilesFailCleanly) {
    const std::string junk = dir_.Write("city.mp3", std::string(64, '\x55'));
    EXPECT_LT(AudioEngine::Play(dir_.path() + "/missing.wav"), 0);
    EXPECT_LT(AudioEngine::Play(junk), 0);
    // Uncache must also accept a path that could not be loaded.
    AudioEngine::Uncache(junk);
    EXPECT_EQ(AudioEngine::PlayingCount(), 0u);
    // The engine still plays afterwards, and the mixer goes by content, not by extension.
    EXPECT_GE(AudioEngine::Play(dir_.Write("ok.wav", MakeWav(Seconds(0.05)))), 0);
    EXPECT_GE(AudioEngine::Play(dir_.Write("ambient/scene/city.mp3", MakeWav(Seconds(0.05))), true, 1.0f), 0);
}

}  // namespace
