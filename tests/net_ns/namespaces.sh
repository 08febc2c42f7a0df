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

# Outside, once the peers are done: what went wrong in the making of the namespaces, the
# steps that were not seen in time, then the last lines of each named log there is.
#   ns_show_logs NAME...
ns_show_logs() {
  for f in setup waits "$@"; do
    [ -f "$OUT/$f.log" ] && { echo "== $f"; tail -n 20 "$OUT/$f.log"; }
  done
}

# Ends the test as failed with its reason.
fail() { echo "FAILED: $1"; exit 1; }

# Outside: fails unless the namespaces were made, every awaited step was seen, exactly COUNT
# games were refused a namespace (the test's own tries at starting one where no peer may run)
# and no process had to be ended.
#   ns_check_refusals COUNT
ns_check_refusals() {
  [ ! -f "$OUT/setup.log" ] || fail "$(head -n 1 "$OUT/setup.log")"
  [ ! -f "$OUT/waits.log" ] || fail "a step was not seen: $(head -n 1 "$OUT/waits.log")"
  [ "$(grep -c '^refused' "$OUT/refused.log")" -eq "$1" ] || fail "a game was started outside the test's own namespaces"
  [ ! -f "$OUT/timeouts.log" ] || fail "a process had to be ended: $(head -n 1 "$OUT/timeouts.log")"
}

# Inside: waits until the command CHECK... succeeds, looking ten times a second, for at most
# SECONDS of wall clock and no longer than each process of PIDS (a list, may be empty) lives:
# one that has ended will not bring it. A miss is noted with STEP in waits.log, and returns 1.
#   ns_wait STEP SECONDS PIDS CHECK...
ns_wait() {
  ns_step=$1; ns_end_at=$(($(date +%s) + $2)); ns_limit=$2; ns_pids=$3; shift 3
  while ! "$@"; do
    for ns_pid in $ns_pids; do
      kill -0 "$ns_pid" 2>/dev/null && continue
      "$@" && return 0
      echo "$ns_step: the process $ns_pid ended without it" >>"$OUT/waits.log"
      return 1
    done
    if [ "$(date +%s)" -ge "$ns_end_at" ]; then
      echo "$ns_step: not seen within ${ns_limit}s" >>"$OUT/waits.log"
      return 1
    fi
    sleep 0.1
  done
}

# The highest frame among the last lines of an event log (0 while there is none).
ns_frame() { tail -n 40 "$1" 2>/dev/null | awk '$1 > f { f = $1 } END { print f + 0 }'; }

# True once the log FILE has COUNT lines (1 by default) with the word WORD as what happened
# (the third field), optionally with FIELD as its next field.
#   ns_logged FILE WORD [COUNT [FIELD]]
ns_logged() {
  # Before the game has made its log there is nothing to count (and no number to compare).
  [ -f "$1" ] && [ "$(awk -v w="$2" -v f="${4:-}" '$3 == w && (f == "" || $4 == f) { n++ } END { print n + 0 }' "$1" 2>/dev/null)" \
    -ge "${3:-1}" ]
}

# Inside: waits as ns_wait does until the event log FILE of a game has logged WORD (COUNT
# times), and gives up at once when that game has gone past frame FRAMES without it (0: no
# bound in frames): the game's own progress, not the machine's speed, says it is late.
#   ns_wait_event STEP SECONDS PIDS FRAMES FILE WORD [COUNT]
ns_wait_event() {
  ns_ev_step=$1; ns_ev_frames=$4; ns_ev_file=$5; ns_ev_word=$6; ns_ev_count=${7:-1}
  ns_wait "$1" "$2" "$3" ns_logged_or_past || return 1
  ns_logged "$ns_ev_file" "$ns_ev_word" "$ns_ev_count" && return 0
  echo "$ns_ev_step: not seen by frame $ns_ev_frames" >>"$OUT/waits.log"
  return 1
}
ns_logged_or_past() {
  ns_logged "$ns_ev_file" "$ns_ev_word" "$ns_ev_count" ||
    { [ "$ns_ev_frames" -gt 0 ] && [ "$(ns_frame "$ns_ev_file")" -gt "$ns_ev_frames" ]; }
}

# Inside: waits for the host whose event log is FILE to open its room (its "open" line): from
# then on joiners can connect. At most SECONDS, no longer than PID lives.
#   ns_wait_open PID FILE SECONDS
ns_wait_open() { ns_wait_event "$(basename "$2" .events): the room open" "$3" "$1" 0 "$2" open; }

