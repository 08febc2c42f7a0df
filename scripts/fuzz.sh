#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build/fuzz and runs each one over its
# seed corpus (fuzz/corpus/<name>/) plus mutated inputs.
#   scripts/fuzz.sh                 # CI: RUNS mutated inputs a target (default 20000), one after another
#   scripts/fuzz.sh --hours 4       # long run: every target for 4 hours, PARALLEL at a time
#   scripts/fuzz.sh --hours 4 save  # only the named targets
# New interesting inputs go to build/fuzz/found/<name>/, crashes to build/fuzz/crashes/.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build/fuzz"
JOBS="${JOBS:-$(nproc)}"
hours=""
if [ "${1:-}" = "--hours" ]; then
  hours=${2:-}
  # Zero would hand libFuzzer -max_total_time=0, which means no limit at all.
  case "$hours" in ''|*[!0-9]*|0*) echo "fuzz.sh: --hours takes a whole number of hours, at least 1" >&2; exit 2 ;; esac
  shift 2
fi
# Long runs share the machine: at most this many targets at once (half the cores by default).
PARALLEL="${PARALLEL:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}"
cmake -S "$ROOT/fuzz" -B "$BUILD" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" -j "$JOBS" >"$BUILD/build.log" 2>&1 || { tail -n 40 "$BUILD/build.log"; exit 1; }
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for src in "$ROOT"/fuzz/*_fuzz.cpp; do n=$(basename "$src" .cpp); names+=("${n%_fuzz}"); done
fi
mkdir -p "$BUILD/crashes"

# A small quarantine and short allocation stacks: the targets allocate and free a lot per input,
# and ASan's bookkeeping of that, not the readers, would otherwise set the pace. Reports keep
# their stacks; use-after-free is still caught for the memory of the input being run.
export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=1:malloc_context_size=4"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Inputs longer than a real file of that kind only slow a target down.
max_len() {
  case "$1" in
    map_file) echo 16384 ;;
    *) echo 65536 ;;
  esac
}

# Seconds one input may take before libFuzzer calls it a hang. Every map the loader accepts is
# bounded in what it makes Box2D do, so a map input that takes seconds is a fault.
input_timeout() {
  case "$1" in
    map_file) echo 2 ;;
    *) echo 10 ;;
  esac
}

# Worker processes of one target in a long run. The save target goes through the real folder
# calls of every load and save (lock, rename, sync), which no in-memory copy can stand for; it
# gets the cores to reach its inputs instead.
# The map target builds, steps and tears down Box2D bodies for every input, and the LAN replica
# and message targets below build a joiner's battle of fighters for each: each of these runs
# fewer than ten million inputs an hour on one core (fuzz/README.md, Figures).
workers() {
  case "$1" in
    save) echo "${SAVE_WORKERS:-4}" ;;
    map_file) echo "${MAP_WORKERS:-5}" ;;
    lan_fighter|lan_lobby) echo "${LAN_WORKERS:-2}" ;;
    lan_items|lan_powers_bots_ships|lan_coop) echo "${LAN_WORKERS:-3}" ;;
    lan_versus) echo "${LAN_WORKERS:-4}" ;;
    *) echo 1 ;;
  esac
}

# Inputs run, from the final statistics of one process or the last status line of workers.
inputs_run() {
  local n
  n=$(grep -E "stat::number_of_executed_units" "$1" | awk '{print $2}' | tail -n 1)
  [ -n "$n" ] || n=$(grep -E '^#[0-9]+:' "$1" | tail -n 1 | sed -E 's/^#([0-9]+):.*/\1/')
  echo "${n:-?}"
}

run_one() {
  local name=$1
  local found="$BUILD/found/$name"
  mkdir -p "$found"
  local limit
  local fork=""
  if [ -n "$hours" ]; then
    limit=-max_total_time=$(( hours * 3600 ))
    [ "$(workers "$name")" -gt 1 ] && fork=-fork="$(workers "$name")"
  else
    limit=-runs="${RUNS:-20000}"
  fi
  # The found folder comes first: libFuzzer adds to the first corpus only, so the seeds in the
  # repository stay as they are.
  "$BUILD/${name}_fuzz" "$found" "$ROOT/fuzz/corpus/$name" "$limit" ${fork:+"$fork"} -max_len="$(max_len "$name")" \
    -rss_limit_mb=2048 -timeout="$(input_timeout "$name")" -artifact_prefix="$BUILD/crashes/${name}-" -print_final_stats=1 \
    2>"$BUILD/$name.log" || { echo "fuzz.sh: $name failed"; tail -n 40 "$BUILD/$name.log"; return 1; }
  echo "$name: $(inputs_run "$BUILD/$name.log") inputs"
}

if [ -z "$hours" ]; then
  # Every target runs even when one fails; the failures are named at the end.
  failed=()
  for name in "${names[@]}"; do
    echo "fuzzing $name"
    run_one "$name" || failed+=("$name")
  done
  [ ${#failed[@]} -eq 0 ] || { echo "fuzz.sh: failed: ${failed[*]}"; exit 1; }
  exit 0
fi

# Long run: each target gets the whole time; a failure of one does not stop the others, but
# the run fails at the end.
echo "fuzzing ${names[*]} for $hours hour(s) each, $PARALLEL at a time"
pids=()
failed=0
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$PARALLEL" ]; do sleep 5; done
  run_one "$name" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
