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
import struct
import subprocess
import sys
import tempfile
import zlib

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


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    at, idat = 8, b""
    width = height = channels = 0
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0 or colour not in (2, 6):
                raise ValueError(path + ": only 8-bit RGB or RGBA without interlacing")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, b"".join(rows)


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