# The fighter's recording (fight.input: strikes from frame 150 to 5051) played again and again,
# each time 4950 frames after the last, as many whole times as end by frame LAST: on a busy
# machine a fight's touches reach the host late and its blows land less often, so a match may
# last longer in frames.
#   ns_long_fight LAST >FILE
ns_long_fight() {
  awk -v last="$1" -v period=4950 '
    $1 == "size" { print; next }
    $1 ~ /^[0-9]+$/ { line[n++] = $0; end = $1 }
    END { for (r = 0; r * period + end <= last; r++) for (i = 0; i < n; i++) { split(line[i], f, " ")
            print f[1] + r * period, f[2], f[3], f[4], f[5] } }' "$HERE/fight.input"
}

# Inside, while making the namespaces: notes what failed and ends the sleepers made so far.
ns_setup_failed() {
  echo "$1" >>"$OUT/setup.log"
  echo "FAILED: $1"
  ns_end
  exit 1
}

# Inside the user namespace: one sleeper per role holds a network namespace (its pid is in
# $ns_ROLE and in $made), the i-th role on 192.168.77.i, its host side of the link v<i> on br0.
# Returns once every link is up and its bridge port forwards; a step that fails ends the test
# with its own message.
#   ns_make SECONDS ROLE...
ns_make() {
  hold=$1; shift
  ip link set lo up || ns_setup_failed "cannot bring up the loopback of the test's namespace"
  made=""
  for role in "$@"; do
    unshare --net sleep "$hold" &
    eval "ns_$role=$!"
    made="$made $!"
  done
  here_ns=$(readlink /proc/self/ns/net)
  for p in $made; do
    ns_wait "the namespace of sleeper $p" 30 "$p" ns_has_own_net "$p" ||
      ns_setup_failed "the sleeper $p did not get a network namespace of its own"
  done
  ip link add br0 type bridge || ns_setup_failed "cannot make the bridge br0"
  ip link set br0 up || ns_setup_failed "cannot bring up the bridge br0"
  i=1
  for role in "$@"; do
    eval "P=\$ns_$role"
    ip link add "v$i" type veth peer name eth0 netns "$P" || ns_setup_failed "cannot make the link v$i of $role"
    ip link set "v$i" master br0 || ns_setup_failed "cannot put the link v$i of $role on the bridge"
    ip link set "v$i" up || ns_setup_failed "cannot bring up the link v$i of $role"
    nsenter -t "$P" -n sh -c "ip link set lo up && ip addr add 192.168.77.$i/24 brd + dev eth0 && ip link set eth0 up" ||
      ns_setup_failed "cannot give $role the address 192.168.77.$i"
    i=$((i + 1))
  done
  # A bridge port forwards only once both ends of its link are up.
  i=1
  for role in "$@"; do
    eval "P=\$ns_$role"
    ns_wait "the link v$i of $role forwarding" 30 "" ns_forwarding "$i" "$P" ||
      ns_setup_failed "the link v$i of $role did not come up on the bridge"
    i=$((i + 1))
  done
}
ns_has_own_net() { [ "$(readlink "/proc/$1/ns/net" 2>/dev/null)" != "$here_ns" ] && [ -n "$(readlink "/proc/$1/ns/net" 2>/dev/null)" ]; }
ns_forwarding() {
  ip -d link show "v$1" 2>/dev/null | grep -q "state forwarding" &&
    ip link show "v$1" 2>/dev/null | grep -q "LOWER_UP" &&
    nsenter -t "$2" -n ip link show eth0 2>/dev/null | grep -q "LOWER_UP"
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
#   wait_bounded PID SECONDS [NAME]
wait_bounded() {
  p=$1; limit=$2; n=0
  while kill -0 "$p" 2>/dev/null && [ $n -lt $((limit * 10)) ]; do sleep 0.1; n=$((n + 1)); done
  if kill -0 "$p" 2>/dev/null; then echo "ended ${3:-$p} after ${limit}s" >>"$OUT/timeouts.log"; kill "$p"; fi
  wait "$p"
}

# Ends a game by its id once the test has seen what it waited for: it closes as a player
# closes it (the window's quit), and must then end cleanly within SECONDS.
#   stop_game PID SECONDS [NAME]
stop_game() {
  kill "$1" 2>/dev/null
  wait_bounded "$@"
}
