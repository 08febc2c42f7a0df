#!/bin/sh
# Versus rooms of the real game, offscreen, each phone in a network namespace of its own on a
# private bridge (192.168.77.0/24, no route out), all inside a user namespace this script
# makes: nothing reaches the machine's network. A game is started only in a namespace made
# here (start_game refuses any other). Every process started here is ended by its id; every
# wait is bounded.
#   run_game_namespaces.sh PATH/TO/tamberk_game [REPORT_FILE]
# Phases: the host alone (its frame cost); a host and a joiner with a sword lying (the
# joiner's poses follow the host's); a host and two joiners playing a match to its end and
# back to the lobby (bytes a joiner gets, the host's frame cost); a host with an honest joiner
# beside a hostile one, one that stalls and one that vanishes.
set -u
GAME=$1
REPORT=${2:-}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/namespaces.sh"
ns_begin python3

# LAN_PHASES picks some of the phases (all by default), for a look at one of them.
PHASES=${LAN_PHASES:-1 2 3 4}
unshare --user --map-root-user --net sh -s "$GAME" "$OUTER" "$OUT" "$HERE" "$PHASES" <<'INNER'
set -u
GAME=$1; OUTER=$2; OUT=$3; HERE=$4; PHASES=$5
. "$HERE/namespaces.sh"
ns_make 900 host join1 join2 hostile stall vanish

# CPU ticks (user + system) a process has used so far.
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# Bytes a namespace's link has received so far.
rx() { nsenter -t "$1" -n awk '$1 == "eth0:" { print $2 }' /proc/net/dev; }

status=0
host_ip=192.168.77.1
want() { case " $PHASES " in *" $1 "*) return 0 ;; esac; return 1; }
# The connection the host welcomed from the cut link has left.
vanished_left() {
  gone=$(awk '$3 == "welcome" && $5 == "192.168.77.6" { print $4 }' "$OUT/host4.events")
  [ -n "$gone" ] && ns_logged "$OUT/host4.events" left 1 "$gone"
}
GAME_ENV=

# The refusals: the namespace this script runs in is no peer's, and neither is one it did
# not make.
start_game $$ refused_self --lan-host versus --frames 10 && status=1
start_game 1 refused_init --lan-host versus --frames 10 && status=1

# A host's --frames is only a bound: each host is ended by the test once what it waits for
# was seen (a joiner may be slower to start than its host), the joiners run their own frames.
HOST_FRAMES=36000
if want 1; then
  # 1. The host alone: what a frame costs it with nobody there, measured once its room is open.
  start_game "$ns_host" alone --lan-host versus --map 6 --frames "$HOST_FRAMES"
  h=$last
  if ns_wait_open "$h" "$OUT/alone.events" 120; then
    sleep 3; c0=$(cpu "$h"); sleep 6; c1=$(cpu "$h")
    echo "alone cpu ticks over 6 s: $((c1 - c0))" >>"$OUT/measure.log"
  else
    status=1
  fi
  stop_game "$h" 60 alone || status=1

fi
if want 2; then
  # 2. A host with a sword lying and one joiner: the joiner's copies follow the host.
  GAME_ENV=TAMBERK_LAN_TEST_SWORD=1
  start_game "$ns_host" host2 --lan-host versus --map 6 --frames "$HOST_FRAMES"
  h=$last
  GAME_ENV=
  ns_wait_open "$h" "$OUT/host2.events" 120 || status=1
  start_game "$ns_join1" join2a --lan-join "$host_ip" --map 6 --frames 600
  j=$last
  wait_bounded "$j" 240 join2a || status=1
  stop_game "$h" 60 host2 || status=1

fi
if want 3; then
  # 3. A match of three: the fight starts when both joiners are in, everybody strikes
  # (scripted taps, again and again until frame 15000), the last one standing wins; the host
  # then closes and the joiners go back to the lobby.
  ns_long_fight 15000 >"$OUT/fight_long.input"
  start_game "$ns_host" host3 --lan-host versus --map 6 --lan-start 2 --lan-levels 1,50 --input "$OUT/fight_long.input" \
    --frames "$HOST_FRAMES"
  h=$last
  ns_wait_open "$h" "$OUT/host3.events" 120 || status=1
  start_game "$ns_join1" join3a --lan-join "$host_ip" --map 6 --input "$OUT/fight_long.input" --frames "$HOST_FRAMES"
  j1=$last
  # This one joins the first room it hears announced.
  start_game "$ns_join2" join3b --lan-join --map 6 --input "$OUT/fight_long.input" --frames "$HOST_FRAMES"
  j2=$last
  if ns_wait_event "host3: the match started" 180 "$h $j1 $j2" 0 "$OUT/host3.events" start; then
    r0=$(rx "$ns_join1"); c0=$(cpu "$h"); sleep 6; r1=$(rx "$ns_join1"); c1=$(cpu "$h")
    echo "match cpu ticks over 6 s: $((c1 - c0))" >>"$OUT/measure.log"
    echo "match bytes a joiner received over 6 s: $((r1 - r0))" >>"$OUT/measure.log"
    # Past the last strikes somebody has fallen, or nobody will.
    ns_wait_event "host3: the game over" 400 "$h $j1 $j2" 15000 "$OUT/host3.events" gameover || status=1
  else
    status=1
  fi
  # The host's player closes the game once every phone has shown the end.
  ns_wait_event "join3a: the game over" 60 "$j1" 0 "$OUT/join3a.events" gameover || status=1
  ns_wait_event "join3b: the game over" 60 "$j2" 0 "$OUT/join3b.events" gameover || status=1
  stop_game "$h" 60 host3 || status=1
  # The joiners, back in the lobby, are closed the same way.
  ns_wait_event "join3a: back in the lobby" 60 "$j1" 0 "$OUT/join3a.events" lobby 2 || status=1
  ns_wait_event "join3b: back in the lobby" 60 "$j2" 0 "$OUT/join3b.events" lobby 2 || status=1
  stop_game "$j1" 60 join3a || status=1
  stop_game "$j2" 60 join3b || status=1

