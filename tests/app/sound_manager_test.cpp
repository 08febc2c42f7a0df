/*
 * Checks how GameSoundManager turns names, volumes and channel switches into audio engine calls.
 * The fixture writes short silent clips under a temporary asset root, and a null engine logs each
 * call instead of making sound. Tests drive the manager, then compare its `playing` records with
 * the engine's log and state. Time moves only through Audio::Tick, so a clip's end can be placed
 * exactly. The path tests call a static function and need no fixture.
 */
#include "app/data/GameSoundManager.h"
#include "platform/FileSystem.h"
#include "platform/TestHost.h"
#include "platform/audio/AudioEngine.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Audio = platform::AudioEngine;
using CallKind = Audio::Call::Kind;

// Sounds under a temporary asset root, played through the recording null audio engine.
class SoundTest : public ::testing::Test {
protected:
    // The old root is saved in the initializer, before the body replaces it. The manager is
    // created last, once the root, the engine and the clips are in place.
    SoundTest() : savedAssetRoot(platform::FileSystem::AssetRoot()) {
        platform::FileSystem::SetAssetRoot(assets.Path());
        Audio::Init(Audio::Backend::Null);
        WriteWav("GameData/Sound/hit1.wav", 0.1f);
        WriteWav("GameData/Sound/button.wav", 0.3f);
        // Holds WAV bytes in spite of its extension; the tests use only its path and don't play
        // it.
        WriteWav("GameData/Sound/ambient/scene/city.mp3", 0.2f);
        WriteWav("GameData/Sound/ambient/scene/cave.wav", 0.5f);
        manager = std::make_unique<GameSoundManager>();
    }
    // The manager goes first, while the engine and the temporary root are still there. The root is
    // restored before the `assets` member is destroyed. If a test has already reset the manager,
    // the second reset does nothing.
    ~SoundTest() override {
        manager.reset();
        platform::FileSystem::SetAssetRoot(savedAssetRoot);
    }

    // A mono 16-bit PCM file of `seconds` of silence.
    void WriteWav(const std::string& relative, float seconds) {
        const uint32_t rate = 8000;
        // 0.1 s gives 800 samples, so 1600 data bytes. The tests' Tick steps depend on these
        // lengths.
        const uint32_t samples = static_cast<uint32_t>(seconds * rate);
        const uint32_t dataBytes = samples * 2;
        std::vector<uint8_t> bytes;
        // Copies exactly four characters without the terminator, which is why "fmt " needs its
        // trailing space.
        auto text = [&](const char* s) { bytes.insert(bytes.end(), s, s + 4); };
        // WAV numbers are little-endian, so the low byte goes first: 8000 (0x1F40) becomes 40 1F
        // 00 00.
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i))); };
        auto u16 = [&](uint16_t v) { bytes.push_back(uint8_t(v)); bytes.push_back(uint8_t(v >> 8)); };
        text("RIFF");
        // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of the format
        // chunk, 8 of the data header, then the samples. A 0.1 s clip gives 1636.
        u32(36 + dataBytes);
        text("WAVE");
        text("fmt ");
        u32(16);
        // Format 1 is uncompressed PCM; the next field is the channel count.
        u16(1);
        u16(1);
        u32(rate);
        // Bytes per second, then bytes per sample frame, then bits per sample. All three must
        // agree with 16-bit mono.
        u32(rate * 2);
        u16(2);
        u16(16);
        text("data");
        u32(dataBytes);
        bytes.resize(bytes.size() + dataBytes, 0);
        platform::FileSystem::MakeDirectories(platform::FileSystem::DirectoryOf(assets.Path() + relative));
        ASSERT_TRUE(testsupport::WriteBytes(assets.Path() + relative, bytes));
    }
    std::vector<Audio::Call> CallsOf(CallKind kind) {
        std::vector<Audio::Call> found;
        for (const Audio::Call& call : Audio::Calls()) {
            if (call.kind == kind) found.push_back(call);
        }
        return found;
    }

    // Declared first, so destroyed last, after the manager and the temporary directory.
    platform::TestHost host;
    testsupport::ScopedTempDir assets;
    std::string savedAssetRoot;
    std::unique_ptr<GameSoundManager> manager;
};

struct PathCase {
    const char* name;
    const char* path;
};

class SoundPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SoundPathTest, WavIsAddedOnlyWhenTheNameHoldsNoDot) {
    EXPECT_EQ(GameSoundManager::SoundPath(GetParam().name), GetParam().path);
}

