#pragma once

#include <cstdio>
#include <string>

// A text log of what a LAN game sees, one line per event, for the runs that play a room
// from a script and compare what each phone saw afterwards:
//     FRAME SECONDS WHAT [FIELDS...]
// FRAME counts the mode's updates from 1, SECONDS is the wall clock (the same clock on every
// process of one machine), WHAT is one word: open (a host's room takes connections),
// unopened (it could not open, and why), joined, left, dropped, reconnect (a joiner closed a
// connection without a welcome), nodata (a welcomed joiner got no snapshot), capped (a joiner
// dropped records past what a room holds), start, pose, item, gameover, lobby. Closed (nothing written) unless a file was opened.
class LanEventLog {
public:
    // Opens (truncates) the run's log; false when the file cannot be written.
    static bool Open(std::string const& path);
    static void Close();
    static bool IsOpen();
    // One line; nothing while closed. frame is the caller's frame count.
    static void Write(long frame, char const* what, std::string const& fields = std::string());
    // A joiner samples every this many frames; the host every frame, so that the path a
    // joiner's sample is held against is the host's own and not a chord between samples some
    // world units apart.
    static constexpr long kPoseEvery = 6;
    static constexpr long kHostPoseEvery = 1;
};
