#!/bin/sh
# Co-op rooms of the real game, offscreen: a host and a joiner, each in a network namespace
# of its own on a private bridge (192.168.77.0/24, no route out), all inside a user
# namespace this script makes: nothing reaches the machine's network. A game is started only
# in a namespace made here. Every process started here is ended by its id; every wait is
# bounded.
#   run_coop_namespaces.sh PATH/TO/tamberk_game
# For co-op waves and then co-op extreme: the joiner is taken, the game starts once it is in,
# the host's bots come and show on the joiner, and when the host closes (the test ends it once
# a bot showed) the joiner goes back to the lobby.
set -u
GAME=$1
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/namespaces.sh"
ns_begin

unshare --user --map-root-user --net sh -s "$GAME" "$OUTER" "$OUT" "$HERE" <<'INNER'
set -u
GAME=$1; OUTER=$2; OUT=$3; HERE=$4
. "$HERE/namespaces.sh"
ns_make 900 host join

# The first bot the host logged, shown on the joiner as a bot (type 2) under the same id.
joiner_shows_bot() {
  bot=$(awk '$3 == "bot" { print $4; exit }' "$OUT/host_$1.events" 2>/dev/null)
  [ -n "$bot" ] && awk -v id="$bot" '$3 == "fighter" && $4 == id && $5 == 2 { found = 1 } END { exit found ? 0 : 1 }' \
    "$OUT/join_$1.events"
}
# The joiner's lobby after the game's start.
back_in_lobby() { awk '/ start/ { on = 1 } / lobby/ && on { back = 1 } END { exit back ? 0 : 1 }' "$OUT/join_$1.events"; }

status=0
start_game $$ refused_self --lan-host waves --frames 10 && status=1
for room in waves extreme; do
  start_game "$ns_host" "host_$room" --lan-host "$room" --map 6 --lan-start 1 --frames 36000
  h=$last
  ns_wait_open "$h" "$OUT/host_$room.events" 120 || status=1
  # It joins the room it hears announced: the announcement names the room's kind.
  start_game "$ns_join" "join_$room" --lan-join --map 6 --input "$HERE/walk.input" --frames 36000
  j=$last
  # The host closes once a bot it brought in shows on the joiner; the joiner runs on and must
  # find itself back in the lobby.
  ns_wait "$room: a bot of the host on the joiner" 240 "$h $j" joiner_shows_bot "$room" || status=1
  stop_game "$h" 60 "host_$room" || status=1
  ns_wait "$room: the joiner back in the lobby" 60 "$j" back_in_lobby "$room" || status=1
  stop_game "$j" 60 "join_$room" || status=1
done
ns_end
exit $status
INNER
status=$?

ns_show_logs refused timeouts host_waves join_waves host_extreme join_extreme
for f in host_waves join_waves host_extreme join_extreme; do
  [ -f "$OUT/$f.events" ] && { echo "== $f events"; cat "$OUT/$f.events"; }
done
ns_check_refusals 1
for room in waves extreme; do
  host="$OUT/host_$room.events"
  join="$OUT/join_$room.events"
  grep -q " joined " "$host" || fail "$room: the host did not take the joiner"
  grep -q " start" "$host" && grep -q " start" "$join" || fail "$room: the game did not start on both"
  # A bot the host brought in shows on the joiner as a bot (type 2) under the same id.
  bot=$(awk '$3 == "bot" { print $4; exit }' "$host")
  [ -n "$bot" ] || fail "$room: no bot came"
  awk -v id="$bot" '$3 == "fighter" && $4 == id && $5 == 2 { found = 1 } END { exit found ? 0 : 1 }' "$join" ||
    fail "$room: the joiner did not show the host's bot"
  awk '/ start/ { on = 1 } / lobby/ && on { back = 1 } END { exit back ? 0 : 1 }' "$join" ||
    fail "$room: the joiner was not back in the lobby once the host had gone"
  grep -q "Sanitizer\|Segmentation" "$OUT/host_$room.log" "$OUT/join_$room.log" && fail "$room: a crash"
done
[ $status -eq 0 ] || fail "a peer failed"
echo "1 passed, 0 failed"