// The last case has its dot in the directory part, and that alone is enough to keep ".wav" off.
INSTANTIATE_TEST_SUITE_P(Names, SoundPathTest,
                         ::testing::Values(PathCase{"hit1", "GameData/Sound/hit1.wav"},
                                           PathCase{"ambient/scene/cave", "GameData/Sound/ambient/scene/cave.wav"},
                                           PathCase{"ambient/scene/city.mp3", "GameData/Sound/ambient/scene/city.mp3"},
                                           PathCase{"v1.2/boom", "GameData/Sound/v1.2/boom"}));

TEST(SoundNames, LongNamesAreKeptWhole) {
    // No fixed-size buffer: a name far beyond 49 characters still makes its full path.
    const std::string name(300, 'x');
    EXPECT_EQ(GameSoundManager::SoundPath(name.c_str()), "GameData/Sound/" + name + ".wav");
}

// `soundOn` and `musicOn` set the two switches, while `music` picks the channel the sound plays
// on. `asked` goes to PlaySound and `played` is what the engine should receive.
struct VolumeCase {
    const char* label;
    bool soundOn;
    bool musicOn;
    float master;
    bool music;
    float asked;
    float played;
};

class SoundVolumeTest : public SoundTest, public ::testing::WithParamInterface<VolumeCase> {};

// A channel that is on contributes 0.75: "effect" gives 0.5 * 0.75 * 1 = 0.375, "halfMaster" 0.8 *
// 0.75 * 0.5 = 0.3. A channel that is off contributes 0.
TEST_P(SoundVolumeTest, PlayedVolumeIsAskedTimesChannelTimesMaster) {
    const VolumeCase c = GetParam();
    manager->SetSoundOn(c.soundOn);
    manager->SetMusicOn(c.musicOn);
    manager->masterVolume = c.master;
    Audio::ClearCalls();
    const int id = manager->PlaySound("hit1", c.asked, c.music);
    ASSERT_GE(id, 0);
    const std::vector<Audio::Call> plays = CallsOf(CallKind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, "GameData/Sound/hit1.wav");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, c.played);
    // Recorded even when silent, so that switching the channel on can raise it.
    ASSERT_EQ(manager->playing.size(), 1u);
    EXPECT_EQ(manager->playing[0]->audioId, id);
    // The record keeps the asked volume, not the product. After a start at 0 the product could not
    // be scaled back up.
    EXPECT_FLOAT_EQ(manager->playing[0]->volume, c.asked);
    EXPECT_EQ(manager->playing[0]->music, c.music);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, SoundVolumeTest,
    ::testing::Values(VolumeCase{"effect", true, true, 1.0f, false, 0.5f, 0.375f},
                      VolumeCase{"music", true, true, 1.0f, true, 1.0f, 0.75f},
                      VolumeCase{"soundOff", false, true, 1.0f, false, 1.0f, 0.0f},
                      VolumeCase{"musicOffEffectPlays", true, false, 1.0f, false, 1.0f, 0.75f},
                      VolumeCase{"musicOff", true, false, 1.0f, true, 1.0f, 0.0f},
                      VolumeCase{"halfMaster", true, true, 0.5f, false, 0.8f, 0.3f}),
    [](const ::testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.label); });

TEST_F(SoundTest, SwitchingAChannelChangesOnlyItsOwnPlayingSounds) {
    manager->SetSoundOn(false);
    const int effect = manager->PlaySound("hit1", 0.5f, false);
    const int music = manager->PlayLoopSound("ambient/scene/cave", 0.8f, true);
    EXPECT_FLOAT_EQ(Audio::Volume(effect), 0.0f);
    EXPECT_FLOAT_EQ(Audio::Volume(music), 0.6f);

    manager->SetSoundOn(true);
    EXPECT_TRUE(manager->soundOn);
    // Worked out again from the recorded 0.5: 0.5 * 0.75.
    EXPECT_FLOAT_EQ(Audio::Volume(effect), 0.375f);
    EXPECT_FLOAT_EQ(Audio::Volume(music), 0.6f);

    manager->SetMusicOn(false);
    EXPECT_FALSE(manager->musicOn);
    EXPECT_FLOAT_EQ(manager->musicVolume, 0.0f);
    EXPECT_FLOAT_EQ(Audio::Volume(music), 0.0f);
    EXPECT_FLOAT_EQ(Audio::Volume(effect), 0.375f);
}

