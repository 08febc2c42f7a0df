#!/bin/sh
# LAN play as a player reaches it: the real game, offscreen, starts at the title menu (a
# returning player's save with the LAN entry chosen) and taps its way to the room list, joins
# the versus room a host announces, fights the match to its end, is back in the room list when
# the host closes, and goes back to the title menu. Host and joiner each run in a network
# namespace of their own on a private bridge (192.168.77.0/24, no route out) inside a user
# namespace this script makes: nothing reaches the machine's network. Every process started
# here is ended by its id; every wait is bounded.
#   run_lobby_namespaces.sh PATH/TO/tamberk_game [SCREENSHOT_DIR]
set -u
GAME=$1
SHOTS=${2:-}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/namespaces.sh"
ns_begin python3

# The returning player's save: level 3, the LAN entry and the cave map chosen.
sed 's/^_selectedGame:.*/_selectedGame:4/; s/^_selectedMap:.*/_selectedMap:6/' "$HERE/../smoke/soak_save.txt" >"$OUT/save.txt"
mkdir -p "$OUT/data_host" "$OUT/data_joiner"
python3 "$HERE/../smoke/save_text.py" scramble "$OUT/save.txt" "$OUT/data_joiner/setting.dat" || exit 1

# The joiner's touches (points of a 1280x720 surface from its bottom left): the play button
# of the title menu, the join button of the room list, the match's strikes (fight.input,
# later by JOIN_AT frames), then, once the match is surely over and the host gone, the pause
# button and the menu button of its overlay; on the title menu, the play button once more,
# which only the title menu has, into a new lobby.
JOIN_AT=500
BACK_AT=5400
{
  echo "size 1280 720"
  echo "200 down 0 640 215"
  echo "202 up 0 640 215"
  echo "$JOIN_AT down 0 763 293"
  echo "$((JOIN_AT + 2)) up 0 763 293"
  awk -v shift="$JOIN_AT" -v stop="$((BACK_AT - 600 - JOIN_AT))" \
    '$1 ~ /^[0-9]+$/ && $1 <= stop { $1 = $1 + shift; print }' "$HERE/fight.input"
  echo "$BACK_AT down 0 640 40"
  echo "$((BACK_AT + 2)) up 0 640 40"
  echo "$((BACK_AT + 60)) down 0 465 360"
  echo "$((BACK_AT + 62)) up 0 465 360"
  echo "$((BACK_AT + 300)) down 0 640 215"
  echo "$((BACK_AT + 302)) up 0 640 215"
} >"$OUT/joiner.input"
JOIN_FRAMES=$((BACK_AT + 400))
# Two more players look at the room list while the host announces: one as it lists the room,
# one with the creation dialog opened from it (its create button).
printf 'size 1280 720\n200 down 0 640 215\n202 up 0 640 215\n' >"$OUT/look.input"
cp "$OUT/look.input" "$OUT/dialog.input"
printf '400 down 0 516 293\n402 up 0 516 293\n' >>"$OUT/dialog.input"
for name in look dialog; do
  mkdir -p "$OUT/data_$name"
  cp "$OUT/data_joiner/setting.dat" "$OUT/data_$name/setting.dat"
done

unshare --user --map-root-user --net sh -s "$GAME" "$OUTER" "$OUT" "$HERE" "$BACK_AT" "$JOIN_FRAMES" <<'INNER'
set -u
GAME=$1; OUTER=$2; OUT=$3; HERE=$4; BACK_AT=$5; JOIN_FRAMES=$6
. "$HERE/namespaces.sh"
ns_make 900 host joiner look dialog

status=0
start_game $$ refused_self --lan-host versus --frames 10 && status=1

# The host and the joiner play on a small surface (the touches scale to it); the host strikes
# for as long as the match may last and runs until the test ends it.
ns_long_fight 15000 >"$OUT/fight_long.input"
start_game "$ns_host" host --lan-host versus --map 6 --lan-start 1 --lan-levels 1,50 --input "$OUT/fight_long.input" \
  --frames 36000
h=$last
ns_wait_open "$h" "$OUT/host.events" 120 || status=1
# The room list is looked at on the game's own surface while the room is announced: before
# the joiner comes, since the room is announced only until its match starts.
GAME_SIZE=
start_game "$ns_look" look --input "$OUT/look.input" --frames 460 --screenshot "$OUT/room_list.png"
l=$last
start_game "$ns_dialog" dialog --input "$OUT/dialog.input" --frames 460 --screenshot "$OUT/room_dialog.png"
d=$last
GAME_SIZE=320x180
wait_bounded "$l" 240 look || status=1
wait_bounded "$d" 240 dialog || status=1
start_game "$ns_joiner" joiner --input "$OUT/joiner.input" --frames "$JOIN_FRAMES"
j=$last
# The host's player closes the game once the joiner has shown the match's end.
ns_wait_event "host: the game over" 240 "$h $j" 0 "$OUT/host.events" gameover || status=1
ns_wait_event "joiner: the game over" 60 "$j" 0 "$OUT/joiner.events" gameover || status=1
stop_game "$h" 60 host || status=1
# The joiner walks back to the title menu by itself and its run ends.
wait_bounded "$j" 240 joiner || status=1
ns_end
exit $status
INNER
status=$?

ns_show_logs refused timeouts host joiner
for f in host joiner; do
  [ -f "$OUT/$f.events" ] && { echo "== $f events"; grep -v " pose \| item " "$OUT/$f.events"; }
done
if [ -n "$SHOTS" ]; then
  for f in room_list room_dialog; do [ -f "$OUT/$f.png" ] && cp "$OUT/$f.png" "$SHOTS/lan_$f.png"; done
fi
ns_check_refusals 1
[ "$status" -eq 0 ] || fail "the joiner's run failed"
J=$OUT/joiner.events
grep -q " joined " "$OUT/host.events" || fail "the host did not see the joiner"
# The joiner's story, in order: the lobby, the match (joined, started, over), the lobby again
# once the host is gone (the joiner's own word, then the new lobby's), out of it to the title
# menu and from there into a new lobby.
story=$(grep -v " pose \| item " "$J" | awk '{ print $3 }' | grep -E '^(lobby|joined|start|gameover|closed)$' | tr '\n' ' ')
echo "joiner: $story"
case "$story" in
  "lobby joined start gameover lobby closed lobby closed lobby "*) ;;
  *) fail "the joiner did not go from the title menu through the room list, the match and back" ;;
esac
# Back in the room list before the touches that leave it: the match ended in time.
for f in look dialog; do
  grep -q " lobby" "$OUT/$f.events" || fail "$f: the title menu did not lead to the room list"
done
echo "1 passed, 0 failed"
