#!/bin/sh
# A short seeded soak of one game mode: the real binary, offscreen, plays the recorded player
# (soak.input: walks, jumps, strikes, takes and uses weapons, drinks, accepts a revive) and
# records what it played; it must end cleanly, with the save written and no save problem told.
# A second short run on the same data folder must read that save back without a complaint.
# usage: run_soak.sh BINARY OUTDIR MODE [FRAMES [GAME OPTIONS...]]
set -eu
binary=$1
outdir=$2
mode=$3
frames=${4:-400}
shift $(( $# < 4 ? $# : 4 ))
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$outdir"
data=$(mktemp -d "${TMPDIR:-/tmp}/tamberk_soak_XXXXXX")
trap 'rm -rf "$data"' EXIT
err="$outdir/$mode.err"

fail() {
  echo "soak $mode: $1"
  [ -f "$err" ] && tail -n 30 "$err"
  exit 1
}

# A small surface keeps the sanitized run short; the recording is scaled to it.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$binary" --offscreen --fps 60 --frames "$frames" --seed 7 --size 480x270 --data "$data" \
  --mode "$mode" --input "$here/soak.input" --record "$outdir/$mode.recorded" "$@" 2>"$err" \
  || fail "the run failed with status $?"
if grep -E "the save file|cannot save" "$err" >/dev/null; then fail "a save problem was told"; fi
[ -s "$data/setting.dat" ] || fail "no save was written"
# The touches recorded are the touches of the recording up to the last frame, frame for frame,
# with the positions scaled from its 1280x720 to the run's 480x270.
awk -v last="$frames" '$1 ~ /^[0-9]+$/ && $1 <= last { printf "%s %s %s %.1f %.1f\n", $1, $2, $3, $4 * 0.375, $5 * 0.375 }' \
  "$here/soak.input" >"$outdir/$mode.expected"
grep -E '^[0-9]+ ' "$outdir/$mode.recorded" >"$outdir/$mode.played" || true
played=$(wc -l <"$outdir/$mode.played")
[ "$played" -gt 0 ] || fail "no touch was played"
diff "$outdir/$mode.expected" "$outdir/$mode.played" >/dev/null || fail "the touches played differ from the recording"

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$binary" --offscreen --fps 60 --frames 30 --seed 7 --size 480x270 --data "$data" 2>"$err" \
  || fail "the run that reads the save back failed with status $?"
if grep -E "the save file|cannot save" "$err" >/dev/null; then fail "the save did not read back cleanly"; fi
echo "soak $mode: $played touches played over $frames frames, save read back"