TEST_F(SoundTest, FinishedSoundsRemoveOnlyTheirOwnRecordEvenOutOfOrder) {
    const int longer = manager->PlaySound("button", 1.0f, false);  // 0.3 s
    const int shorter = manager->PlaySound("hit1", 1.0f, false);   // 0.1 s
    ASSERT_EQ(manager->playing.size(), 2u);
    // A tick of no length shows that starting a clip does not itself report it finished.
    Audio::Tick(0.0f);
    EXPECT_EQ(manager->playing.size(), 2u);  // never finished inside Play

    // At 0.15 s the 0.1 s clip is over and the 0.3 s one has half its length left.
    Audio::Tick(0.15f);
    ASSERT_EQ(manager->playing.size(), 1u);
    EXPECT_EQ(manager->playing[0]->audioId, longer);
    EXPECT_FALSE(Audio::IsPlaying(shorter));

    // Started later, ended earlier: the older record stays.
    const int again = manager->PlaySound("hit1", 1.0f, false);
    ASSERT_EQ(manager->playing.size(), 2u);
    // The total is now 0.27 s: the second short clip has ended, and the long one has 0.03 s to go.
    Audio::Tick(0.12f);
    ASSERT_EQ(manager->playing.size(), 1u);
    EXPECT_EQ(manager->playing[0]->audioId, longer);
    EXPECT_FALSE(Audio::IsPlaying(again));
    Audio::Tick(0.2f);
    EXPECT_TRUE(manager->playing.empty());
}

TEST_F(SoundTest, LoopsStayUntilStoppedAndStopAlwaysReachesTheEngine) {
    const int loop = manager->PlayLoopSound("ambient/scene/cave", 1.0f, true);
    ASSERT_GE(loop, 0);
    EXPECT_TRUE(CallsOf(CallKind::Play).back().loop);
    // Ten times the clip's 0.5 s length, so a sound that did not loop would have lost its record.
    Audio::Tick(5.0f);
    ASSERT_EQ(manager->playing.size(), 1u);

    manager->StopSound(loop);
    EXPECT_TRUE(manager->playing.empty());
    EXPECT_FALSE(Audio::IsPlaying(loop));

    // No record has this id, yet the stop must still be passed on to the engine.
    manager->StopSound(12345);
    const std::vector<Audio::Call> stops = CallsOf(CallKind::Stop);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].id, loop);
    EXPECT_EQ(stops[1].id, 12345);

    // A stopped sound gets no finish callback later.
    const int effect = manager->PlaySound("hit1", 1.0f, false);
    manager->StopSound(effect);
    Audio::Tick(1.0f);
    EXPECT_TRUE(manager->playing.empty());
}

TEST_F(SoundTest, SoundsThatCannotPlayAreNotRecorded) {
    EXPECT_LT(manager->PlaySound("missing", 1.0f, false), 0);
    EXPECT_LT(manager->PlayLoopSound("missing", 1.0f, true), 0);
    EXPECT_TRUE(manager->playing.empty());
}

TEST_F(SoundTest, PreloadListNamesAreLoadedAndUncachedByPath) {
    // The carriage return must be stripped and the blank line skipped, leaving two names. The
    // temporary stream closes at the end of this statement, so the file is complete before it is
    // read.
    std::ofstream(assets.Path() + "GameData/Sound/preload.dat", std::ios::binary) << "hit1\r\n\nambient/scene/city.mp3\n";
    manager->LoadPreloadList();
    ASSERT_EQ(manager->preloadNames.size(), 2u);
    EXPECT_EQ(manager->preloadNames[1], "ambient/scene/city.mp3");
    EXPECT_EQ(manager->preloadIndex, 0);

    manager->LoadSound(manager->preloadNames[0].c_str());
    manager->RemoveSound("ambient/scene/city.mp3");
    ASSERT_EQ(CallsOf(CallKind::Preload).size(), 1u);
    EXPECT_EQ(CallsOf(CallKind::Preload)[0].path, "GameData/Sound/hit1.wav");
    ASSERT_EQ(CallsOf(CallKind::Uncache).size(), 1u);
    EXPECT_EQ(CallsOf(CallKind::Uncache)[0].path, "GameData/Sound/ambient/scene/city.mp3");
}

TEST_F(SoundTest, MissingPreloadListGivesNoNames) {
    manager->LoadPreloadList();
    EXPECT_TRUE(manager->preloadNames.empty());
}

TEST_F(SoundTest, DeletingTheManagerEndsTheEngineWithoutLateCallbacks) {
    manager->PlaySound("hit1", 1.0f, false);
    // No tick has run, so the clip is still playing when its manager goes.
    manager.reset();
    EXPECT_EQ(CallsOf(CallKind::End).size(), 1u);
    // A finish callback into the deleted manager would be a use after free.
    Audio::Tick(1.0f);
    EXPECT_EQ(Audio::PlayingCount(), 0u);
}

}  // namespace
