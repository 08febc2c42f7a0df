// The joiner's playback clock, driven frame by frame with scripted arrivals.

#include "net/replication/NetJitterBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes what playback did in one frame as a token: "A12" applied the snapshot whose chunks are
// 1 and 2, "I3" moved towards the snapshot whose chunk is 3, "." nothing; "+" while catching up.
class Recorder : public NetJitterBuffer::Player {
public:
    void ApplyChunk(char const* records) override { applied += records; }
    void ApplyMarker(char const*) override { ++markers; }
    void InterpolateChunk(char const* records, double clock, double next, double t) override
    {
        interpolated += records;
        EXPECT_LT(clock, next);
        EXPECT_LT(next, t);
    }
    std::string applied;
    std::string interpolated;
    int markers = 0;
};

std::unique_ptr<UDPData> Chunk(int snapshot)
{
    auto record = std::make_unique<UDPData>();
    record->type = Sync;
    record->ints = {0};
    record->text = std::to_string(snapshot);
    return record;
}

// Snapshot k carries the host's time k / 30 s, truncated to microseconds as the host writes it.
std::unique_ptr<UDPData> Marker(int snapshot)
{
    int64_t const micros = static_cast<int64_t>(snapshot) * 33333;
    auto record = std::make_unique<UDPData>();
    record->type = Sync;
    record->ints = {1, static_cast<int32_t>(micros / 1000000), static_cast<int32_t>(micros % 1000000)};
    return record;
}

// Arrivals of one frame, as space-separated words: "3" is snapshot 3 whole (its chunk, then
// its marker), "c3" its chunk alone, "m3" its marker alone, "2-25" snapshots 2 to 25.
void Arrive(NetJitterBuffer& buffer, std::string const& words)
{
    std::istringstream in(words);
    std::string word;
    while (in >> word) {
        if (word[0] == 'c') {
            buffer.Push(Chunk(std::stoi(word.substr(1))));
        } else if (word[0] == 'm') {
            buffer.Push(Marker(std::stoi(word.substr(1))));
        } else {
            size_t const dash = word.find('-');
            int const first = std::stoi(word.substr(0, dash));
            int const last = dash == std::string::npos ? first : std::stoi(word.substr(dash + 1));
            for (int k = first; k <= last; ++k) {
                buffer.Push(Chunk(k));
                buffer.Push(Marker(k));
            }
        }
    }
}

std::string Play(std::vector<std::string> const& frames, float frameFactor)
{
    NetJitterBuffer buffer;
    std::string log;
    for (std::string const& arrivals : frames) {
        Arrive(buffer, arrivals);
        Recorder recorder;
        buffer.Step(frameFactor, recorder);
        if (!log.empty())
            log += ' ';
        if (!recorder.applied.empty())
            log += "A" + recorder.applied;
        else if (!recorder.interpolated.empty())
            log += "I" + recorder.interpolated;
        else
            log += ".";
        if (buffer.catchingUp)
            log += "+";
    }
    return log;
}

TEST(JitterBuffer, ArrivalSchedulesPlayBackOnTheirClock)
{
    struct Case {
        char const* name;
        float frameFactor;
        std::vector<std::string> frames;
        char const* expected;
    };
    Case const cases[] = {
        // At 60 frames a second each snapshot is moved towards for one frame and applied on the
        // next; the first one is applied at once.
        {"in order", 1.0f, {"1", "", "2", "", "3", ""}, "A1 . I2 A2 I3 A3"},
        // At 120 frames a second the same stream takes four frames a snapshot.
        {"in order, 120 frames a second", 0.5f, {"1", "", "", "", "2", "", "", ""}, "A1 . . . I2 I2 I2 A2"},
        // Snapshot 3 arrives after 4: once 4 is shown, 3 is older than the replicas and goes
        // at once; 5 follows on time.
        {"late", 1.0f, {"1", "", "2", "", "4", "3", "5", "", "", ""}, "A1 . I2 A2 I4 I4 I4 A4 I5 A5"},
        // A second copy of snapshot 2 is dropped, not waited on.
        {"duplicated", 1.0f, {"1", "", "2", "2", "3", ""}, "A1 . I2 A2 I3 A3"},
        // Snapshot 2's marker is lost: its chunk goes with snapshot 3's.
        {"lost marker", 1.0f, {"1", "", "c2", "", "3", "", "", ""}, "A1 . . . I23 I23 I23 A23"},
        // A lag between the two bounds does not start catching up ...
        {"lag below catch-up", 1.0f, {"1", "2-4", "", "", "", "", ""}, "A1 I2 A2 I3 A3 I4 A4"},
        // ... a lag above the upper bound does, at double speed, until it is small again.
        {"catch up", 1.0f, {"1", "2-6", "", "", "", "", "", ""}, "A1 A2+ A3+ A4+ I5 A5 I6 A6"},
        // Behind by more than 0.35 s: only the newest snapshot is kept and applied at once.
        {"burst after a stall", 1.0f, {"1", "2-25", ""}, "A1 A25 ."},
        {"a second of snapshots at once", 1.0f, {"1-31", ""}, "A31 ."},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Play(c.frames, c.frameFactor), c.expected) << c.name;
}