fi
if want 4; then
  # 4. An honest joiner beside a hostile one, one that stops reading and one whose link is cut.
  start_game "$ns_host" host4 --lan-host versus --map 6 --frames "$HOST_FRAMES"
  h=$last
  ns_wait_open "$h" "$OUT/host4.events" 120 || status=1
  start_game "$ns_join1" join4 --lan-join "$host_ip" --map 6 --input "$HERE/walk.input" --frames 960
  j=$last
  # The others come once the honest one is in the room.
  ns_wait_event "host4: the honest joiner taken" 120 "$h $j" 0 "$OUT/host4.events" joined || status=1
  nsenter -t "$ns_hostile" -n python3 "$HERE/hostile_joiner.py" "$host_ip" hostile >"$OUT/hostile.log" 2>&1 &
  x=$!
  nsenter -t "$ns_stall" -n python3 "$HERE/hostile_joiner.py" "$host_ip" stall 8 >"$OUT/stall.log" 2>&1 &
  s=$!
  nsenter -t "$ns_vanish" -n python3 "$HERE/hostile_joiner.py" "$host_ip" vanish >"$OUT/vanish.log" 2>&1 &
  v=$!
  ns_wait "vanish: welcomed" 60 "$v" grep -q "ready" "$OUT/vanish.log" || status=1
  ip link set v6 down
  wait_bounded "$x" 120 hostile || status=1
  wait_bounded "$s" 120 stall || status=1
  wait_bounded "$j" 240 join4 || status=1
  # The host notices the cut link by itself (keep-alive probes, some ten seconds).
  ns_wait "host4: the vanished joiner left" 120 "$h" vanished_left || status=1
  stop_game "$h" 60 host4 || status=1
  kill "$v" 2>/dev/null; wait "$v" 2>/dev/null

fi
ns_end
exit $status
INNER
status=$?

ns_show_logs refused timeouts measure alone host2 join2a host3 join3a join3b host4 join4 hostile stall vanish
for f in host2 join2a host3 join3a join3b host4 join4; do
  [ -f "$OUT/$f.events" ] && { echo "== $f events"; grep -v " pose \| item " "$OUT/$f.events"; }
done
[ -n "$REPORT" ] && cp "$OUT/measure.log" "$REPORT"
want() { case " $PHASES " in *" $1 "*) return 0 ;; esac; return 1; }
ns_check_refusals 2

if want 2; then
  # 2. Poses and the sword on the joiner follow the host.
  grep -q " joined " "$OUT/host2.events" || fail "the host did not see the joiner"
  python3 "$HERE/compare_logs.py" "$OUT/host2.events" "$OUT/join2a.events" pose item || fail "the joiner's copies do not follow the host"

fi
if want 3; then
  # 3. One game over on every phone, after the start; then the joiners are back in the lobby.
  for f in host3 join3a join3b; do
    grep -q " start" "$OUT/$f.events" || fail "$f: the match did not start"
    [ "$(grep -c ' gameover' "$OUT/$f.events")" -eq 1 ] || fail "$f: not one game over"
  done
  for f in join3a join3b; do
    awk '/ gameover/ { over = 1 } / lobby/ && over { back = 1 } END { exit back ? 0 : 1 }' "$OUT/$f.events" ||
      fail "$f: not back in the lobby after the match"
  done

fi
if want 4; then
  # 4. The hostile joiner is dropped, the honest one plays on to the end without a jump.
  grep -q "^hostile dropped by host$" "$OUT/hostile.log" || fail "the hostile joiner was not dropped"
  grep -q " dropped " "$OUT/host4.events" || fail "the host did not drop anybody"
  # The one whose link was cut is noticed without a FIN, and leaves while the match goes on.
  gone=$(awk '$3 == "welcome" && $5 == "192.168.77.6" { print $4 }' "$OUT/host4.events")
  [ -n "$gone" ] && grep -q " left $gone$" "$OUT/host4.events" || fail "the host kept the vanished joiner"
  [ "$(grep -c ' joined ' "$OUT/host4.events")" -ge 3 ] || fail "the host did not take the honest joiners"
  grep -q " lobby" "$OUT/join4.events" && [ "$(grep ' lobby' "$OUT/join4.events" | wc -l)" -gt 1 ] &&
    fail "the honest joiner was thrown out of the room"
  # It walks to and fro all along: its copies stay on the host's path within the playback
  # delay, so no stall or jump of the replication shows.
  python3 "$HERE/compare_logs.py" "$OUT/host4.events" "$OUT/join4.events" pose || fail "the honest joiner's copies jumped"
fi
grep -q "exit\|Sanitizer\|Segmentation" "$OUT/host4.log" && fail "the host reported a crash"
[ $status -eq 0 ] || fail "a peer failed"
echo "1 passed, 0 failed"
