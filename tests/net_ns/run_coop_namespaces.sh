#!/bin/sh
# Co-op rooms of the real game, offscreen: a host and a joiner, each in a network namespace
# of its own on a private bridge (192.168.77.0/24, no route out), all inside a user
# namespace this script makes: nothing reaches the machine's network. A game is started only
# in a namespace made here. Every process started here is ended by its id; every wait is
# bounded.
#   run_coop_namespaces.sh PATH/TO/tamberk_game
# For co-op waves and then co-op extreme: the joiner is taken, the game starts once it is in,
# the host's bots come and show on the joiner, and when the host closes the joiner goes back
# to the lobby.
set -u
GAME=$1
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=$(mktemp -d)
# LAN_KEEP=DIR keeps every log there for a look afterwards.
trap '[ -n "${LAN_KEEP:-}" ] && cp -r "$OUT/." "$LAN_KEEP/"; rm -rf "$OUT"' EXIT
command -v unshare >/dev/null && command -v ip >/dev/null && command -v nsenter >/dev/null ||
  { echo "skipped: unshare, ip or nsenter missing"; exit 77; }
OUTER=$(readlink /proc/self/ns/net)
unshare --user --map-root-user --net true 2>/dev/null || { echo "skipped: no user namespaces here"; exit 77; }

unshare --user --map-root-user --net sh -s "$GAME" "$OUTER" "$OUT" "$HERE" <<'INNER'
set -u
GAME=$1; OUTER=$2; OUT=$3; HERE=$4
ip link set lo up
made=""
for role in host join; do
  unshare --net sleep 200 &
  eval "ns_$role=$!"
  made="$made $!"
done
sleep 0.3
ip link add br0 type bridge && ip link set br0 up
i=1
for role in host join; do
  eval "P=\$ns_$role"
  ip link add "v$i" type veth peer name eth0 netns "$P"
  ip link set "v$i" master br0 && ip link set "v$i" up
  nsenter -t "$P" -n sh -c "ip link set lo up; ip addr add 192.168.77.$i/24 brd + dev eth0; ip link set eth0 up"
  i=$((i + 1))
done
sleep 1.5

# Runs a game in one of the namespaces made above and nowhere else.
#   start_game NS_PID NAME ARGS...   (sets $last to the game's pid)
start_game() {
  ns=$1; name=$2; shift 2
  case " $made " in *" $ns "*) ;; *) echo "refused: $name" >>"$OUT/refused.log"; return 1 ;; esac
  own=$(nsenter -t "$ns" -n readlink /proc/self/ns/net)
  if [ "$own" = "$OUTER" ] || [ "$own" = "$(readlink /proc/self/ns/net)" ]; then
    echo "refused: $name" >>"$OUT/refused.log"; return 1
  fi
  if nsenter -t "$ns" -n ip -4 -o addr show | grep -v ' 127\.0\.0\.1/' | grep -qv ' 192\.168\.77\.'; then
    echo "refused: $name" >>"$OUT/refused.log"; return 1
  fi
  mkdir -p "$OUT/data_$name"
  nsenter -t "$ns" -n env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$GAME" --offscreen --size 320x180 \
    --fps 60 --seed 7 --data "$OUT/data_$name" --event-log "$OUT/$name.events" "$@" >"$OUT/$name.log" 2>&1 &
  last=$!
}

# Waits for a process at most SECONDS; past that it is ended. Fails unless it exited 0.
wait_bounded() {
  p=$1; limit=$2; n=0
  while kill -0 "$p" 2>/dev/null && [ $n -lt $((limit * 10)) ]; do sleep 0.1; n=$((n + 1)); done
  if kill -0 "$p" 2>/dev/null; then echo "ended $p after ${limit}s" >>"$OUT/timeouts.log"; kill "$p"; fi
  wait "$p"
}

status=0
start_game $$ refused_self --lan-host waves --frames 10 && status=1
for room in waves extreme; do
  # The host closes after 15 s; the joiner runs on and must find itself back in the lobby.
  start_game "$ns_host" "host_$room" --lan-host "$room" --map 6 --lan-start 1 --frames 900
  h=$last
  sleep 0.5
  # It joins the room it hears announced: the announcement names the room's kind.
  start_game "$ns_join" "join_$room" --lan-join --map 6 --input "$HERE/walk.input" --frames 1200
  j=$last
  wait_bounded "$h" 40 || status=1
  wait_bounded "$j" 40 || status=1
done
for p in $made; do kill "$p" 2>/dev/null; done
for p in $made; do wait "$p" 2>/dev/null; done
exit $status
INNER
status=$?

for f in refused timeouts host_waves join_waves host_extreme join_extreme; do
  [ -f "$OUT/$f.log" ] && { echo "== $f"; tail -n 20 "$OUT/$f.log"; }
done
for f in host_waves join_waves host_extreme join_extreme; do
  [ -f "$OUT/$f.events" ] && { echo "== $f events"; cat "$OUT/$f.events"; }
done
fail() { echo "FAILED: $1"; exit 1; }
[ "$(grep -c '^refused' "$OUT/refused.log")" -eq 1 ] || fail "a game was started outside the test's own namespaces"
[ ! -f "$OUT/timeouts.log" ] || fail "a process had to be ended"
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