TEST(JitterBuffer, CatchUpSpeedFollowsTheFramesPerSnapshot)
{
    struct Case {
        float frameFactor;
        double speed;
    };
    // Frames per snapshot period n, about half of them m: 2/1, 3/2, 4/2, 5/3.
    Case const cases[] = {{1.0f, 2.0}, {2.0f / 3.0f, 1.5}, {0.5f, 2.0}, {0.4f, 5.0 / 3.0}};
    for (Case const& c : cases)
        EXPECT_DOUBLE_EQ(NetJitterBuffer::CatchUpSpeed(c.frameFactor / 60.0), c.speed) << c.frameFactor;
}

TEST(JitterBuffer, ALagResetRestartsTheClockFromTheNewestSnapshot)
{
    NetJitterBuffer buffer;
    Recorder recorder;
    Arrive(buffer, "1");
    buffer.Step(1.0f, recorder);
    Arrive(buffer, "2-30 c31");  // a paused joiner, and the start of the next snapshot
    buffer.Step(1.0f, recorder);
    EXPECT_EQ(recorder.applied, "130");
    EXPECT_DOUBLE_EQ(buffer.playbackClock, NetJitterBuffer::MarkerTime(*Marker(30)));
    EXPECT_FALSE(buffer.catchingUp);
    ASSERT_EQ(buffer.pending.size(), 1u) << "the chunk after the newest marker stays";
    EXPECT_EQ(buffer.pending.front()->text, "31");
}

TEST(JitterBuffer, PendingStaysBoundedWhenMarkersNeverCome)
{
    NetJitterBuffer buffer;
    Recorder recorder;
    for (int i = 0; i < 2000; ++i) {
        buffer.Push(Chunk(i % 10));
        buffer.Step(1.0f, recorder);
    }
    EXPECT_EQ(buffer.pending.size(), NetJitterBuffer::kMaxPending);
    EXPECT_TRUE(recorder.applied.empty());
    // A marker at last applies what is left, the newest chunks (one more made room for it).
    buffer.Push(Marker(1));
    buffer.Step(1.0f, recorder);
    EXPECT_EQ(recorder.applied.size(), NetJitterBuffer::kMaxPending - 1);
    EXPECT_TRUE(buffer.pending.empty());
}

TEST(JitterBuffer, MalformedSyncRecordsAreRefused)
{
    struct Case {
        std::vector<int32_t> ints;
        char const* text;
    };
    Case const cases[] = {
        {{}, ""},                // no kind of record
        {{2}, ""},               // neither chunk nor marker
        {{1}, "0"},              // marker without its time
        {{1, 5}, "0"},           // marker without microseconds
        {{1, -1, 0}, "0"},       // time before the host started
        {{1, 0, 1000000}, "0"},  // microseconds out of range
        {{1, 0, -5}, "0"},
        {{1, 3, 0}, "0,x,2"},    // an id that is no number
        {{1, 3, 0}, "0,99999999999"},
    };
    for (Case const& c : cases) {
        NetJitterBuffer buffer;
        auto record = std::make_unique<UDPData>();
        record->type = Sync;
        record->ints = c.ints;
        record->text = c.text;
        EXPECT_FALSE(buffer.Push(std::move(record))) << c.text;
        EXPECT_TRUE(buffer.pending.empty());
    }
    NetJitterBuffer buffer;
    auto empty = Marker(1);  // an empty id list is a marker that lists nothing
    EXPECT_TRUE(buffer.Push(std::move(empty)));
}

}  // namespace
