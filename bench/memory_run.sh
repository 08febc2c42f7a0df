#!/bin/sh
# Runs the game offscreen for FRAMES frames (12000 by default) at a fixed 60 fps and prints the
# peak resident memory of the run, against the 200 MB (200,000,000 bytes, decimal) it should stay
# under.
# With "played" the run is a waves fight on map 6 at 320x180 in which the soak tests' player
# (tests/smoke/soak.input) plays its touches again every 570 frames, so the line is that of a
# fight in full swing; resident size is printed every 10 s as well.
# --size WxH sets the surface (the played run's is 320x180 otherwise, the other's the game's
# 1280x720).
# With --short it plays 120 frames of the played run: a check that the run still works, whose
# peak is still held to the limit.
# usage: bench/memory_run.sh [--short] [--size WxH] BINARY [FRAMES] [played]
set -eu
usage="usage: $0 [--short] [--size WxH] BINARY [FRAMES] [played]"
short=
size=
while [ $# -gt 0 ]; do
  case $1 in
    --short) short=1; shift ;;
    --size)
      case ${2:-} in
        [1-9]*x[1-9]*) size=$2; shift 2 ;;
        *) echo "$0: --size takes WIDTHxHEIGHT, not '${2:-}'" >&2; exit 2 ;;
      esac ;;
    -h|--help) echo "$usage"; exit 0 ;;
    -*) echo "$0: unknown option '$1'" >&2; echo "$usage" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 1 ] || [ $# -gt 3 ]; then echo "$usage" >&2; exit 2; fi
binary=$1
frames=${2:-12000}
played=${3:-}
if [ -n "$short" ]; then frames=120; played=played; fi
case $frames in
  ''|*[!0-9]*) echo "$0: FRAMES is a number of frames, not '$frames'" >&2; exit 2 ;;
esac
if [ -n "$played" ] && [ "$played" != played ]; then
  echo "$0: unknown run kind '$played': only 'played'" >&2; exit 2
fi
[ -x "$binary" ] || { echo "$0: '$binary' is not an executable game" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d "${TMPDIR:-/tmp}/tamberk_memory_XXXXXX")
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy python3 - "$binary" "$frames" "$data" "$played" \
  "$here/../tests/smoke/soak.input" "$size" <<'PY'
import resource, subprocess, sys, time
binary, frames, data, played, player, size = sys.argv[1:7]
args = [binary, "--offscreen", "--fps", "60", "--frames", frames, "--seed", "7", "--data", data]
if size:
    args += ["--size", size]
if played == "played":
    touches = []
    for line in open(player):
        parts = line.split()
        if parts and not line.startswith("#") and parts[0] != "size":
            touches.append(parts)
    period = 570  # a little past the recording's last touch
    with open(f"{data}/played.input", "w") as out:
        out.write("size 1280 720\n")
        for start in range(0, int(frames), period):
            for frame, kind, finger, x, y in touches:
                out.write(f"{int(frame) + start} {kind} {finger} {x} {y}\n")
    if not size:
        args += ["--size", "320x180"]
    args += ["--mode", "waves", "--map", "6", "--input", f"{data}/played.input"]
elif played:
    sys.exit(f"unknown run kind {played!r}: only 'played'")


def resident_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


start = time.monotonic()
game = subprocess.Popen(args)
next_line = start + 10
while game.poll() is None:
    time.sleep(0.5)
    now = time.monotonic()
    if played and now >= next_line:
        mb = resident_mb(game.pid)
        if mb is not None:
            print(f"{now - start:6.0f} s: {mb:.1f} MiB", flush=True)
        next_line += 10
status = game.wait()
seconds = time.monotonic() - start
# The kernel counts kB of 1024 bytes; the limit is in decimal megabytes.
peak_bytes = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024
print(f"frames {frames}: peak {peak_bytes / 1e6:.1f} MB ({peak_bytes / 1048576:.1f} MiB; "
      f"limit 200 MB = 200,000,000 bytes), {seconds:.1f} s, "
      f"{int(frames) / seconds:.0f} frames/s, exit status {status}")
sys.exit(1 if status != 0 or peak_bytes > 200_000_000 else 0)
PY
