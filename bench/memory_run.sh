#!/bin/sh
# Runs the game offscreen for FRAMES frames (12000 by default) at a fixed 60 fps and prints the
# peak resident memory of the run, against the 200 MB it should stay under.
# usage: bench/memory_run.sh BINARY [FRAMES]
set -eu
binary=$1
frames=${2:-12000}
data=$(mktemp -d "${TMPDIR:-/tmp}/tamberk_memory_XXXXXX")
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy python3 - "$binary" "$frames" "$data" <<'PY'
import resource, subprocess, sys, time
binary, frames, data = sys.argv[1], sys.argv[2], sys.argv[3]
start = time.monotonic()
status = subprocess.call([binary, "--offscreen", "--fps", "60", "--frames", frames, "--seed", "7",
                          "--data", data])
seconds = time.monotonic() - start
peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024.0
print(f"frames {frames}: peak {peak_mb:.0f} MB (limit 200 MB), {seconds:.1f} s, "
      f"{int(frames) / seconds:.0f} frames/s, exit status {status}")
sys.exit(1 if status != 0 or peak_mb > 200 else 0)
PY
