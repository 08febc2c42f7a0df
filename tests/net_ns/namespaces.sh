# Steps the LAN namespace tests share; sourced, never run. Each test runs its peers inside a
# user namespace it makes, every peer in a network namespace of its own on a private bridge
# (192.168.77.0/24, no route out), so nothing reaches the machine's network.

# Outside: skips (exit 77) where the tools or user namespaces are missing.
#   ns_preflight [python3]
ns_preflight() {
  if [ "${1:-}" = python3 ]; then
    command -v unshare >/dev/null && command -v ip >/dev/null && command -v nsenter >/dev/null &&
      command -v python3 >/dev/null || { echo "skipped: unshare, ip, nsenter or python3 missing"; exit 77; }
  else
    command -v unshare >/dev/null && command -v ip >/dev/null && command -v nsenter >/dev/null ||
      { echo "skipped: unshare, ip or nsenter missing"; exit 77; }
  fi
  unshare --user --map-root-user --net true 2>/dev/null || { echo "skipped: no user namespaces here"; exit 77; }
}

# Outside, the head of every test: skips as ns_preflight does, then makes the folder of the
# logs ($OUT, removed at the exit; LAN_KEEP=DIR keeps a copy of every log there for a look
# afterwards) and notes the network namespace the test was started in ($OUTER).
#   ns_begin [python3]
ns_begin() {
  ns_preflight "$@"
  OUT=$(mktemp -d)
  trap '[ -n "${LAN_KEEP:-}" ] && cp -r "$OUT/." "$LAN_KEEP/"; rm -rf "$OUT"' EXIT
  OUTER=$(readlink /proc/self/ns/net)
}

# Outside, once the peers are done: the last lines of each named log there is.
#   ns_show_logs NAME...
ns_show_logs() {
  for f in "$@"; do
    [ -f "$OUT/$f.log" ] && { echo "== $f"; tail -n 20 "$OUT/$f.log"; }
  done
}

# Ends the test as failed with its reason.
fail() { echo "FAILED: $1"; exit 1; }

# Outside: fails unless exactly COUNT games were refused a namespace (the test's own tries
# at starting one where no peer may run) and no process had to be ended.
#   ns_check_refusals COUNT
ns_check_refusals() {
  [ "$(grep -c '^refused' "$OUT/refused.log")" -eq "$1" ] || fail "a game was started outside the test's own namespaces"
  [ ! -f "$OUT/timeouts.log" ] || fail "a process had to be ended"
}

# Inside the user namespace: one sleeper per role holds a network namespace (its pid is in
# $ns_ROLE and in $made), the i-th role on 192.168.77.i, its host side of the link v<i> on br0.
#   ns_make SECONDS ROLE...
ns_make() {
  hold=$1; shift
  ip link set lo up
  made=""
  for role in "$@"; do
    unshare --net sleep "$hold" &
    eval "ns_$role=$!"
    made="$made $!"
  done
  sleep 0.3
  ip link add br0 type bridge && ip link set br0 up
  i=1
  for role in "$@"; do
    eval "P=\$ns_$role"
    ip link add "v$i" type veth peer name eth0 netns "$P"
    ip link set "v$i" master br0 && ip link set "v$i" up
    nsenter -t "$P" -n sh -c "ip link set lo up; ip addr add 192.168.77.$i/24 brd + dev eth0; ip link set eth0 up"
    i=$((i + 1))
  done
  # Bridge ports take a moment to forward.
  sleep 1.5
}

# Ends the sleepers ns_make started, by their ids.
ns_end() {
  for p in $made; do kill "$p" 2>/dev/null; done
  for p in $made; do wait "$p" 2>/dev/null; done
}

GAME_ENV=
GAME_SIZE=320x180
# Runs a game in the namespace of one of the sleepers made above, and nowhere else: not in
# the namespace the test came from ($OUTER), not in one it did not make, not where any
# address outside the test bridge is up. $GAME_ENV adds words to its environment; $GAME_SIZE,
# when not empty, sets its surface.
#   start_game NS_PID NAME ARGS...   (sets $last to the game's pid)
start_game() {
  ns=$1; name=$2; shift 2
  case " $made " in *" $ns "*) ;; *) echo "refused: $name: not a namespace of this test" >>"$OUT/refused.log"; return 1 ;; esac
  own=$(nsenter -t "$ns" -n readlink /proc/self/ns/net)
  if [ "$own" = "$OUTER" ] || [ "$own" = "$(readlink /proc/self/ns/net)" ]; then
    echo "refused: $name: the namespace is not a peer's own" >>"$OUT/refused.log"; return 1
  fi
  if nsenter -t "$ns" -n ip -4 -o addr show | grep -v ' 127\.0\.0\.1/' | grep -qv ' 192\.168\.77\.'; then
    echo "refused: $name: an address outside the test bridge" >>"$OUT/refused.log"; return 1
  fi
  mkdir -p "$OUT/data_$name"
  nsenter -t "$ns" -n env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy $GAME_ENV "$GAME" --offscreen \
    ${GAME_SIZE:+--size "$GAME_SIZE"} --fps 60 --seed 7 --data "$OUT/data_$name" --event-log "$OUT/$name.events" "$@" \
    >"$OUT/$name.log" 2>&1 &
  last=$!
}

# Waits for a process at most SECONDS; past that it is ended. Fails unless it exited 0.
#   wait_bounded PID SECONDS
wait_bounded() {
  p=$1; limit=$2; n=0
  while kill -0 "$p" 2>/dev/null && [ $n -lt $((limit * 10)) ]; do sleep 0.1; n=$((n + 1)); done
  if kill -0 "$p" 2>/dev/null; then echo "ended $p after ${limit}s" >>"$OUT/timeouts.log"; kill "$p"; fi
  wait "$p"
}
