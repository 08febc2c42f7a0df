#!/usr/bin/env python3
"""Takes the offscreen screenshot of a first start, of the title menu and of every mode with two
builds of the game and says how far apart they are: the largest difference of a channel, and how
many channels differ.

    scripts/compare_screens.py BASE_GAME NEW_GAME [--frames 80,300] [--size 1280x720] [--keep DIR]

Each build runs with its own GameData (next to its binary) and a data folder of its own per run,
seeded, at a fixed frame rate, so that both draw the same frames. Exit status 1 when any pair is
more than --limit (default 1) of 255 apart in a channel, 2 when a run fails.
"""
import argparse
import os
import subprocess
import sys
import tempfile

RUNS = [
    ("first", []),  # a new player's first start: the tutorial
    ("title", ["--mode", "demo"]),  # the title menu over the demo fight
    ("tutorial", ["--mode", "tutorial"]),
    ("practice", ["--mode", "practice"]),
    ("meteor", ["--mode", "meteor"]),
    ("shooting", ["--mode", "shooting"]),
    ("waves6", ["--mode", "waves", "--map", "6"]),
    ("story9", ["--mode", "story", "--map", "9"]),
]


# The tests' PNG reader, so that both read a picture the same way.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "smoke"))
from check_png import decode  # noqa: E402


def read_png(path):
    width, height, channels, rows = decode(path)
    if channels not in (3, 4):
        raise ValueError(path + ": only 8-bit RGB or RGBA without interlacing")
    return width, height, channels, b"".join(bytes(row) for row in rows)


def shoot(game, args, frames, size, out):
    with tempfile.TemporaryDirectory() as data:
        command = [game, "--offscreen", "--seed", "7", "--fps", "60", "--frames", str(frames), "--size", size,
                   "--data", data, "--screenshot", out] + args
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                   GAME_ASSET_ROOT=os.path.dirname(os.path.abspath(game)))
        done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
        if done.returncode != 0:
            raise RuntimeError(" ".join(command) + ": status %d\n%s" % (done.returncode, done.stderr.decode()[-2000:]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("base")
    parser.add_argument("new")
    parser.add_argument("--frames", default="80,300")
    parser.add_argument("--size", default="1280x720")
    parser.add_argument("--limit", type=int, default=1)
    parser.add_argument("--keep", help="folder for the screenshots (a temporary one otherwise)")
    options = parser.parse_args()
    keep = options.keep or tempfile.mkdtemp(prefix="compare_screens_")
    os.makedirs(keep, exist_ok=True)
    worst = 0
    try:
        for name, args in RUNS:
            for frames in options.frames.split(","):
                shots = []
                for which, game in (("base", options.base), ("new", options.new)):
                    path = os.path.join(keep, "%s_%s_%s.png" % (name, frames, which))
                    shoot(game, args, int(frames), options.size, path)
                    shots.append(read_png(path))
                (w0, h0, c0, a), (w1, h1, c1, b) = shots
                if (w0, h0, c0) != (w1, h1, c1):
                    print("%-9s %5s frames: sizes differ" % (name, frames))
                    worst = 255
                    continue
                largest = 0
                differing = 0
                for x, y in zip(a, b):
                    if x != y:
                        differing += 1
                        largest = max(largest, abs(x - y))
                worst = max(worst, largest)
                print("%-9s %5s frames: largest difference %3d of 255, %6.3f %% of the channels differ" %
                      (name, frames, largest, 100.0 * differing / len(a)))
                sys.stdout.flush()
    except (RuntimeError, ValueError, OSError, subprocess.TimeoutExpired) as error:
        print(error)
        return 2
    print("screenshots in", keep)
    return 1 if worst > options.limit else 0


if __name__ == "__main__":
    sys.exit(main())
