#!/bin/sh
# A joiner behind a firewall that drops what comes in by UDP on the fast port, as a desktop
# firewall does: the real game, offscreen, as a versus host and a joiner, each in a network
# namespace of its own on a private bridge (192.168.77.0/24, no route out), all inside a user
# namespace this script makes: nothing reaches the machine's network. The rule lives in the
# joiner's namespace alone. A game is started only in a namespace made here. Every process
# started here is ended by its id; every wait watches what the games write, bounded by their
# own frames and the wall clock.
#   run_firewall_namespaces.sh PATH/TO/tamberk_game
# The joiner is welcomed over TCP but no snapshot reaches it: it says that no game data comes
# and why, and goes back to the room list.
set -u
GAME=$1
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/namespaces.sh"
command -v nft >/dev/null || { echo "skipped: nft missing"; exit 77; }
ns_begin

unshare --user --map-root-user --net sh -s "$GAME" "$OUTER" "$OUT" "$HERE" <<'INNER'
set -u
GAME=$1; OUTER=$2; OUT=$3; HERE=$4
. "$HERE/namespaces.sh"
ns_make 900 host join

status=0
start_game $$ refused_self --lan-host versus --frames 10 && status=1
nsenter -t "$ns_join" -n sh -c '
  nft add table inet firewall &&
  nft add chain inet firewall input "{ type filter hook input priority 0; policy accept; }" &&
  nft add rule inet firewall input udp dport 44123 drop' || { echo "FAILED: no firewall rule"; ns_end; exit 1; }

start_game "$ns_host" host --lan-host versus --map 6 --frames 36000
h=$last
ns_wait_open "$h" "$OUT/host.events" 120 || status=1
start_game "$ns_join" join --lan-join 192.168.77.1 --map 6 --frames 36000
j=$last
# Welcomed over TCP; then, some seconds of the joiner's own frames later, its word that no game
# data comes, and the room list again.
ns_wait_event "the joiner welcomed" 120 "$h $j" 0 "$OUT/join.events" joined || status=1
ns_wait_event "the joiner missing its game data" 120 "$h $j" 2000 "$OUT/join.events" nodata || status=1
ns_wait_event "the joiner back in the room list" 60 "$j" 0 "$OUT/join.events" lobby 2 || status=1
stop_game "$j" 60 join || status=1
stop_game "$h" 60 host || status=1
ns_end
exit $status
INNER
status=$?

ns_show_logs refused timeouts host join
for f in host join; do
  [ -f "$OUT/$f.events" ] && { echo "== $f events"; cat "$OUT/$f.events"; }
done
ns_check_refusals 1
join="$OUT/join.events"
grep -q " joined " "$OUT/host.events" || fail "the host did not take the joiner"
awk '/ nodata/ { seen = 1 } / lobby/ && seen { back = 1 } END { exit back ? 0 : 1 }' "$join" ||
  fail "the joiner was not back in the room list after saying that no game data came"
grep -q "no game data from the host 192.168.77.1: is UDP port 44123 blocked?" "$OUT/join.log" ||
  fail "the joiner did not say why"
grep -q "Sanitizer\|Segmentation" "$OUT/host.log" "$OUT/join.log" && fail "a crash"
[ $status -eq 0 ] || fail "a peer failed"
echo "1 passed, 0 failed"
