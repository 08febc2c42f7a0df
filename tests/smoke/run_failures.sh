#!/bin/bash
# Runs the game binary with folders and options it cannot use, and checks that each run stops
# with a message naming the file and the reason, and the expected exit code; and that what
# the run can live with (a second game on the folder, a damaged picture) is told once.
# Bad option values and a screenshot that cannot be written are refused the same way.
# usage: run_failures.sh BINARY ASSET_ROOT
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
assets=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tamberk_failures_XXXXXX")
first=""
cleanup() {
  if [ -n "$first" ]; then kill "$first" 2>/dev/null; wait "$first" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
failed=0

# expect NAME CODE FRAGMENT [env VAR=VALUE...] -- ARGS...
expect() {
  local name=$1 code=$2 fragment=$3
  shift 3
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  env "${envs[@]}" "$binary" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$code" ] || ! grep -qF -- "$fragment" "$work/err"; then
    echo "FAIL $name: exit $got (want $code), stderr:"
    sed 's/^/    /' "$work/err" | head -20
    echo "    (wanted: $fragment)"
    failed=1
  else
    echo "ok   $name"
  fi
}

touch "$work/a_file"
mkdir -p "$work/empty_root" "$work/no_list/GameData/Graphic"
run=(--offscreen --fps 60 --frames 3)

expect "data folder is a file" 1 "cannot use the data folder $work/a_file: it is a file" \
  GAME_ASSET_ROOT="$assets" -- "${run[@]}" --data "$work/a_file"
expect "data folder under a file" 1 "cannot use the data folder $work/a_file/sub: Not a directory" \
  GAME_ASSET_ROOT="$assets" -- "${run[@]}" --data "$work/a_file/sub"
expect "data folder from the environment under a file" 1 "cannot use the data folder $work/a_file/env" \
  GAME_ASSET_ROOT="$assets" TAMBERK_DATA_DIR="$work/a_file/env" -- "${run[@]}"
expect "no game data" 1 "the game data folder $work/empty_root/GameData is missing" \
  GAME_ASSET_ROOT="$work/empty_root" -- "${run[@]}" --data "$work/d1"
expect "no image list" 1 "the image list $work/no_list/GameData/Graphic/image_data.dat is missing" \
  GAME_ASSET_ROOT="$work/no_list" -- "${run[@]}" --data "$work/d2"
mkdir -p "$work/bad_list/GameData/Graphic"
printf 'no_such_picture 4 4\n\x01\x02garbage\n' >"$work/bad_list/GameData/Graphic/image_data.dat"
expect "image list naming nothing" 1 "the image list $work/bad_list/GameData/Graphic/image_data.dat names no picture" \
  GAME_ASSET_ROOT="$work/bad_list" -- "${run[@]}" --data "$work/d4"
expect "missing option value" 2 "bad value \"\" for --data" -- --data
# Option values out of their range are refused naming the option and the range.
while IFS='|' read -r code fragment args; do
  read -r -a words <<<"$args"
  expect "option $args" "$code" "$fragment" -- "${words[@]}"
done <<'TABLE'
2|--size: WIDTHxHEIGHT, each a whole number from 1 to 16384|--size 0x720
2|--size: WIDTHxHEIGHT|--size 1280
2|--size: WIDTHxHEIGHT|--size 20000x720
2|--fps: a whole number from 1 to 1000|--fps 0
2|--fps: a whole number from 1 to 1000|--fps 60x
2|--frames: a whole number from 1 to 1000000000|--frames -5
2|--frames: a whole number from 1 to 1000000000|--frames
2|--seed: a whole number from 0 to 4294967295|--seed 4294967296
2|unknown option --sise|--sise 10x10
2|--mode: one of demo, practice, tutorial, waves, story, shooting, meteor|--mode wave
2|--mode: one of|--mode
2|--map: a whole number from 0 to 11|--map 12
2|--map: a whole number from 0 to 11|--map -1
2|--stage: a whole number from 1 to 5|--stage 0
2|--lan-host: versus|--lan-host coop
2|--lan-levels: two whole numbers from 1 to 50|--lan-levels 0,5
2|--lan-levels: two whole numbers from 1 to 50|--lan-levels 7
2|--lan-start: a whole number of joiners from 1 to 8|--lan-start 9
2|--lan-join: a numeric private IPv4 address|--lan-join 8.8.8.8
2|--lan-join: a numeric private IPv4 address|--lan-join host.example
2|--lan-join: a room to host or to join, not both|--lan-host versus --lan-join
2|--event-log: a file that can be written|--event-log /nonexistent-folder/x.log
2|--lan-start sets up a room this game hosts: give it with --lan-host|--lan-start 1
2|--lan-levels sets up a room this game hosts: give it with --lan-host|--lan-join --lan-levels 5,5
2|--stage chooses a stage of the story: give it with --mode story|--stage 2
2|--stage chooses a stage of the story: give it with --mode story|--mode waves --stage 2 --map 6
TABLE
# A plain file where the screenshot's folder should be: the folder cannot be made.
expect "unwritable screenshot" 1 "cannot write the screenshot $work/a_file/shot.png" \
  GAME_ASSET_ROOT="$assets" -- "${run[@]}" --data "$work/d5" --screenshot "$work/a_file/shot.png"

# Recordings that cannot be played are refused before the game starts, naming the line; one
# that cannot be written stops the run.
printf '10 down 0 5 5\n9 up 0 5 5\n' >"$work/backwards.input"
printf 'size 1280 720\n10 press 0 5 5\n' >"$work/unknown.input"
printf '10 down 3 5 5\n' >"$work/finger.input"
expect "recording out of order" 2 "--input: line 2: frame 9 comes after frame 10" -- --input "$work/backwards.input"
expect "recording with an unknown touch" 2 "--input: line 2: \"press\" is not down, move or up" \
  -- --input "$work/unknown.input"
expect "recording with a fourth finger" 2 "--input: line 1: the finger is 0, 1 or 2" -- --input "$work/finger.input"
expect "missing recording" 2 "--input: cannot read $work/none.input" -- --input "$work/none.input"
expect "unwritable recording" 1 "cannot write the recording $work/a_file/rec.txt" \
  GAME_ASSET_ROOT="$assets" -- "${run[@]}" --data "$work/d6" --record "$work/a_file/rec.txt"

# A relative data folder is the working directory's, for reading as for writing: the second run
# finds the first one's save where it was written and has nothing to complain about.
mkdir -p "$work/cwd"
for pass in 1 2; do
  (cd "$work/cwd" && GAME_ASSET_ROOT="$assets" "$binary" --offscreen --fps 60 --frames 200 --data rel \
    >/dev/null 2>"$work/err_rel_$pass")
done
if [ ! -s "$work/cwd/rel/setting.dat" ] || [ ! -s "$work/cwd/rel/setting.dat.bak" ] || \
   grep -q "the save file" "$work/err_rel_2"; then
  echo "FAIL relative data folder: the save was not found where it was written"
  ls -la "$work/cwd/rel" 2>&1 | sed 's/^/    /'
  failed=1
else
  echo "ok   relative data folder"
fi

# A second game on one data folder is told so and still runs.
GAME_ASSET_ROOT="$assets" "$binary" --offscreen --fps 60 --frames 100000 --data "$work/shared" \
  >/dev/null 2>&1 &
first=$!
# The file is made a moment before it is locked: the lock itself (in /proc/locks, looked at
# without taking it) is what the second game meets.
lock_held() {
  local inode
  inode=$(stat -c %i "$work/shared/.running.lock" 2>/dev/null) || return 1
  awk -v inode="$inode" '$2 == "FLOCK" { n = split($6, id, ":"); if (id[n] == inode) found = 1 } END { exit found ? 0 : 1 }' /proc/locks
}
for _ in $(seq 600); do lock_held && break; kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
if ! lock_held; then
  echo "FAIL second game on the folder: the first game never held the folder's lock"
  failed=1
fi
expect "second game on the folder" 0 "another game is running on the data folder $work/shared/" \
  GAME_ASSET_ROOT="$assets" -- "${run[@]}" --data "$work/shared/"
kill "$first" 2>/dev/null
wait "$first" 2>/dev/null
first=""

# A damaged picture of the preload list is named once, and the run goes on. It is drawn from
# its atlas page, so that page is damaged too: named once as well, its pictures then come from
# their own files.
mkdir -p "$work/damaged_root"
cp -r "$assets/GameData" "$work/damaged_root/"
picture=$(head -n 1 "$work/damaged_root/GameData/Graphic/preload.dat")
picture_file="$work/damaged_root/GameData/Graphic/$picture.png"
head -c 60 "$assets/GameData/Graphic/$picture.png" >"$picture_file"
page=$(awk -v p="$picture" '$1 == p { print $2; exit }' "$work/damaged_root/GameData/Graphic/atlas_index.dat")
if [ -n "$page" ]; then
  head -c 60 "$assets/GameData/Graphic/$page.png" >"$work/damaged_root/GameData/Graphic/$page.png"
fi
expect "damaged picture" 0 "the picture GameData/Graphic/$picture.png cannot be used: it is not a whole PNG file" \
  GAME_ASSET_ROOT="$work/damaged_root" -- --offscreen --fps 60 --frames 120 --data "$work/d3"
count=$(grep -cF "$picture.png" "$work/err")
if [ "$count" -ne 1 ]; then
  echo "FAIL damaged picture named $count times"
  failed=1
fi
if [ -n "$page" ] && [ "$(grep -cF "atlas GameData/Graphic/$page.png cannot be used" "$work/err")" -ne 1 ]; then
  echo "FAIL damaged atlas page $page not named once"
  failed=1
fi

exit $failed
