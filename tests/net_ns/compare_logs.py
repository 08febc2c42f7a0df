#!/usr/bin/env python3
"""Compares the event logs of a host and a joiner of one LAN room.

  compare_logs.py HOST_LOG JOINER_LOG [KIND...]

Every pose (and item) the joiner logged must lie on the path the host logged for the same
object within the playback delay: at most WINDOW seconds earlier on the host (AHEAD later),
within TOLERANCE world units of the segment between two host samples. Prints the counts; exit 1 when fewer than
97 % of the joiner's samples follow, or too few could be compared."""
import bisect
import math
import sys

WINDOW = 0.45      # the playback runs behind the host by up to about a third of a second
# The host writes a sample after the frame's snapshot has left, and a slow frame (a sanitized
# build) writes it later still: a joiner may show a state before the host's line of it.
AHEAD = 0.15
TOLERANCE = 0.35   # world units


def read(path, kind):
    samples = {}
    with open(path) as log:
        for line in log:
            parts = line.split()
            if len(parts) < 3 or parts[2] != kind:
                continue
            t = float(parts[1])
            if kind == "pose":
                oid, x, y = int(parts[3]), float(parts[4]), float(parts[5])
            else:
                oid, x, y = int(parts[3]), float(parts[5]), float(parts[6])
            samples.setdefault(oid, []).append((t, x, y))
    return samples


def segment_distance(p, a, b):
    ax, ay = a
    bx, by = b
    px, py = p
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    u = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    return math.hypot(px - (ax + u * dx), py - (ay + u * dy))


def compare(host, joiner):
    compared = within = 0
    worst = 0.0
    for oid, points in joiner.items():
        path = host.get(oid)
        if not path or len(path) < 2:
            continue
        start = path[0][0] + 1.0
        times = [sample[0] for sample in path]
        for t, x, y in points:
            if t < start or t > path[-1][0]:
                continue
            best = None
            # The segments that end at or after t - WINDOW and begin at or before t + AHEAD.
            first = max(0, bisect.bisect_left(times, t - WINDOW) - 1)
            last = bisect.bisect_right(times, t + AHEAD)
            for (t0, x0, y0), (t1, x1, y1) in zip(path[first:last], path[first + 1:last + 1]):
                if t1 < t - WINDOW or t0 > t + AHEAD:
                    continue
                d = segment_distance((x, y), (x0, y0), (x1, y1))
                best = d if best is None else min(best, d)
            if best is None:
                continue
            compared += 1
            worst = max(worst, best)
            within += 1 if best <= TOLERANCE else 0
    return compared, within, worst


def main():
    kinds = sys.argv[3:] or ["pose"]
    status = 0
    for kind in kinds:
        compared, within, worst = compare(read(sys.argv[1], kind), read(sys.argv[2], kind))
        print(f"{kind}: {within} of {compared} joiner samples follow the host (worst {worst:.3f})")
        if compared < 20 or within < 0.97 * compared:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
