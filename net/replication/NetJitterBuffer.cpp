#include "net/replication/NetJitterBuffer.h"

#include "app/ui/GameUtility.h"
#include "net/transport/NetNumber.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Every id field of a marker is a valid int (empty fields are allowed and mean nothing).
bool ValidIds(std::string const& text)
{
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    for (char* field : GameUtility::SplitString(copy.data(), ',', -1)) {
        int32_t id = 0;
        if (field[0] != '\0' && !NetNumber::ParseInt(field, id))
            return false;
    }
    return true;
}

}  // namespace

bool NetJitterBuffer::Push(std::unique_ptr<UDPData> record)
{
    if (record == nullptr || record->ints.empty())
        return false;
    if (record->ints[0] == 1) {
        if (record->ints.size() < 3 || record->ints[1] < 0 || record->ints[2] < 0 || record->ints[2] > 999999 ||
            !ValidIds(record->text))
            return false;
    } else if (record->ints[0] != 0) {
        return false;
    }
    if (pending.size() >= kMaxPending) {
        pending.pop_front();
        ++dropped;
    }
    pending.push_back(std::move(record));
    return true;
}

double NetJitterBuffer::MarkerTime(UDPData const& marker)
{
    return marker.ints[1] + marker.ints[2] / 1000000.0;
}

double NetJitterBuffer::CatchUpSpeed(double dt)
{
    double const n = std::max(std::round(0.033333335 / dt), 2.0);
    double m = std::round(n * 0.5 + 0.001);
    if (m >= n)
        m = n - 1.0;
    return n / m;
}

void NetJitterBuffer::DropFront(size_t last)
{
    for (size_t i = 0; i <= last && !pending.empty(); ++i) {
        pending.pop_front();
        ++dropped;
    }
}

void NetJitterBuffer::Step(float frameFactor, Player& player)
{
    double const dt = (std::isfinite(frameFactor) && frameFactor > 0.0f ? frameFactor : 1.0f) / 60.0;

    // Speed: how far the newest snapshot is ahead of where this frame would end.
    double newest = 0.0;
    size_t lastMarker = pending.size();
    size_t secondLastMarker = pending.size();
    for (size_t i = pending.size(); i-- > 0;) {
        if (!IsMarker(*pending[i]))
            continue;
        if (lastMarker == pending.size()) {
            lastMarker = i;
            newest = MarkerTime(*pending[i]);
        } else {
            secondLastMarker = i;
            break;
        }
    }
    double const lag = newest - (playbackClock + dt);
    double speed = 1.0;
    if (lag > kResetLag) {
        catchingUp = false;
        playbackClock = 0.0;
        if (secondLastMarker != pending.size())
            DropFront(secondLastMarker);
    } else {
        if (lag > kCatchUpStart)
            catchingUp = true;
        else if (lag <= kCatchUpStop)
            catchingUp = false;
        if (catchingUp)
            speed = CatchUpSpeed(dt);
    }

    // Playback of the first complete snapshot. One whose time is not ahead of what is shown
    // (a late datagram, a duplicate) is older than the replicas already are: it goes at once
    // rather than block the newer snapshots behind it until the lag reset.
    for (;;) {
        size_t k = 0;
        while (k < pending.size() && !IsMarker(*pending[k]))
            ++k;
        if (k == pending.size())
            return;
        double const t = MarkerTime(*pending[k]);
        if (playbackClock != 0.0 && t <= playbackClock) {
            DropFront(k);
            continue;
        }
        double const next = playbackClock + dt * speed;
        if (playbackClock == 0.0 || next + dt * 0.5 > t) {
            for (size_t i = 0; i <= k; ++i) {
                std::unique_ptr<UDPData> record = std::move(pending.front());
                pending.pop_front();
                if (IsMarker(*record)) {
                    player.ApplyMarker(record->text.c_str());
                    playbackClock = t;
                } else {
                    player.ApplyChunk(record->text.c_str());
                }
            }
            return;
        }
        // next < t here: the frame ends before the snapshot's time.
        for (size_t i = 0; i < k; ++i)
            player.InterpolateChunk(pending[i]->text.c_str(), playbackClock, next, t);
        playbackClock = next;
        return;
    }
}
