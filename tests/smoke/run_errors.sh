#!/bin/sh
# Runs the game binary with bad option values and with a screenshot path that cannot be written,
# and checks that each run fails with a message naming what was wrong.
# usage: run_errors.sh BINARY
set -u
binary=$1
data=$(mktemp -d "${TMPDIR:-/tmp}/tamberk_errors_XXXXXX")
trap 'rm -rf "$data"' EXIT
failures=0

# expect STATUS TEXT ARGS...: the run exits with STATUS and its stderr contains TEXT.
expect() {
  want_status=$1
  want_text=$2
  shift 2
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$binary" "$@" 2>"$data/err" >/dev/null
  status=$?
  if [ "$status" -ne "$want_status" ] || ! grep -qF -- "$want_text" "$data/err"; then
    echo "FAIL: $* -> status $status (want $want_status), stderr:"
    cat "$data/err"
    echo "  (want it to contain: $want_text)"
    failures=$((failures + 1))
  fi
}

expect 2 "--size: WIDTHxHEIGHT, each a whole number from 1 to 16384" --size 0x720
expect 2 "--size: WIDTHxHEIGHT" --size 1280
expect 2 "--size: WIDTHxHEIGHT" --size 20000x720
expect 2 "--fps: a whole number from 1 to 1000" --fps 0
expect 2 "--fps: a whole number from 1 to 1000" --fps 60x
expect 2 "--frames: a whole number from 1 to 1000000000" --frames -5
expect 2 "--frames: a whole number from 1 to 1000000000" --frames
expect 2 "--seed: a whole number from 0 to 4294967295" --seed 4294967296
expect 2 "unknown option --sise" --sise 10x10
# A plain file where the screenshot's folder should be: the folder cannot be made.
: >"$data/blocker"
expect 1 "cannot write the screenshot $data/blocker/shot.png" --offscreen --fps 60 --frames 2 \
  --data "$data" --screenshot "$data/blocker/shot.png"

[ "$failures" -eq 0 ] || exit 1
echo "every bad run was refused"
