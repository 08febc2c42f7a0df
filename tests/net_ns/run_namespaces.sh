#!/bin/sh
# A host and two joiners of the real program, plus joiners written from the wire format alone
# (one hostile, one whose link is cut), each in a network namespace of its own on a private
# bridge (192.168.77.0/24, no route out), all inside a user namespace this script makes:
# nothing reaches the machine's network.
# Every process started here is ended by its id; every wait is bounded.
#   run_namespaces.sh PATH/TO/lan_peer
set -u
PEER=$1
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/namespaces.sh"
ns_begin python3

unshare --user --map-root-user --net sh -s "$PEER" "$OUTER" "$OUT" "$HERE" <<'INNER'
set -u
PEER=$1; OUTER=$2; OUT=$3; HERE=$4
. "$HERE/namespaces.sh"
ns_make 60 host join1 join2 wire vanish
own() { nsenter -t "$1" -n readlink /proc/self/ns/net; }

status=0
nsenter -t "$ns_host" -n "$PEER" host --netns-outer "$OUTER" --netns-own "$(own "$ns_host")" --joiners 4 \
  >"$OUT/host.log" 2>&1 &
host=$!
# The joiners come once the host says it takes connections (and would retry a while anyway).
ns_wait "host: taking connections" 60 "$host" grep -q "^host on " "$OUT/host.log" || status=1
nsenter -t "$ns_join1" -n "$PEER" join --netns-outer "$OUTER" --netns-own "$(own "$ns_join1")" --host 192.168.77.1 \
  >"$OUT/join1.log" 2>&1 &
j1=$!
nsenter -t "$ns_join2" -n "$PEER" join --netns-outer "$OUTER" --netns-own "$(own "$ns_join2")" --host 192.168.77.1 \
  >"$OUT/join2.log" 2>&1 &
j2=$!
nsenter -t "$ns_wire" -n python3 "$HERE/wire_peer.py" 192.168.77.1 >"$OUT/wire.log" 2>&1 &
w=$!
nsenter -t "$ns_vanish" -n python3 "$HERE/wire_peer.py" 192.168.77.1 vanish >"$OUT/vanish.log" 2>&1 &
v=$!
# Once it is welcomed, its link goes down without a word: a peer whose Wi-Fi is gone.
ns_wait "vanish: welcomed" 60 "$v" grep -q "ready" "$OUT/vanish.log" || status=1
ip link set v5 down
# The harness itself refuses to run a peer in the namespace it was started from.
"$PEER" host --netns-outer "$(readlink /proc/self/ns/net)" --netns-own "$(readlink /proc/self/ns/net)" \
  >"$OUT/refused.log" 2>&1
echo "refused exit $?" >>"$OUT/refused.log"

# Each ends by itself, bounded in its own frames or waits.
wait_bounded "$j1" 120 join1 || status=1
wait_bounded "$j2" 120 join2 || status=1
wait_bounded "$w" 120 wire || status=1
wait_bounded "$host" 120 host || status=1
kill "$v" 2>/dev/null; wait "$v" 2>/dev/null

# Rooms: two lobbies hear a host of the real program and a hand-written announcer whose every
# datagram carries two announcements, plus one of an older version.
# The lobbies listen until the announcers are done (stopped by the test), at most a minute.
nsenter -t "$ns_join1" -n "$PEER" lobby --netns-outer "$OUTER" --netns-own "$(own "$ns_join1")" --frames 3600 \
  >"$OUT/lobby1.log" 2>&1 &
l1=$!
nsenter -t "$ns_join2" -n "$PEER" lobby --netns-outer "$OUTER" --netns-own "$(own "$ns_join2")" --frames 3600 \
  >"$OUT/lobby2.log" 2>&1 &
l2=$!
ns_wait "lobby1: listening" 60 "$l1" grep -q "^lobby listening$" "$OUT/lobby1.log" || status=1
ns_wait "lobby2: listening" 60 "$l2" grep -q "^lobby listening$" "$OUT/lobby2.log" || status=1
nsenter -t "$ns_host" -n "$PEER" announce --netns-outer "$OUTER" --netns-own "$(own "$ns_host")" --frames 120 \
  >"$OUT/announce.log" 2>&1 &
a=$!
nsenter -t "$ns_wire" -n ip addr add 192.168.77.6/24 dev eth0
nsenter -t "$ns_wire" -n python3 "$HERE/wire_peer.py" 192.168.77.255 announce >"$OUT/announcer.log" 2>&1 &
aw=$!
wait_bounded "$a" 120 announce || status=1
wait_bounded "$aw" 120 announcer || status=1
# Whatever the announcers sent is in; each lobby takes it and tells what it heard.
kill "$l1" "$l2" 2>/dev/null
wait_bounded "$l1" 30 lobby1 || status=1
wait_bounded "$l2" 30 lobby2 || status=1
ns_end
exit $status
INNER
status=$?

for f in setup waits timeouts host join1 join2 wire vanish refused announce announcer lobby1 lobby2; do
  [ -f "$OUT/$f.log" ] && { echo "== $f"; cat "$OUT/$f.log"; }
done
[ ! -f "$OUT/setup.log" ] || fail "$(head -n 1 "$OUT/setup.log")"
[ ! -f "$OUT/waits.log" ] || fail "a step was not seen: $(head -n 1 "$OUT/waits.log")"
[ ! -f "$OUT/timeouts.log" ] || fail "a process had to be ended: $(head -n 1 "$OUT/timeouts.log")"
grep -q "^host on 192.168.77.1 broadcast 192.168.77.255$" "$OUT/host.log" || fail "host did not choose the bridge"
for j in join1 join2; do
  grep -q "got tcp 1,1\*1$" "$OUT/$j.log" || fail "$j: no reliable reply"
  grep -q "got udp 0,1,2$" "$OUT/$j.log" || fail "$j: no fast reply"
done
grep -q "host got udp [0-9]* 1,0\*10.5,3,1.2,1,4.25,-2,0,0,0,0,0$" "$OUT/host.log" || fail "host: no fast touch"
[ "$(grep -c 'host got tcp [0-9]* 2,0,1,2,3,0,0,0,7\*$' "$OUT/host.log")" -eq 3 ] || fail "host: not three join requests"
grep -q "^wire peer dropped by host$" "$OUT/wire.log" || fail "wire peer"
grep -q "^host done 4 goodbyes$" "$OUT/host.log" || fail "host did not see everyone leave"
grep -q "^refused exit 3$" "$OUT/refused.log" || fail "a peer ran outside its namespace"
for l in lobby1 lobby2; do
  grep -q "^lobby room 192.168.77.1 v52 mode 2 map 4$" "$OUT/$l.log" || fail "$l: did not hear the host's room"
  grep -q "^lobby room 192.168.77.4 v52 mode 3 map 7$" "$OUT/$l.log" || fail "$l: missed the second record of a datagram"
  grep -q "^lobby room 192.168.77.6 v51 mode 0 map 0$" "$OUT/$l.log" || fail "$l: an older room is not listed as such"
  grep -q "^lobby heard 192.168.77.1 in [2-9] takes, at most 1 a take$" "$OUT/$l.log" || fail "$l: host not heard again"
  grep -q "^lobby heard 192.168.77.4 in [0-9]* takes, at most 1 a take$" "$OUT/$l.log" || fail "$l: one source twice"
done
[ $status -eq 0 ] || fail "a peer failed"
echo "1 passed, 0 failed"
