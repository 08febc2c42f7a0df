#!/bin/sh
# The resident memory of a LAN host through a co-op waves fight with 7 joiners: the host at
# 1280x720 on map 6 playing the fighter's recording again and again, the joiners at 320x180
# walking, each game offscreen in a network namespace of its own on a private bridge
# (192.168.77.0/24, no route out) inside a user namespace this script makes
# (tests/net_ns/namespaces.sh): nothing reaches the machine's network, and no game is started
# in any namespace the script did not make. Once the fight has started on the host, its
# resident size is printed every 10 s for SECONDS (600 by default); then the peak (the kernel's
# high-water mark, transient peaks included) against the 200 MB (200,000,000 bytes, decimal) it
# should stay under, and the
# fight's events as the host logged them. Every game is ended by its id; every wait is bounded.
# With --short: 2 joiners for 20 s, a check that the run still works, whose peak is still held
# to the limit.
# Exit status 0 when the fight ran and the peak stayed under the limit, 1 otherwise, 77 where
# user namespaces are not allowed.
# usage: bench/lan_memory_run.sh [--short] BINARY [SECONDS]
set -u
usage="usage: $0 [--short] BINARY [SECONDS]"
short=
while [ $# -gt 0 ]; do
  case $1 in
    --short) short=1; shift ;;
    -h|--help) echo "$usage"; exit 0 ;;
    -*) echo "$0: unknown option '$1'" >&2; echo "$usage" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 1 ] || [ $# -gt 2 ]; then echo "$usage" >&2; exit 2; fi
GAME=$1
SECONDS_RUN=${2:-600}
JOINERS=7
if [ -n "$short" ]; then SECONDS_RUN=20; JOINERS=2; fi
case $SECONDS_RUN in
  ''|*[!0-9]*) echo "$0: SECONDS is a whole number of seconds, not '$SECONDS_RUN'" >&2; exit 2 ;;
esac
[ -x "$GAME" ] || { echo "$0: '$GAME' is not an executable game" >&2; exit 2; }
case $GAME in /*) ;; *) GAME="$(pwd)/$GAME" ;; esac
HERE=$(cd "$(dirname "$0")/../tests/net_ns" && pwd)
. "$HERE/namespaces.sh"
ns_begin
: >"$OUT/refused.log"

roles=host
i=1
while [ $i -le $JOINERS ]; do roles="$roles join$i"; i=$((i + 1)); done

unshare --user --map-root-user --net sh -s "$GAME" "$OUTER" "$OUT" "$HERE" "$SECONDS_RUN" "$JOINERS" "$roles" <<'INNER'
set -u
GAME=$1; OUTER=$2; OUT=$3; HERE=$4; SECONDS_RUN=$5; JOINERS=$6; ROLES=$7
. "$HERE/namespaces.sh"
# shellcheck disable=SC2086
ns_make $((SECONDS_RUN + 600)) $ROLES

kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status" 2>/dev/null; }
status=0
frames=$(((SECONDS_RUN + 300) * 60))
ns_long_fight "$frames" >"$OUT/host.input"
GAME_SIZE=
start_game "$ns_host" host --lan-host waves --map 6 --lan-start "$JOINERS" --size 1280x720 \
  --input "$OUT/host.input" --frames "$frames"
h=$last
joiners=
if ns_wait_open "$h" "$OUT/host.events" 120; then
  GAME_SIZE=320x180
  i=1
  while [ $i -le "$JOINERS" ]; do
    eval "ns=\$ns_join$i"
    start_game "$ns" "join$i" --lan-join 192.168.77.1 --map 6 --input "$HERE/walk.input" --frames "$frames"
    joiners="$joiners $last"
    i=$((i + 1))
  done
  ns_wait_event "the fight's start on the host" 240 "$h" 0 "$OUT/host.events" start || status=1
else
  status=1
fi
if [ $status -eq 0 ]; then
  start=$(date +%s)
  next=$((start + 10))
  while kill -0 "$h" 2>/dev/null && [ "$(date +%s)" -lt $((start + SECONDS_RUN)) ]; do
    if [ "$(date +%s)" -ge "$next" ]; then
      echo "$((next - start)) s: $(kb "$h" VmRSS) kB, last event at frame $(ns_frame "$OUT/host.events")" >>"$OUT/rss.log"
      next=$((next + 10))
    fi
    sleep 1
  done
  kill -0 "$h" 2>/dev/null || { echo "the host ended before the time was up" >>"$OUT/waits.log"; status=1; }
  echo "peak $(kb "$h" VmHWM) kB, now $(kb "$h" VmRSS) kB, $(($(date +%s) - start)) s" >>"$OUT/rss.log"
fi
for j in $joiners; do stop_game "$j" 60 || status=1; done
stop_game "$h" 60 host || status=1
ns_end
exit $status
INNER
status=$?

[ -f "$OUT/rss.log" ] && cat "$OUT/rss.log"
ns_show_logs refused timeouts host
if [ -f "$OUT/host.events" ]; then
  echo "host events: $(awk '{ n[$3]++ } END { for (w in n) printf "%s %d, ", w, n[w] }' "$OUT/host.events")"
fi
ns_check_refusals 0
[ $status -eq 0 ] || fail "the fight did not run as it should"
peak=$(awk '$1 == "peak" { print $2 }' "$OUT/rss.log")
[ -n "$peak" ] || fail "no peak was read"
# The kernel counts kB of 1024 bytes; the limit is in decimal megabytes.
echo "host with $JOINERS joiners, ${SECONDS_RUN} s: peak $((peak * 1024 / 1000000)).$((peak * 1024 / 100000 % 10)) MB" \
  "($((peak / 1024)) MiB; limit 200 MB = 200,000,000 bytes)"
[ $((peak * 1024)) -le 200000000 ] || fail "the host's peak is over the limit"
