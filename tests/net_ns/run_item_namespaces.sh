#!/bin/sh
# A versus fight of the real game, offscreen, with every kind of item laid on the host and one
# joiner: each phone in a network namespace of its own on a private bridge (192.168.77.0/24,
# no route out), all inside a user namespace this script makes, so nothing reaches the
# machine's network. A game is started only in a namespace made here. Every process started
# here is ended by its id; every wait is bounded.
#   run_item_namespaces.sh PATH/TO/tamberk_game
# The host lays one item of each kind and lays a kind again once it is used up; both players
# walk into them and strike (fight.input). compare_items.py then checks that every item the
# host registered showed on the joiner with its type in time and went when the host dropped
# it, and that it fails on logs doctored to lose, keep or retype a replica.
set -u
GAME=$1
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/namespaces.sh"
ns_begin python3

unshare --user --map-root-user --net sh -s "$GAME" "$OUTER" "$OUT" "$HERE" <<'INNER'
set -u
GAME=$1; OUTER=$2; OUT=$3; HERE=$4
. "$HERE/namespaces.sh"
ns_make 900 host join

status=0
GAME_ENV=TAMBERK_LAN_TEST_ITEMS=all
start_game $$ refused_self --lan-host versus --frames 10 && status=1
# A bad list is refused with a message and the host runs on without test items.
GAME_ENV=TAMBERK_LAN_TEST_ITEMS=sword,spoon
start_game "$ns_host" badlist --lan-host versus --map 6 --frames 120
wait_bounded "$last" 120 badlist || status=1
# The fight: the players are strong in health and weak in blows (levels 50,1), so that nobody
# falls and the room stays up all along. The joiner stops first (its own frames; the host is
# ended once it is done): what it shows at its end is compared with what the host held then.
GAME_ENV=TAMBERK_LAN_TEST_ITEMS=all
start_game "$ns_host" host --lan-host versus --map 6 --lan-start 1 --lan-levels 50,1 --input "$HERE/fight.input" \
  --frames 36000
h=$last
GAME_ENV=
ns_wait_open "$h" "$OUT/host.events" 120 || status=1
start_game "$ns_join" join --lan-join 192.168.77.1 --map 6 --input "$HERE/fight.input" --frames 1800
j=$last
wait_bounded "$j" 240 join || status=1
stop_game "$h" 60 host || status=1
ns_end
exit $status
INNER
status=$?

ns_show_logs refused timeouts badlist host join
for f in host join; do
  [ -f "$OUT/$f.events" ] && { echo "== $f events"; grep -v " pose \| item " "$OUT/$f.events" | head -n 60; }
done
ns_check_refusals 1
grep -q 'TAMBERK_LAN_TEST_ITEMS refused: "spoon" is no item kind' "$OUT/badlist.log" || fail "a bad item list was not refused"
grep -q " itemadd " "$OUT/badlist.events" && fail "a refused item list laid items"
host="$OUT/host.events"
join="$OUT/join.events"
grep -q " joined " "$host" && grep -q " start" "$join" || fail "the fight did not start on the joiner"
grep -q " gameover" "$host" && fail "somebody fell: the room did not stay up for the whole fight"
grep -q "Sanitizer\|Segmentation" "$OUT/host.log" "$OUT/join.log" && fail "a crash"
# Each of the 34 kinds, and some laid again after being used up.
python3 "$HERE/compare_items.py" "$host" "$join" 34 || fail "the joiner's items do not follow the host's"
relaid=$(awk '$3 == "itemadd" { n[$5]++ } END { for (k in n) if (n[k] > 1) c++; print c + 0 }' "$host")
[ "$relaid" -ge 1 ] || fail "no kind was laid again"

# The comparison itself catches a replica lost, kept or retyped: each doctored joiner log
# must fail it.
first=$(awk '$3 == "replica" { print $4; exit }' "$join")
gone=$(awk '$3 == "replicagone" { print $4; exit }' "$join")
[ -n "$first" ] && [ -n "$gone" ] || fail "the joiner showed no item come and go"
awk -v id="$first" '!($3 == "replica" && $4 == id)' "$join" >"$OUT/doctored_missing"
awk -v id="$gone" '!($3 == "replicagone" && $4 == id)' "$join" >"$OUT/doctored_stuck"
awk -v id="$first" '$3 == "replica" && $4 == id { $5 = $5 + 1 } { print }' "$join" >"$OUT/doctored_type"
awk '{ print } $3 == "replica" && !done { $4 = 999999; print; done = 1 }' "$join" >"$OUT/doctored_phantom"
for doctored in missing stuck type phantom; do
  python3 "$HERE/compare_items.py" "$host" "$OUT/doctored_$doctored" >"$OUT/compare_$doctored.log" &&
    fail "the comparison passed a joiner log doctored ($doctored)"
  echo "doctored ($doctored): $(sed -n 2p "$OUT/compare_$doctored.log")"
done
[ $status -eq 0 ] || fail "a peer failed"
echo "1 passed, 0 failed"
