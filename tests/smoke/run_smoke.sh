#!/bin/sh
# Runs the game binary offscreen for FRAMES frames (300 by default) and checks that its last
# frame, saved as a screenshot, is not blank.
# usage: run_smoke.sh BINARY OUTDIR [FRAMES [SEED [GAME OPTIONS...]]]
# SMOKE_SIZE=WxH runs on a surface of that size (1280x720 by default).
set -eu
binary=$1
outdir=$2
frames=${3:-300}
seed=${4:-1}
size=${SMOKE_SIZE:-1280x720}
shift $(( $# < 4 ? $# : 4 ))
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$outdir"
data=$(mktemp -d "${TMPDIR:-/tmp}/tamberk_smoke_XXXXXX")
trap 'rm -rf "$data"' EXIT
rm -f "$outdir/shot.png"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$binary" --offscreen --fps 60 --frames "$frames" --seed "$seed" --data "$data" --size "$size" \
  --screenshot "$outdir/shot.png" "$@"
if [ ! -f "$outdir/shot.png" ]; then
  echo "no screenshot written"
  exit 1
fi
python3 "$here/check_png.py" "$outdir/shot.png" "${size%x*}" "${size#*x}"
