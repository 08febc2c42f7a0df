#!/bin/sh
# A seeded soak of one game mode: the real binary, offscreen, plays the recorded player
# (soak.input: walks, jumps, strikes, takes and uses weapons, drinks, accepts a revive) and
# records what it played; it must end cleanly, with no save problem told. The data folder
# starts from a save of a player with coins, gems and a stock of swords and kunais in the
# weapon bag (soak_save.txt), so that the weapon buttons arm the fighter; that progress must
# still be in the save after the run, and a second short run on the same folder must read the
# save back without a complaint. A run longer than the recording plays it again and again.
# usage: run_soak.sh BINARY OUTDIR MODE [FRAMES [GAME OPTIONS...]]
# SOAK_EXPECT lists what the run must also have done, told by the saved counts: "cut" (the
# sword count went down: the blade struck home), "revive" (gems went down: the fighter fell and
# the paid revive was taken, the only spending of gems in a fight).
set -eu
binary=$1
outdir=$2
mode=$3
frames=${4:-400}
shift $(( $# < 4 ? $# : 4 ))
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$outdir"
work=$(mktemp -d "${TMPDIR:-/tmp}/tamberk_soak_XXXXXX")
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir "$data"
err="$outdir/$mode.err"
size=${SOAK_SIZE:-480x270}
# The recording spans this many frames before it starts again.
period=540

fail() {
  echo "soak $mode: $1"
  [ -f "$err" ] && tail -n 30 "$err"
  exit 1
}

# The saved counts of the fixture, as "key:value" lines.
saved() { python3 "$here/save_text.py" unscramble "$data/setting.dat"; }
count_of() { saved | awk -F: -v key="$1" '$1 == key { print $2 }'; }
weapon_count() {
  saved | awk -F: -v type="$1" '$1 == "_weapons" { n = split($2, v, ","); for (i = 1; i < n; i += 2) if (v[i] == type) print v[i + 1] }'
}
python3 "$here/save_text.py" scramble "$here/soak_save.txt" "$data/setting.dat"
coins_before=$(count_of _coin)
gems_before=$(count_of _gem)
swords_before=$(weapon_count 2)

# The recording, played as many times as the run needs, one period after the other.
awk -v last="$frames" -v period="$period" '
  $1 == "size" { print; next }
  $1 ~ /^[0-9]+$/ { line[n++] = $0 }
  END { for (r = 0; r * period <= last; r++) for (i = 0; i < n; i++) { split(line[i], f, " ")
          if (f[1] + r * period <= last) print f[1] + r * period, f[2], f[3], f[4], f[5] } }' \
  "$here/soak.input" >"$work/soak.input"

# A small surface keeps the sanitized run short; the recording is scaled to it.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$binary" --offscreen --fps 60 --frames "$frames" --seed 7 --size "$size" --data "$data" \
  --mode "$mode" --input "$work/soak.input" --record "$outdir/$mode.recorded" "$@" 2>"$err" \
  || fail "the run failed with status $?"
if grep -E "the save file|cannot save" "$err" >/dev/null; then fail "a save problem was told"; fi
[ -s "$data/setting.dat" ] || fail "the save is gone"
# Coins are only ever earned in a fight: fewer means the seeded progress was lost.
coins_after=$(count_of _coin)
[ -n "$coins_after" ] && [ "$coins_after" -ge "$coins_before" ] \
  || fail "the save holds ${coins_after:-no} coins, the run started with $coins_before"
case " ${SOAK_EXPECT:-} " in
  *" cut "*)
    swords_after=$(weapon_count 2)
    [ -n "$swords_after" ] && [ "$swords_after" -lt "$swords_before" ] \
      || fail "the sword was never spent: ${swords_after:-no} of $swords_before left" ;;
esac
case " ${SOAK_EXPECT:-} " in
  *" revive "*)
    gems_after=$(count_of _gem)
    [ -n "$gems_after" ] && [ "$gems_after" -lt "$gems_before" ] \
      || fail "no revive was paid: ${gems_after:-no} gems of $gems_before left" ;;
esac
# The touches recorded are the touches of the recording up to the last frame, frame for frame,
# with the positions scaled from its 1280x720 to the run's surface.
scale=$(echo "$size" | awk -Fx '{ print $1 / 1280 }')
awk -v last="$frames" -v scale="$scale" '$1 ~ /^[0-9]+$/ && $1 <= last { printf "%s %s %s %.1f %.1f\n", $1, $2, $3, $4 * scale, $5 * scale }' \
  "$work/soak.input" >"$outdir/$mode.expected"
grep -E '^[0-9]+ ' "$outdir/$mode.recorded" >"$outdir/$mode.played" || true
played=$(wc -l <"$outdir/$mode.played")
[ "$played" -gt 0 ] || fail "no touch was played"
diff "$outdir/$mode.expected" "$outdir/$mode.played" >/dev/null || fail "the touches played differ from the recording"

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$binary" --offscreen --fps 60 --frames 30 --seed 7 --size "$size" --data "$data" 2>"$err" \
  || fail "the run that reads the save back failed with status $?"
if grep -E "the save file|cannot save" "$err" >/dev/null; then fail "the save did not read back cleanly"; fi
echo "soak $mode: $played touches played over $frames frames, $coins_after coins, $(count_of _gem) gems and $(weapon_count 2) swords saved, save read back"
