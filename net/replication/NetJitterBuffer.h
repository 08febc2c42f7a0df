#pragma once

#include "net/transport/UDPData.h"

#include <cstddef>
#include <deque>
#include <memory>

// The joiner's playback of the host's snapshots. Snapshot records (chunks, then a marker with
// the host's clock) wait here and are played back on a clock of the joiner's own that runs a
// little behind the host's: a snapshot is applied when its time comes, and in the frames
// before that the replicas move towards it. When playback falls behind it runs faster until
// it has caught up; when it falls too far behind it drops all but the newest snapshot.
//
// The clock advances by the frame factor given to each Step, so a test can drive it frame by
// frame. Game thread only.
class NetJitterBuffer {
public:
    // What playback does to the replicas. Each text lives only for the call.
    class Player {
    public:
        virtual ~Player() = default;
        // A chunk of the snapshot being applied: its object records joined by line feeds.
        virtual void ApplyChunk(char const* records) = 0;
        // The marker of the snapshot being applied: the ids of every object still listed.
        virtual void ApplyMarker(char const* ids) = 0;
        // A chunk of the next snapshot, to move towards: this frame goes from clock to next
        // of the way to the snapshot's time t.
        virtual void InterpolateChunk(char const* records, double clock, double next, double t) = 0;
    };

    // Behind the newest snapshot by more than this (seconds) drops all but that one.
    static constexpr double kResetLag = 0.35;
    // Catching up starts above the first and stops at or below the second.
    static constexpr double kCatchUpStart = 0.11666667;
    static constexpr double kCatchUpStop = 0.050000004;
    // Records kept waiting at most; beyond, the oldest go. With markers lost the chunks would
    // otherwise pile up for as long as the game lasts.
    static constexpr size_t kMaxPending = 512;

    // Takes one received Sync record: a chunk (ints [0]) or a marker (ints [1, s, µs] and
    // a list of decimal ids). False, and the record dropped, for anything else, so that a
    // malformed marker can neither stall playback nor remove replicas.
    bool Push(std::unique_ptr<UDPData> record);
    // One frame: adjusts the speed, then applies at most one snapshot or interpolates towards
    // the first complete one.
    void Step(float frameFactor, Player& player);

    // The time of a marker in seconds.
    static double MarkerTime(UDPData const& marker);
    // The playback speed while catching up for a frame step dt: frames per snapshot period
    // over about half as many.
    static double CatchUpSpeed(double dt);

    // Waiting records in arrival order.
    std::deque<std::unique_ptr<UDPData>> pending;
    bool catchingUp = false;
    // Seconds on the host's clock up to which the replicas are shown; 0 before playback starts
    // and after a lag reset.
    double playbackClock = 0.0;
    // Records dropped: by the cap, as stale snapshots, by lag resets.
    size_t dropped = 0;

private:
    static bool IsMarker(UDPData const& record) { return record.ints[0] == 1; }
    // Removes the records at positions 0 to last from the front.
    void DropFront(size_t last);
};
